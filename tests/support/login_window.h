// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/boxes.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "temp_home.h"

#include <QDir>
#include <QTest>
#include <memory>

// The window as a first start leaves it: the remembered-login store open in the data
// folder under `home`, and the login screen shown as the root page. Null when the
// store could not be opened or the window never showed. Close the store with
// Boxes::closeAdminLoginData() after the window has gone.
inline std::unique_ptr<MainWindow> openLoginWindow(const TempHome &home, const QSize &size)
{
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    if (!QDir().mkpath(dataFolder) || !Boxes::openAdminLoginData(dataFolder).ok())
        return nullptr;
    auto window = std::make_unique<MainWindow>(new LoginScreen);
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}
