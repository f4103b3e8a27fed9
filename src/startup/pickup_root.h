// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/pickup_board.h"
#include "controller/pickup_feed.h"
#include "network/network_access.h"
#include "network/request_limits.h"
#include "network/service_access.h"
#include "network/success_feed.h"
#include "settings/pickup_settings.h"
#include "settings/service_addresses.h"
#include "settings/service_settings.h"
#include "settings/shop_context.h"
#include "sound/chime_player.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <memory>

// The parts of the guests' pick-up screen, a copy of the program of its own beside a
// kitchen board on the same computer. It reads the board's remembered login state and
// the kitchen settings and changes nothing: no data folder, no remembered-login store
// (so it neither counts as a kitchen board nor keeps one from starting), no outbox, no
// kept lists, no settings written. The login state is read again every few seconds,
// so that a sign-in, a logout or another shop on the board is followed without a restart;
// so is the kitchen's theme.
class PickupRoot : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 loginCheckMs = 5000;
    // How soft the ready sound is (0 … 1).
    static constexpr qreal readyVolume = 0.5;

    struct Setup
    {
        ServiceAddresses addresses;
        RequestLimits limits;
        QList<QSslCertificate> extraAuthorities;
        QString kitchenSettingsFile;
        PickupSettings pickup;
        // The stored login state, as the kitchen board left it.
        QString shopId;
        bool signedIn = false;
        // Plays the ready sound; none: orders become ready silently.
        std::unique_ptr<ChimePlayer> readySound;
        Clock *clock = &Clock::system();
    };

    // The program's setup: the resolved service settings and the stored login state,
    // read (never written) from the login preferences.
    static Setup setupFrom(const ServiceSettings::Result &services);

    explicit PickupRoot(Setup setup);
    ~PickupRoot() override;

    const PickupSettings &settings() const { return m_settings; }
    PickupFeed &feed() { return m_feed; }
    PickupBoard &board() { return m_board; }
    bool signedIn() const { return m_signedIn; }
    ThemeName theme() const { return m_theme; }
    QString shopId() const { return m_shop.shopId(); }

    // Opens the link and fetches, when signed in, and follows the login state from now on.
    void start();

Q_SIGNALS:
    // The board of this computer signed in or out, or to another shop.
    void signedInChanged(bool signedIn);
    // The kitchen chose another theme in its settings.
    void themeChanged(ThemeName theme);

private:
    // Reads the stored login state again and follows it.
    void checkLogin();
    // Reads the kitchen's theme again and follows it.
    void checkTheme();
    void showShop();

    Clock &m_clock;
    bool m_signedIn;
    PickupSettings m_settings;
    QString m_kitchenSettingsFile;
    ThemeName m_theme;
    int m_refreshSeconds;
    ShopContext m_shop;
    NetworkAccess m_network;
    SuccessFeed m_successes;
    ServiceAccess m_services;
    PickupFeed m_feed;
    PickupBoard m_board;
    std::unique_ptr<ChimePlayer> m_readySound;
    ClockTimer m_loginCheck;
};
