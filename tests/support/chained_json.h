// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A JSON object whose fields a test sets in one chain; the builders of ticket JSON
// share it. Self is the builder, so that every setter returns it.
template <typename Self>
class ChainedJson
{
public:
    // Any field, or a named one with a value of another type (null, a number).
    Self &set(const QString &key, const QJsonValue &value)
    {
        m_json.insert(key, value);
        return self();
    }
    Self &unset(const QString &key)
    {
        m_json.remove(key);
        return self();
    }
    // Every field of `fields`, replacing what is there.
    Self &merge(const QJsonObject &fields)
    {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            m_json.insert(it.key(), it.value());
        return self();
    }

    QJsonObject json() const { return m_json; }
    operator QJsonObject() const { return m_json; }
    operator QJsonValue() const { return m_json; }

private:
    Self &self() { return static_cast<Self &>(*this); }

    QJsonObject m_json;
};
