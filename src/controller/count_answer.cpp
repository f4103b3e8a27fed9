// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/count_answer.h"

#include "status/wire_words.h"

CountAnswer CountAnswer::read(const QByteArray &contentType, const QByteArray &body, Keep keep)
{
    qsizetype counted = 0;
    QList<FinishedTicket> finished;
    const auto each = [&](OrderList &&ticket) {
        if (keep == Keep::CountWithoutCancelled && WireWords::isCancelledTicket(ticket.kotStatus))
            return;
        ++counted;
        if (keep == Keep::Finished)
            finished.append(FinishedTicket(ticket));
    };
    const auto restart = [&] {
        counted = 0;
        finished.clear();
    };
    CountAnswer answer;
    static_cast<TicketAnswer &>(answer) = TicketAnswer::readEach(contentType, body, each, restart);
    if (answer.ok && answer.model.tickets())
        answer.count = counted;
    // Grown by appending: what it holds for the rest of the day is its size, not its capacity.
    finished.squeeze();
    answer.finished = std::move(finished);
    return answer;
}
