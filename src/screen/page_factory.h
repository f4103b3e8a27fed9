// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Makes the screens that flows move to, so that a flow names where it goes without
// knowing how that screen is built.
QWidget *createLoginPage();
QWidget *createHomePage();

// The first screen: the home screen when a login is stored, else the login screen.
QWidget *createRootPage(bool isLogin);
