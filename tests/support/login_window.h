// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/request_limits.h"
#include "offline_store/login_record_store.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/service_addresses.h"
#include "startup/app_root.h"
#include "temp_home.h"
#include "test_pages.h"

#include <QDir>
#include <QTest>
#include <memory>

// The program as a first start leaves it: its parts made with the remembered-login
// store open in the data folder under the test's home, and the login screen shown as
// the root page, from the page factory, so that signing in moves on as in the program.
struct LoginWindow
{
    std::unique_ptr<AppRoot> root;
    std::unique_ptr<PageFactory> pages;
    std::unique_ptr<MainWindow> window;

    // The window and its pages go first, the parts (the store with them) last.
    ~LoginWindow()
    {
        window.reset();
        pages.reset();
        root.reset();
    }
    MainWindow *operator->() const { return window.get(); }
};

// Null when the store could not be opened or the window never showed. The outbox
// keeps its changes in memory.
inline std::unique_ptr<LoginWindow> openLoginWindow(const TempHome &home, const QSize &size,
                                                    const ServiceAddresses &addresses, const RequestLimits &limits = {})
{
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    if (!QDir().mkpath(dataFolder))
        return nullptr;
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(dataFolder, LoginRecordStore::rememberedLoginsName);
    if (!opened.store)
        return nullptr;
    AppRoot::Setup setup;
    setup.addresses = addresses;
    setup.limits = limits;
    setup.rememberedLogins = std::move(opened.store);
    auto login = std::make_unique<LoginWindow>();
    login->root = std::make_unique<AppRoot>(std::move(setup));
    login->pages = std::make_unique<PageFactory>(pageParts(*login->root));
    login->window = std::make_unique<MainWindow>(login->pages->loginPage(), login->root->kitchen());
    login->window->resize(size);
    login->window->show();
    if (!QTest::qWaitForWindowExposed(login->window.get()))
        return nullptr;
    return login;
}
