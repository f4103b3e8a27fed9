#pragma once

class QWidget;

// The first screen: the home screen when a login is stored, else the login screen.
QWidget *createRootPage(bool isLogin);
