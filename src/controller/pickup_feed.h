// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/live_link_status.h"
#include "live/socket_io_options.h"
#include "model/order_list.h"
#include "utils/clock.h"
#include "utils/clock_timer.h"

#include <QObject>
#include <QPointer>
#include <optional>

class LiveChannel;
class ServiceAccess;
class ShopContext;
class TicketFetcher;

// The shop's whole live list for the guests' pick-up screen, fetched as the live board
// fetches it and kept current over a live link of its own, but only read: every
// ticket of every order, whatever the terminal's categories, nothing laid over it and
// nothing kept on disk.
//
// Once started, "new-order" and "update-order" fetch the list, and so does the link
// coming up (what was sent while it was down is lost); a failed fetch is tried again
// after 1, 2, 4 … 30 s, and the list is fetched every refresh period even when no
// event came. Fetches are at most one a second: a moment asking sooner is served by
// one fetch when that second is over. A list that fails keeps the last one on show.
class PickupFeed : public QObject
{
    Q_OBJECT

public:
    // `services`, `shop` and `clock` must outlive the feed.
    PickupFeed(ServiceAccess &services, const ShopContext &shop, Clock &clock = Clock::system(),
               QObject *parent = nullptr);
    ~PickupFeed() override;

    // Opens the link and fetches the list.
    void start();
    // Closes the link and forgets the list (signed out); start() begins afresh.
    void stop();
    bool isStarted() const { return !m_channel.isNull(); }
    // 0 turns the refresh off.
    void setRefreshSeconds(int seconds);
    // The link's reconnection pace (tests); taken when the link opens.
    void setChannelOptions(const SocketIoOptions &options) { m_channelOptions = options; }

    // In the order the back office sent them; empty before the first list.
    const TicketList &tickets() const { return m_tickets; }
    LiveLinkStatus *linkStatus() { return &m_linkStatus; }

    // Fetches now, or when the second since the last fetch is over.
    void fetchSoon();

Q_SIGNALS:
    // A list that differs from the last one came.
    void listChanged(const TicketList &tickets);
    // Each fetch's end.
    void fetchSettled(bool ok);

private:
    void fetch();
    void failed();

    ServiceAccess &m_services;
    const ShopContext &m_shop;
    Clock &m_clock;
    TicketFetcher *m_fetcher;
    LiveLinkStatus m_linkStatus;
    SocketIoOptions m_channelOptions;
    QPointer<LiveChannel> m_channel;
    TicketList m_tickets;
    size_t m_lastBodyHash = 0;
    bool m_hadList = false;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
    int m_failures = 0;
    int m_refreshSeconds = 30;
    std::optional<qint64> m_lastFetchMs;
    ClockTimer m_paced;
    ClockTimer m_retry;
    ClockTimer m_refresh;
};
