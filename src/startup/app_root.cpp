// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/app_root.h"

#include "offline_store/kept_list_store.h"
#include "offline_store/outbox_store.h"
#include "utils/console.h"

namespace {

// A chime without a player rings into nothing.
class SilentPlayer : public ChimePlayer
{
public:
    void play(qreal) override {}
};

std::unique_ptr<OutboxStore> outboxStoreIn(const QString &dataFolder)
{
    return dataFolder.isEmpty() ? nullptr : std::make_unique<OutboxStore>(dataFolder);
}

std::unique_ptr<KeptListStore> keptListStoreIn(const QString &dataFolder)
{
    return dataFolder.isEmpty() ? nullptr : std::make_unique<KeptListStore>(dataFolder);
}

Outbox::Timing outboxTiming(Clock &clock, std::function<double()> jitter)
{
    Outbox::Timing timing = Outbox::Timing::system();
    timing.clock = &clock;
    if (jitter)
        timing.jitter = std::move(jitter);
    return timing;
}

} // namespace

AppRoot::Setup AppRoot::setupFrom(const ServiceSettings::Result &services, StartupSequence::Outcome outcome,
                                  std::unique_ptr<ChimePlayer> chimePlayer)
{
    Setup setup;
    setup.addresses = services.addresses;
    setup.limits = RequestLimits::forTimeoutSeconds(services.requestTimeoutSeconds);
    setup.extraAuthorities = services.extraAuthorities;
    setup.dataFolder = outcome.dataFolder;
    setup.rememberedLogins = std::move(outcome.rememberedLogins);
    setup.shopId = outcome.shopId;
    setup.signedIn = outcome.isLogin;
    setup.chimePlayer = std::move(chimePlayer);
    setup.health = services.health;
    return setup;
}

AppRoot::AppRoot(Setup setup)
    : m_dataFolder(setup.dataFolder)
    , m_signedInAtStart(setup.signedIn)
    , m_clock(*setup.clock)
    , m_kitchen(setup.kitchenSettingsFile)
    , m_shop(setup.shopId)
    , m_network(ServiceTrust(setup.extraAuthorities))
    , m_services(m_network, m_successes, setup.limits, setup.addresses)
    , m_rememberedLogins(std::move(setup.rememberedLogins))
    , m_keptLists(keptListStoreIn(setup.dataFolder), m_shop, m_clock)
    , m_outbox(outboxStoreIn(setup.dataFolder), m_services, outboxTiming(m_clock, std::move(setup.retryJitter)))
    , m_live(m_services, m_shop, m_outbox, m_clock, &m_keptLists)
    , m_boards(m_services, m_shop, &m_keptLists)
    , m_changes(m_services, m_outbox)
    , m_undo(m_outbox, m_live)
    , m_actions(m_live, m_changes, m_undo, m_kitchen, m_shop)
    , m_chime(setup.chimePlayer ? std::move(setup.chimePlayer) : std::make_unique<SilentPlayer>(), m_kitchen)
{
    m_chime.setAllReadyPlayer(std::move(setup.allReadyPlayer));
    // The changes a crash or a restart left in the file go out once the program runs
    // with a shop: now when still signed in, otherwise after the next sign-in.
    m_outbox.setSending(setup.signedIn);
    // The boards' lists are kept while someone is signed in.
    m_keptLists.setKeeping(setup.signedIn);

    if (setup.health.enabled()) {
        m_healthProbe =
            std::make_unique<HealthProbe>(*m_live.linkStatus(), m_outbox, m_clock, QStringLiteral(KDS_VERSION));
        m_healthServer = std::make_unique<HealthServer>(*m_healthProbe);
        // The kitchen needs its board more than the monitoring its answers: a port
        // that can't be had is said once, and the program goes on without them.
        if (m_healthServer->listen(QHostAddress(setup.health.address), quint16(setup.health.port))) {
            Console::line(
                QStringLiteral("health: answering on %1/health and %1/metrics").arg(m_healthServer->baseUrl()));
        } else {
            Console::line(m_healthServer->error());
            m_healthServer.reset();
            m_healthProbe.reset();
        }
    }
}

AppRoot::~AppRoot() = default;
