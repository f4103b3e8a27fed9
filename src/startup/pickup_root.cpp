// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/pickup_root.h"

#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "ticket/pickup_rules.h"
#include "utils/console.h"

#include <QSettings>
#include <exception>
#include <optional>

namespace {

// Runs a pick-up screen from state that another program stores. setupFrom gathers addresses,
// limits, settings and login into a Setup; the constructor builds and wires the parts, and start
// begins the work. Lists from the feed then go into the board, whose changes are printed and whose
// newly ready orders play the sound. One timer has the theme and the login read again, and a
// changed login or shop stops the feed, resets the board and goes through showShop again.
// shownKinds falls back to the default order types when the configured words yield none.
QSet<OrderKind> shownKinds(const QStringList &words)
{
    QStringList unknown;
    const QSet<OrderKind> kinds = PickupRules::kindsNamed(words, &unknown);
    if (!unknown.isEmpty())
        Console::line(QStringLiteral("kitchen settings: %1 names no order type it knows: %2")
                          .arg(PickupSettings::orderTypesKey, unknown.join(QStringLiteral(", "))));
    // A list of nothing but unknown words would show no order at all, ever.
    if (kinds.isEmpty())
        return PickupRules::kindsNamed(PickupSettings::defaultOrderTypes());
    return kinds;
}

struct LoginState
{
    bool signedIn = false;
    QString shopId;
};

// The login state as the kitchen board stored it; none when it can't be read.
std::optional<LoginState> readLoginState()
{
    // Both reads share one try, so a failure in the second also drops the first: the caller gets a
    // whole state or none.
    try {
        LoginState state;
        state.signedIn = LoginPreferences::readBool(LoginPreferences::isLoginKey, false);
        state.shopId = LoginPreferences::readText(LoginPreferences::shopIdKey, QString());
        return state;
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
        return std::nullopt;
    }
}

QString describe(const PickupBoard &board)
{
    QStringList ready;
    for (const PickupBoard::Called &called : board.ready())
        ready.append(called.orderId);
    return QStringLiteral("pick-up screen: preparing [%1] ready [%2]")
        .arg(board.preparing().join(QLatin1Char(' ')), ready.join(QLatin1Char(' ')));
}

} // namespace

PickupRoot::Setup PickupRoot::setupFrom(const ServiceSettings::Result &services)
{
    // An unreadable login leaves signedIn false and shopId empty, just as for a signed-out board.
    // readySound is not filled in here, so the screen stays silent unless the caller adds one.
    Setup setup;
    setup.addresses = services.addresses;
    setup.limits = RequestLimits::forTimeoutSeconds(services.requestTimeoutSeconds);
    setup.extraAuthorities = services.extraAuthorities;
    setup.kitchenSettingsFile = KitchenSettings::defaultFilePath();
    setup.pickup = PickupSettings::read(setup.kitchenSettingsFile);
    if (const std::optional<LoginState> login = readLoginState()) {
        setup.signedIn = login->signedIn;
        setup.shopId = login->shopId;
    }
    return setup;
}

// Members are built in the order the class declares them, and later ones take earlier ones:
// m_board reads m_settings, m_feed takes m_services and m_shop. Keep that order when adding a
// part.
PickupRoot::PickupRoot(Setup setup)
    : m_clock(*setup.clock)
    , m_signedIn(setup.signedIn && !setup.shopId.isEmpty())
    , m_settings(setup.pickup)
    , m_kitchenSettingsFile(setup.kitchenSettingsFile)
    , m_theme(setup.pickup.theme)
    // Made only to be read: its setters, which write, are never called here.
    , m_refreshSeconds(KitchenSettings(setup.kitchenSettingsFile).liveRefreshSeconds())
    , m_shop(setup.shopId)
    , m_network(ServiceTrust(setup.extraAuthorities))
    , m_services(m_network, m_successes, setup.limits, setup.addresses)
    , m_feed(m_services, m_shop, m_clock)
    , m_board(m_clock, m_settings.keepMinutes, shownKinds(m_settings.orderTypes))
    , m_readySound(std::move(setup.readySound))
    , m_loginCheck(m_clock)
{
    m_feed.setRefreshSeconds(m_refreshSeconds);
    connect(&m_feed, &PickupFeed::listChanged, &m_board, &PickupBoard::take);
    connect(&m_board, &PickupBoard::changed, this, [this] { Console::line(describe(m_board)); });
    connect(&m_loginCheck, &ClockTimer::timeout, this, &PickupRoot::checkTheme);
    connect(&m_loginCheck, &ClockTimer::timeout, this, &PickupRoot::checkLogin);
    connect(&m_board, &PickupBoard::newlyReady, this, [this] {
        if (m_readySound)
            m_readySound->play(readyVolume);
    });
}

PickupRoot::~PickupRoot() = default;

void PickupRoot::start()
{
    m_loginCheck.start(loginCheckMs);
    showShop();
}

void PickupRoot::showShop()
{
    if (!m_signedIn) {
        Console::line(QStringLiteral("pick-up screen: nobody is signed in on this computer's kitchen board"));
        m_feed.stop();
        m_board.reset();
        return;
    }
    m_feed.start();
}

void PickupRoot::checkLogin()
{
    // Comes before the early returns, so each check sets up the next one whatever it finds.
    m_loginCheck.start(loginCheckMs);
    const std::optional<LoginState> login = readLoginState();
    // A failed read is not a logout: the current shop stays until a later read succeeds.
    if (!login)
        return;
    const bool signedIn = login->signedIn && !login->shopId.isEmpty();
    // The id counts only while signed in: shop 7 to shop 9 goes on, but a signed-out state whose
    // leftover id changes from 7 to 9 returns here.
    if (signedIn == m_signedIn && (!signedIn || login->shopId == m_shop.shopId()))
        return;
    m_signedIn = signedIn;
    // Another shop's orders are not this one's: the list starts afresh.
    if (m_feed.isStarted())
        m_feed.stop();
    m_board.reset();
    // Set before showShop, so the feed starts again under the new id; the signal comes last, when
    // signedIn() and shopId() already give the new values.
    m_shop.setShopId(signedIn ? login->shopId : QString());
    showShop();
    emit signedInChanged(m_signedIn);
}

void PickupRoot::checkTheme()
{
    // Only the one key, read and never written: a word the board does not know is the
    // board's to report (at its start), and the screen keeps what it shows.
    const QVariant value = QSettings(m_kitchenSettingsFile, QSettings::IniFormat).value(PickupSettings::themeKey);
    // A missing key means Light, so removing it from the file brings the light theme back.
    const std::optional<ThemeName> theme =
        value.isValid() ? ThemePalette::fromWord(value.toString().trimmed()) : ThemeName::Light;
    if (!theme || *theme == m_theme)
        return;
    m_theme = *theme;
    emit themeChanged(m_theme);
}
