// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QString>
#include <QStringList>

// How the guests' pick-up screen behaves, read from the kitchen settings' file
// (kitchen.ini) and never written: the pick-up screen changes no file.
//
//   pickupKeepMinutes  1 … 240: how long a ready order stays called   default 10
//   pickupOrderTypes   comma-separated: take away, home delivery, other
//                                                        default take away, home delivery
//   pickupSound        a sound file played when an order is ready; none unless set
//   theme              the kitchen board's theme (light, dark, high-contrast), followed while it runs
//
// A value it can't take falls back to the default, with one console line.
struct PickupSettings
{
    static inline const QString keepMinutesKey = QStringLiteral("pickupKeepMinutes");
    static inline const QString orderTypesKey = QStringLiteral("pickupOrderTypes");
    static inline const QString soundKey = QStringLiteral("pickupSound");
    static inline const QString themeKey = QStringLiteral("theme");

    static constexpr int defaultKeepMinutes = 10;
    static constexpr int minKeepMinutes = 1;
    static constexpr int maxKeepMinutes = 240;
    static QStringList defaultOrderTypes() { return {QStringLiteral("take away"), QStringLiteral("home delivery")}; }

    int keepMinutes = defaultKeepMinutes;
    QStringList orderTypes = defaultOrderTypes();
    // Empty: no sound.
    QString soundFile;
    ThemeName theme = ThemeName::Light;

    static PickupSettings read(const QString &kitchenFilePath);
};
