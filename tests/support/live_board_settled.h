// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/live_feed.h"
#include "live/live_channel.h"
#include "network/api_service.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/kot_tab.h"

#include <QFutureWatcherBase>

// True once the live board's link is up and every fetch it brought about is over: no
// catch-up waiting for its second, no request in flight, no answer being read. How many fetches that took
// depends on how quickly the link came up, so tests that count requests wait for this.
inline bool liveBoardSettled(const LiveFeed *feed, const QWidget *board)
{
    // The expo's board stands in the live board's place.
    const LiveChannel *socket = nullptr;
    if (const auto *live = qobject_cast<const KotTab *>(board))
        socket = live->socket();
    else if (const auto *expo = qobject_cast<const ExpoTab *>(board))
        socket = expo->socket();
    return socket && socket->state() == SocketIoClient::State::Connected && !feed->catchUpPending()
           && feed->findChildren<ApiService *>().isEmpty() && feed->findChildren<QFutureWatcherBase *>().isEmpty();
}
