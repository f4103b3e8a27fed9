// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_channel.h"

#include "live/socket_io_url.h"

namespace {
// How long a board waits for its first link before it fetches on its own. A link
// normally comes up within milliseconds; a refused one says so at once.
constexpr int kFirstLinkWaitMs = 3000;
} // namespace

LiveChannel::LiveChannel(const QString &liveAddress, const ShopContext &shop, QObject *owner,
                         const SocketIoOptions &options, const ServiceTrust &trust)
    : QObject(owner)
    , m_liveAddress(liveAddress)
    , m_shop(shop)
    , m_options(options)
    , m_trust(trust)
{
    m_firstLinkWait.setSingleShot(true);
    m_firstLinkWait.setInterval(kFirstLinkWaitMs);
    connect(&m_firstLinkWait, &QTimer::timeout, this, &LiveChannel::notConnectedAfterOpen);
}

void LiveChannel::open()
{
    delete m_client;
    m_client = new SocketIoClient(socketIoUrl(m_liveAddress, m_shop.shopId()), m_options, m_trust, this);
    connect(m_client, &SocketIoClient::eventReceived, this, &LiveChannel::onEvent);
    connect(m_client, &SocketIoClient::stateChanged, this, &LiveChannel::onStateChanged);
    connect(m_client, &SocketIoClient::connected, this, [this] {
        m_firstLinkWait.stop();
        Q_EMIT connected();
    });
    m_firstLinkWait.start();
    m_client->open();
}

SocketIoClient::State LiveChannel::state() const
{
    return m_client ? m_client->state() : SocketIoClient::State::Disconnected;
}

int LiveChannel::reconnectDelay() const
{
    return m_client ? m_client->reconnectDelay() : 0;
}

QString LiveChannel::certificateRefusal() const
{
    return m_client ? m_client->certificateRefusal() : QString();
}

void LiveChannel::onEvent(const QString &name)
{
    // Its payload is not read: the refresh fetches the shop's whole open list.
    // The boards need neither "update-order" nor "connectionResponse": changes made on
    // other screens arrive with the next refresh.
    if (name == QLatin1String("new-order"))
        Q_EMIT newOrder();
    else if (name == QLatin1String("update-order"))
        Q_EMIT orderUpdated();
}

void LiveChannel::onStateChanged(SocketIoClient::State state)
{
    if (state == SocketIoClient::State::Reconnecting && m_firstLinkWait.isActive()) {
        m_firstLinkWait.stop();
        Q_EMIT notConnectedAfterOpen();
    }
    Q_EMIT stateChanged(state);
}
