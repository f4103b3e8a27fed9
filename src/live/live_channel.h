// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/socket_io_client.h"
#include "live/socket_io_options.h"
#include "settings/shop_context.h"

#include <QObject>
#include <QTimer>

// A board's own connection to the live-update server. Each board makes one, so
// boards never share a link; it goes away with its owner, so links don't pile up
// as boards come and go. Of the server's events "new-order" matters to the boards: it
// becomes newOrder(), which the board hands to its controller's refresh; the
// pick-up screen also hears "update-order", as orderUpdated(). The
// subscription is made once for the connection's whole life, so a reconnect
// never multiplies refreshes.
//
// Events sent while no link is up are lost, so the channel also says when the board
// must catch up: connected() after every connection, and notConnectedAfterOpen()
// once when open() has not led to a link within three seconds (or its first attempt
// failed sooner).
class LiveChannel : public QObject
{
    Q_OBJECT

public:
    // `liveAddress`: the live-update server's base address; `shop` must outlive the
    // channel. `trust`: what an https:// server's certificate is checked against.
    LiveChannel(const QString &liveAddress, const ShopContext &shop, QObject *owner,
                const SocketIoOptions &options = {}, const ServiceTrust &trust = {});

    // Connects to the live address for the shop's id, read now; the link then keeps
    // itself up. A second call replaces the first link.
    void open();

    SocketIoClient::State state() const;
    // The wait before the next attempt, while reconnecting; 0 otherwise.
    int reconnectDelay() const;
    // Why the last attempt failed, when for the server's certificate; empty otherwise.
    QString certificateRefusal() const;

Q_SIGNALS:
    void newOrder();
    // Another screen changed an order (the pick-up screen listens; the boards don't).
    void orderUpdated();
    void connected();
    void notConnectedAfterOpen();
    void stateChanged(SocketIoClient::State state);

private:
    void onEvent(const QString &name);
    void onStateChanged(SocketIoClient::State state);

    QString m_liveAddress;
    const ShopContext &m_shop;
    SocketIoOptions m_options;
    ServiceTrust m_trust;
    SocketIoClient *m_client = nullptr;
    // Runs from open() until the first link, or until it is known not to come soon.
    QTimer m_firstLinkWait;
};
