// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QColor>

// The light theme's colours under the names the controls were first written with, for
// what is made before a window's theme reaches it: the window recolours them from
// these to its theme (see ThemeRecolour). The colours themselves live in ThemePalette.
// The names are the system's own: `green` is a dark brown.
class AppColors
{
    static ThemePalette light() { return ThemePalette::light(); }

public:
    static inline const QColor black = light().page.ink;
    static inline const QColor white = light().page.fill;
    static inline const QColor transparent = QColor::fromRgba(0x00000000u);
    // Behind and in words: the darker teal that reads at 4.5:1.
    static inline const QColor primaryColor = light().brand.fill;
    // The bright teal, for shapes without words: rings, bars, plots.
    static inline const QColor brandMark = light().brandMark;
    static inline const QColor red = light().pending.fill;
    static inline const QColor green = light().sectionTab.fill;
    static inline const QColor lightGreen = light().ready.fill;
    static inline const QColor iconGrey = light().pageMuted.ink;
    static inline const QColor dividerColor = light().divider;
    static inline const QColor buttonDisableColour = light().disabledFill;
    static inline const QColor cancelDpColor = light().cancelledButton.fill;
    static inline const QColor servedKotTabColor = light().servedTitle.fill;
    static inline const QColor cancelKotTabColor = light().cancelledTitle.fill;
    // Between on time and late: tickets getting old (marks and badges; the strip's
    // fill is the darker warningStrip, which carries words).
    static inline const QColor amber = light().warningMark;
    static inline const QColor warning = amber;
    static inline const QColor warningText = light().pageWarning.ink;
};
