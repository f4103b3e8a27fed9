// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/list_looks.h"
#include "controller/ticket_answer.h"

#include <QString>

// A live-list answer read and made ready for the live board where it is read, off the
// screen's thread: the board's tickets picked and put in ticket order, their stages
// settled. The screen's thread then only lays the cook's waiting words over it, when
// there are any.
struct LiveAnswer : TicketAnswer
{
    // The tickets the live board shows (TicketFilter::forBoard), in ticket order
    // (TicketOrder::sort), as the back office sent them.
    TicketList shown;
    // The same tickets with their stages settled (TicketRules::settleStage): the list
    // on show when no waiting word lies over it. A ticket whose stage settles is a
    // copy; the others are the very records of `shown`. The records of `shown` stay as
    // sent, so that waiting words can be laid over them before their stages settle.
    TicketList settled;
    // The tickets of `shown` without a ticket number, listed last.
    TicketList unnumbered;
    // How the tickets of `settled` look, to tell what changed on the board.
    ListLooks looks;

    static LiveAnswer read(const QByteArray &contentType, const QByteArray &body, const QString &terminalCategories);
};
