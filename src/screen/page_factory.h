// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/home/home_screen.h"

#include <QObject>

class AppRoot;
class HomeScreen;
class LoginRecordStore;
class LoginScreen;
class SelectTerminalPage;
class ServiceAccess;
class ShopContext;

// Makes the program's pages, each with what it works with, and moves between them:
// a page says where its flow ends (signed in, a terminal chosen, logged out) and the
// factory puts the next page in its place. The pages know nothing of each other.
class PageFactory : public QObject
{
    Q_OBJECT

public:
    // What the pages work with; each must outlive the factory and its pages.
    struct Parts
    {
        ServiceAccess &services;
        ShopContext &shop;
        // None: the login screen offers and remembers no accounts.
        LoginRecordStore *rememberedLogins;
        HomeScreen::Parts home;
    };

    // What the pages use of the program's parts, as start-up made them.
    static Parts partsOf(AppRoot &root);

    explicit PageFactory(const Parts &parts, QObject *parent = nullptr);

    // The first page: the home screen when a login is stored, else the login screen.
    QWidget *rootPage(bool signedIn);
    LoginScreen *loginPage();
    SelectTerminalPage *terminalPage();
    HomeScreen *homePage();

private:
    // The home screen takes the place of `from` and greets the cook.
    void openHome(QWidget *from);

    Parts m_parts;
};
