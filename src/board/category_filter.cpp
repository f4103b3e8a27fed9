// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/category_filter.h"

#include "controller/ticket_filter.h"
#include "settings/login_preferences.h"

CategoryFilter::CategoryFilter(const QString &terminalCatIds)
    : m_terminalCatIds(terminalCatIds)
    , m_pieces(terminalCatIds.split(QLatin1Char(',')))
{
}

bool CategoryFilter::matchesIds(const std::optional<QString> &ids) const
{
    if (matchesAll())
        return true;
    return ids && TicketFilter::categoriesMatch(m_terminalCatIds, *ids);
}

bool CategoryFilter::matchesItem(const std::optional<QString> &categoryId) const
{
    if (matchesAll())
        return true;
    return m_pieces.contains(categoryId.value_or(QString()));
}

CategoryFilter CategoryFilter::fromPreferences()
{
    try {
        return CategoryFilter(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey));
    } catch (const PreferenceError &) {
        return CategoryFilter();
    }
}
