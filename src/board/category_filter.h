// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The terminal's food categories ("terminalCatIds", comma-separated). A terminal
// without a list sees everything; otherwise tickets, sections and items show only
// when they share a category with it (exact text, no trimming).
class CategoryFilter
{
public:
    CategoryFilter() = default;
    explicit CategoryFilter(const QString &terminalCatIds);
    // The chosen terminal's list from the login preferences; an absent or unreadable
    // preference filters nothing.
    static CategoryFilter fromPreferences();

    const QString &terminalCatIds() const { return m_terminalCatIds; }
    bool matchesAll() const { return m_terminalCatIds.isEmpty(); }

    // Tickets and sections carry comma-separated ids; none given means no match.
    bool matchesIds(const std::optional<QString> &ids) const;
    // Items carry a single id.
    bool matchesItem(const std::optional<QString> &categoryId) const;

    // True when two comma-separated id lists share an id, compared as exact text (" 7" is
    // not "7"; an empty text is one empty id).
    static bool idsShare(const QString &ids, const QString &otherIds);

    bool operator==(const CategoryFilter &other) const { return m_terminalCatIds == other.m_terminalCatIds; }

private:
    QString m_terminalCatIds;
    QStringList m_pieces;
};
