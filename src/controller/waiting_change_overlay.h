// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/ticket_words.h"
#include "model/order_list.h"

#include <QHash>
#include <QString>

// Keeps the cook's word on a freshly fetched list while the changes behind it still
// wait for the back office, which meanwhile reports the old state: a ticket whose
// finish waits stays off the list; an item shows the word the cook chose, and leaves
// its section (the section, and the ticket, when emptied) with a final word; a
// ticket's stage and stopped timer are the cook's. Once nothing of a ticket waits,
// the back office's state stands again.
namespace WaitingChangeOverlay {

// `words`: by ticket (TicketKey), as Outbox::waitingWords gives them. Edits the list's own
// records in place.
void apply(TicketList &tickets, const QHash<QString, TicketWords> &words);

} // namespace WaitingChangeOverlay
