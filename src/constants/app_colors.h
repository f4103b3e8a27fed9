// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The palette. The names are the system's own: `green` is a dark brown and
// `lightGreen` is the standard material green.
class AppColors
{
public:
    static inline const QColor black = QColor::fromRgba(0xFF000000u);
    static inline const QColor white = QColor::fromRgba(0xFFFFFFFFu);
    static inline const QColor transparent = QColor::fromRgba(0x00000000u);
    static inline const QColor primaryColor = QColor::fromRgba(0xFF0AA89Eu);
    static inline const QColor red = QColor::fromRgba(0xFFC72032u);
    static inline const QColor green = QColor::fromRgba(0xFF56332Au);
    static inline const QColor lightGreen = QColor::fromRgba(0xFF4CAF50u);
    static inline const QColor iconGrey = QColor::fromRgba(0xFF555A64u);
    static inline const QColor dividerColor = QColor::fromRgba(0x99999999u);
    static inline const QColor buttonDisableColour = QColor::fromRgba(0xFFA7BBBAu);
    static inline const QColor cancelDpColor = QColor::fromRgba(0xFFC3C3C3u);
    static inline const QColor servedKotTabColor = QColor::fromRgba(0xFF50727Bu);
    static inline const QColor cancelKotTabColor = QColor::fromRgba(0xFF818181u);
    // Between on time and late: tickets getting old.
    static inline const QColor amber = QColor::fromRgba(0xFFF59E0Bu);
    // Words a cook must not miss (allergies): the warning mark's fill, and a darker
    // amber for their text, which the light one is too pale to read by on white.
    static inline const QColor warning = amber;
    static inline const QColor warningText = QColor::fromRgba(0xFFB45309u);
    // The expo's ticket whose every station is done: a deep green, apart from the
    // Ready selector's lighter one, under white text.
    static inline const QColor allReady = QColor::fromRgba(0xFF1B6E3Au);
};
