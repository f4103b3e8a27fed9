// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme_colour_map.h"

// Recolours by lookup. The constructor walks the text pairs and then the marks of both palettes,
// storing each new colour under the old one's RGBA value, with inks and fills in separate tables.
// ink() and fill() only read those tables, each trying its own first. An entry already stored is
// never replaced, so the order of the pairs decides who wins a shared colour.
ThemeColourMap::ThemeColourMap(const ThemePalette &from, const ThemePalette &to)
    : m_same(from == to)
{
    for (const ThemePalette::NamedPair &named : ThemePalette::textPairs()) {
        const InkOn &before = from.*(named.pair);
        const InkOn &after = to.*(named.pair);
        if (!m_inks.contains(before.ink.rgba()))
            m_inks.insert(before.ink.rgba(), after.ink);
        if (!m_fills.contains(before.fill.rgba()))
            m_fills.insert(before.fill.rgba(), after.fill);
    }
    const QList<QColor ThemePalette::*> marks{
        &ThemePalette::brandMark,    &ThemePalette::warningMark, &ThemePalette::liveMark,    &ThemePalette::idleMark,
        &ThemePalette::dangerMark,   &ThemePalette::divider,     &ThemePalette::itemDivider, &ThemePalette::cardBorder,
        &ThemePalette::disabledFill, &ThemePalette::pressTint,   &ThemePalette::hoverTint,   &ThemePalette::scrim,
        &ThemePalette::shadow};
    // Marks come after the pairs: the light dangerMark has the fill of pending, so it follows that
    // pair's entry.
    for (QColor ThemePalette::*mark : marks) {
        if (!m_fills.contains((from.*mark).rgba()))
            m_fills.insert((from.*mark).rgba(), to.*mark);
    }
}

QColor ThemeColourMap::ink(const QColor &colour) const
{
    if (const auto found = m_inks.constFind(colour.rgba()); found != m_inks.cend())
        return *found;
    return m_fills.value(colour.rgba(), colour);
}

QColor ThemeColourMap::fill(const QColor &colour) const
{
    if (const auto found = m_fills.constFind(colour.rgba()); found != m_fills.cend())
        return *found;
    return m_inks.value(colour.rgba(), colour);
}
