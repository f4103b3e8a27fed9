// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// QJsonDocument writes only arrays and objects, so a lone value is written as the
// single element of an array and the brackets are taken off again.
QByteArray compactText(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

void OrderedJsonObject::insert(const QString &key, const QJsonValue &value)
{
    append(key, compactText(value), value);
}

void OrderedJsonObject::insert(const QString &key, const OrderedJsonObject &child)
{
    append(key, child.toJson(), child.toJsonObject());
}

void OrderedJsonObject::insert(const QString &key, const QList<OrderedJsonObject> &children)
{
    QByteArray text = "[";
    QJsonArray array;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i > 0)
            text += ',';
        text += children.at(i).toJson();
        array.append(children.at(i).toJsonObject());
    }
    text += ']';
    append(key, text, array);
}

void OrderedJsonObject::append(const QString &key, QByteArray text, QJsonValue value)
{
    // A repeated key replaces the earlier value in its place, as in a JSON object.
    for (Entry &entry : m_entries) {
        if (entry.key == key) {
            entry.text = std::move(text);
            entry.value = std::move(value);
            return;
        }
    }
    m_entries.append({key, std::move(text), std::move(value)});
}

QStringList OrderedJsonObject::keys() const
{
    QStringList keys;
    for (const Entry &entry : m_entries)
        keys.append(entry.key);
    return keys;
}

bool OrderedJsonObject::contains(const QString &key) const
{
    return keys().contains(key);
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray text = "{";
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i > 0)
            text += ',';
        text += compactText(m_entries.at(i).key);
        text += ':';
        text += m_entries.at(i).text;
    }
    text += '}';
    return text;
}

QJsonObject OrderedJsonObject::toJsonObject() const
{
    QJsonObject object;
    for (const Entry &entry : m_entries)
        object.insert(entry.key, entry.value);
    return object;
}
