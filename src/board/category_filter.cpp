// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/category_filter.h"

#include "settings/login_preferences.h"

#include <algorithm>

// Decides what a terminal sees by splitting comma-separated id lists and looking for a common
// piece. Both match methods test matchesAll() first, so an empty list lets everything through
// before any piece is compared.
CategoryFilter::CategoryFilter(const QString &terminalCatIds)
    : m_terminalCatIds(terminalCatIds)
    , m_pieces(terminalCatIds.split(QLatin1Char(',')))
{
}

bool CategoryFilter::matchesIds(const std::optional<QString> &ids) const
{
    if (matchesAll())
        return true;
    return ids && idsShare(m_terminalCatIds, *ids);
}

bool CategoryFilter::idsShare(const QString &ids, const QString &otherIds)
{
    const QStringList pieces = ids.split(QLatin1Char(','));
    const QStringList others = otherIds.split(QLatin1Char(','));
    // One common id is enough: "3,7" and "7,9" share "7".
    return std::any_of(others.cbegin(), others.cend(), [&](const QString &id) { return pieces.contains(id); });
}

bool CategoryFilter::matchesItem(const std::optional<QString> &categoryId) const
{
    if (matchesAll())
        return true;
    // A missing id is looked up as empty text, so it matches only a list with an empty piece, such
    // as "3,,7".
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
