// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/ticket_answer.h"
#include "stats/finished_ticket.h"

#include <QByteArray>
#include <QList>
#include <optional>

// A ticket-list answer read for a tab whose board is not on show: how many tickets it
// lists and, for the finished list, what the statistics read of each. Every ticket is
// read whole, as for a board, so that the same answers are read or refused, and let go
// of as soon as it is counted, on the reading thread: a day's thousands of finished
// tickets never stand in memory as records. `model` is the answer without its tickets
// (its list left empty; absent when the answer has none).
struct CountAnswer : TicketAnswer
{
    enum class Keep {
        Count,                 // every ticket counts
        CountWithoutCancelled, // tickets whose "kot_status" is "Cancelled" in any case don't
        Finished,              // every ticket counts and is kept as a FinishedTicket
    };

    // How many tickets count; none when the answer has no list.
    std::optional<qsizetype> count;
    // Keep::Finished: every ticket, in answer order.
    QList<FinishedTicket> finished;

    static CountAnswer read(const QByteArray &contentType, const QByteArray &body, Keep keep);
};
