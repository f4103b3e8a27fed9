// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/page_factory.h"

#include "screen/home/home_screen.h"
#include "screen/sign_in/login_screen.h"

QWidget *createLoginPage()
{
    return new LoginScreen;
}

QWidget *createHomePage()
{
    return new HomeScreen;
}

// Each call builds a new page without a parent; the caller has to give it an owner.
QWidget *createRootPage(bool isLogin)
{
    return isLogin ? createHomePage() : createLoginPage();
}
