// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/page_factory.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "network/network_access.h"
#include "network/service_access.h"
#include "screen/home/home_screen.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/select_terminal_page.h"
#include "startup/app_root.h"

// Builds each page on demand and links the signal that ends its flow to the page that follows. The
// root is the home page or the login page; login leads straight home or by way of the terminal
// page, and logging out of home leads back to login. Each page is made new from the references
// kept in m_parts, so a page carries nothing over from the one it replaces.
PageFactory::Parts PageFactory::partsOf(AppRoot &root)
{
    return Parts{
        root.services(),
        root.shop(),
        root.rememberedLogins(),
        HomeScreen::Parts{root.live(), root.boards(), root.actions(), root.undo(), root.outbox(), root.kitchen(),
                          root.chime(), root.keptLists(), root.dataFolder()},
    };
}

PageFactory::PageFactory(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
}

QWidget *PageFactory::rootPage(bool signedIn)
{
    // Only the chosen page is built. The cast gives both branches the common type QWidget *, since
    // HomeScreen * and LoginScreen * don't convert to each other.
    return signedIn ? static_cast<QWidget *>(homePage()) : loginPage();
}

LoginScreen *PageFactory::loginPage()
{
    auto *login = new LoginScreen(m_parts.services, m_parts.shop, m_parts.rememberedLogins);
    connect(login, &LoginScreen::signedIn, this, [this, login] { openHome(login); });
    connect(login, &LoginScreen::terminalChoiceNeeded, this,
            [this, login] { AppUtils::goToNextWithClearAllPage(login, terminalPage()); });
    return login;
}

SelectTerminalPage *PageFactory::terminalPage()
{
    auto *page = new SelectTerminalPage(m_parts.services, m_parts.shop);
    connect(page, &SelectTerminalPage::terminalChosen, this, [this, page] { openHome(page); });
    return page;
}

HomeScreen *PageFactory::homePage()
{
    auto *home = new HomeScreen(m_parts.home);
    connect(home, &HomeScreen::loggedOut, this, [this, home] {
        // The next account starts on fresh connections, as after a restart.
        m_parts.services.network().forgetConnections();
        AppUtils::goToNextWithClearAllPage(home, loginPage());
    });
    return home;
}

void PageFactory::openHome(QWidget *from)
{
    HomeScreen *home = homePage();
    AppUtils::goToNextWithClearAllPage(from, home);
    // The greeting goes to the new home screen, after it has taken the place of `from`.
    CustomToast::showCustomToast(home);
}
