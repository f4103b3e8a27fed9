// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// A JSON object that keeps its keys in the order they were inserted. QJsonObject
// sorts its keys, but the back office's records and the notification body are
// written with their keys in a fixed order.
class OrderedJsonObject
{
public:
    void insert(const QString &key, const QJsonValue &value);
    void insert(const QString &key, const OrderedJsonObject &child);
    void insert(const QString &key, const QList<OrderedJsonObject> &children);

    QStringList keys() const;
    bool contains(const QString &key) const;

    // Compact JSON text, keys in insertion order.
    QByteArray toJson() const;
    // The same content as a QJsonObject (whose keys Qt keeps sorted).
    QJsonObject toJsonObject() const;

private:
    struct Entry
    {
        QString key;
        QByteArray text;
        QJsonValue value;
    };
    void append(const QString &key, QByteArray text, QJsonValue value);

    QList<Entry> m_entries;
};
