/*
 * Chooses the first page by the login flag alone and returns it without a parent.
 */
#include "screen/root_page.h"

#include "screen/placeholder_page.h"

QWidget *createRootPage(bool isLogin)
{
    if (isLogin)
        return new PlaceholderPage(QStringLiteral("HomeScreen"), QStringLiteral("Home screen"));
    return new PlaceholderPage(QStringLiteral("LoginScreen"), QStringLiteral("Login screen"));
}
