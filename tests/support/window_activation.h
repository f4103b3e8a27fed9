// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Makes `window` the active window, the one that gets the keys, as a click on it
// would. On Wayland no client can ask for that: the compositor activates a window
// when a seat (a keyboard, a pointer, a touch screen) brings the focus to it, and the
// tests' headless compositor has no seat. There the test takes the compositor's
// part, and Qt is told what it is told when the compositor activates the window.
inline bool activateForKeys(QWidget *window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QApplication::setActiveWindow(window);
        return window->isActiveWindow();
    }
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
