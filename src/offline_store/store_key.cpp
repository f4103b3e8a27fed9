// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/store_key.h"

// Builds the two kinds of key and defines their equality and order. Each factory leaves the other
// kind's value at its default, so equality can simply compare all three fields.
StoreKey StoreKey::integer(quint32 value)
{
    StoreKey key;
    key.m_integer = value;
    return key;
}

StoreKey StoreKey::text(const QString &value)
{
    StoreKey key;
    key.m_isText = true;
    key.m_text = value;
    return key;
}

QString StoreKey::describe() const
{
    return m_isText ? QStringLiteral("\"%1\"").arg(m_text) : QString::number(m_integer);
}

bool operator==(const StoreKey &a, const StoreKey &b)
{
    return a.m_isText == b.m_isText && a.m_integer == b.m_integer && a.m_text == b.m_text;
}

bool operator<(const StoreKey &a, const StoreKey &b)
{
    if (a.m_isText != b.m_isText)
        return !a.m_isText;
    if (!a.m_isText)
        return a.m_integer < b.m_integer;
    // QString compares UTF-16 units, which order characters above U+FFFF differently from their
    // UTF-8 bytes.
    return a.m_text.toUtf8() < b.m_text.toUtf8();
}
