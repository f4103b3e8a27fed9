// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/finish_undo.h"
#include "controller/home_controller.h"
#include "controller/kept_lists.h"
#include "controller/kitchen_actions.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "health/health_probe.h"
#include "health/health_server.h"
#include "network/network_access.h"
#include "network/request_limits.h"
#include "network/service_access.h"
#include "network/success_feed.h"
#include "offline_store/login_record_store.h"
#include "settings/health_endpoint.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "settings/service_settings.h"
#include "settings/shop_context.h"
#include "sound/chime.h"
#include "sound/chime_player.h"
#include "startup/startup_sequence.h"
#include "utils/clock.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <memory>

// The program's parts that are not screens, made once, in the order each needs the
// one before, and gone in the reverse order. Whatever a part uses it is given here,
// through its constructor; no part looks another one up. The screens get their parts
// from the page factory, which is given them from here.
class AppRoot
{
public:
    // What start-up found out before the parts are made.
    struct Setup
    {
        ServiceAddresses addresses;
        RequestLimits limits;
        // Trusted for the services' certificates besides the system's authorities.
        QList<QSslCertificate> extraAuthorities;
        QString kitchenSettingsFile = KitchenSettings::defaultFilePath();
        // Where the outbox keeps its file and the boards their last lists; empty: the
        // changes live in memory only and no list is kept.
        QString dataFolder;
        // The remembered-login store start-up opened; none: nothing is remembered.
        std::unique_ptr<LoginRecordStore> rememberedLogins;
        // The stored login state: the outbox sends at once when signed in.
        QString shopId;
        bool signedIn = false;
        // None: new orders arrive silently.
        std::unique_ptr<ChimePlayer> chimePlayer;
        // None: the expo's tickets become all ready silently.
        std::unique_ptr<ChimePlayer> allReadyPlayer;
        Clock *clock = &Clock::system();
        // How the outbox spreads its retries; the system's unless given.
        std::function<double()> retryJitter;
        // Where the monitoring's health answers are served; off unless a port is set.
        HealthEndpoint health;
    };

    // The program's setup: the resolved service settings, what start-up found, and
    // the chime's player.
    static Setup setupFrom(const ServiceSettings::Result &services, StartupSequence::Outcome outcome,
                           std::unique_ptr<ChimePlayer> chimePlayer);

    explicit AppRoot(Setup setup);
    ~AppRoot();

    AppRoot(const AppRoot &) = delete;
    AppRoot &operator=(const AppRoot &) = delete;

    Clock &clock() { return m_clock; }
    KitchenSettings &kitchen() { return m_kitchen; }
    ShopContext &shop() { return m_shop; }
    NetworkAccess &network() { return m_network; }
    SuccessFeed &successes() { return m_successes; }
    ServiceAccess &services() { return m_services; }
    // Null when start-up opened none.
    LoginRecordStore *rememberedLogins() { return m_rememberedLogins.get(); }
    KeptLists &keptLists() { return m_keptLists; }
    Outbox &outbox() { return m_outbox; }
    LiveFeed &live() { return m_live; }
    HomeController &boards() { return m_boards; }
    KitchenChanges &changes() { return m_changes; }
    FinishUndo &undo() { return m_undo; }
    KitchenActions &actions() { return m_actions; }
    Chime &chime() { return m_chime; }
    // The health answers' server while it listens: null unless the setup set a port
    // and it could be listened on.
    HealthServer *healthServer() { return m_healthServer.get(); }
    const QString &dataFolder() const { return m_dataFolder; }
    // Whether the stored login state said signed in when the parts were made.
    bool signedInAtStart() const { return m_signedInAtStart; }

private:
    QString m_dataFolder;
    bool m_signedInAtStart;
    Clock &m_clock;
    KitchenSettings m_kitchen;
    ShopContext m_shop;
    NetworkAccess m_network;
    SuccessFeed m_successes;
    ServiceAccess m_services;
    std::unique_ptr<LoginRecordStore> m_rememberedLogins;
    KeptLists m_keptLists;
    Outbox m_outbox;
    LiveFeed m_live;
    HomeController m_boards;
    KitchenChanges m_changes;
    FinishUndo m_undo;
    KitchenActions m_actions;
    Chime m_chime;
    std::unique_ptr<HealthProbe> m_healthProbe;
    std::unique_ptr<HealthServer> m_healthServer;
};
