#include "screen/page_factory.h"

#include "screen/login_screen.h"
#include "screen/placeholder_page.h"

QWidget *createLoginPage()
{
    return new LoginScreen;
}

QWidget *createHomePage()
{
    return new PlaceholderPage(QStringLiteral("HomeScreen"), QStringLiteral("Home screen"));
}

QWidget *createRootPage(bool isLogin)
{
    return isLogin ? createHomePage() : createLoginPage();
}
