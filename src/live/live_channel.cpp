// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_channel.h"

#include "live/socket_io_url.h"
#include "settings/current_shop_id.h"
#include "settings/service_addresses.h"

LiveChannel::LiveChannel(QObject *owner, const SocketIoOptions &options) : QObject(owner), m_options(options)
{
}

void LiveChannel::open()
{
    delete m_client;
    m_client = new SocketIoClient(socketIoUrl(ServiceAddresses::current().live, currentShopId()), m_options, this);
    connect(m_client, &SocketIoClient::eventReceived, this, &LiveChannel::onEvent);
    connect(m_client, &SocketIoClient::stateChanged, this, &LiveChannel::stateChanged);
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

void LiveChannel::onEvent(const QString &name)
{
    // Its payload is not read: the refresh fetches the shop's whole open list.
    // "update-order" and "connectionResponse" need nothing: changes made on other
    // screens arrive with the next refresh.
    if (name == QLatin1String("new-order"))
        Q_EMIT newOrder();
}
