// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QHash>

// Takes a colour of one theme to the colour of the same role in another: the words of
// one pair to the words of that pair, a fill to that fill. A colour no role has is left
// as it is. Where two roles share a colour, the first pair in the palette's list wins
// (the page's before the boxes').
class ThemeColourMap
{
public:
    ThemeColourMap(const ThemePalette &from, const ThemePalette &to);

    // As a text colour, then as a background, then unchanged.
    QColor ink(const QColor &colour) const;
    // As a background or a mark, then as a text colour, then unchanged.
    QColor fill(const QColor &colour) const;
    bool changesNothing() const { return m_same; }

private:
    QHash<QRgb, QColor> m_inks;
    QHash<QRgb, QColor> m_fills;
    bool m_same;
};
