// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// A key of the record store: an unsigned 32-bit integer (the only kind this program
// writes) or a text key (read from files other programs may have written).
// Integer keys sort before text keys; integers by value, texts by their UTF-8 bytes,
// which is the order "position" refers to.
class StoreKey
{
public:
    StoreKey() = default;
    static StoreKey integer(quint32 value);
    static StoreKey text(const QString &value);

    bool isInteger() const { return !m_isText; }
    quint32 toInteger() const { return m_integer; }
    QString toText() const { return m_text; }

    // For messages: the number, or the text in quotes.
    QString describe() const;

    friend bool operator==(const StoreKey &a, const StoreKey &b);
    friend bool operator<(const StoreKey &a, const StoreKey &b);

private:
    bool m_isText = false;
    quint32 m_integer = 0;
    QString m_text;
};

Q_DECLARE_METATYPE(StoreKey)
