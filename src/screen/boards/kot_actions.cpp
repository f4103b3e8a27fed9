// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/kot_actions.h"

#include "controller/live_feed.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/page_stack.h"
#include "model/order_list.h"
#include "settings/kitchen_settings.h"
#include "ticket/ticket_rules.h"

// Turns the gestures made on a ticket board into calls on KitchenActions, putting a question in
// between when a ticket would be finished with work still open. A tap is decided by the ticket's
// stage and either acts at once or goes to askToFinish. The question keeps only the ticket's
// identity and looks it up in the live list when answered. Its callbacks share one pointer to the
// open dialog, which tells each of them whether the question still stands.
KotActions::KotActions(LiveFeed &live, KitchenActions &actions, const KitchenSettings &kitchen, QWidget *context,
                       QObject *parent)
    : QObject(parent)
    , m_live(live)
    , m_actions(actions)
    , m_kitchen(kitchen)
    , m_context(context)
{
}

void KotActions::chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus status)
{
    m_actions.chooseItemStatus(ticket, item, status);
}

void KotActions::tapTicketButton(const std::shared_ptr<OrderList> &ticket)
{
    if (!ticket)
        return;
    switch (ticket->stage) {
    case TicketStage::Pending: m_actions.markReady(ticket); break;
    case TicketStage::Complete:
        if (!TicketRules::hasPendingItem(*ticket))
            m_actions.finish(ticket);
        else
            askToFinish(TicketIdentity(*ticket));
        break;
    // A finished ticket can still be on the board until its removal delay is over; tapping it does
    // nothing.
    case TicketStage::Finish: break;
    }
}

QString KotActions::finishedElsewhereText(const TicketIdentity &ticket)
{
    return tr("%1 was finished elsewhere").arg(ticket.name());
}

void KotActions::askToFinish(const TicketIdentity &ticket, const std::optional<QString> &question)
{
    // Without a window to open over, nothing is asked and the ticket is left unfinished.
    if (!PageStack::topLevel(m_context))
        return;
    // The dialog while it is up; null once it closed, however it closed.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // "Yes" closes the dialog first, then finishes; "No" only closes it.
    const auto finish = [self = QPointer<KotActions>(this), ticket, shown] {
        if (*shown)
            AppUtils::goBack(*shown);
        // The answer may come after this object is gone, so self is checked before any member is
        // used.
        if (!self)
            return;
        if (const std::shared_ptr<OrderList> listed = ticket.findIn(self->m_live.tickets()))
            self->m_actions.finish(listed);
        else
            CustomToast::showFailedCustomToast(self->m_context, finishedElsewhereText(ticket));
    };
    const KeyBindings keys(m_kitchen.filePath(), false);
    auto *dialog = question ? new ConfirmDialog(keys, *question, finish) : new ConfirmDialog(keys, finish);
    *shown = dialog;
    // A ticket that leaves the board meanwhile was finished on another screen: the
    // question no longer stands.
    connect(&m_live, &LiveFeed::listChanged, dialog,
            [context = m_context, ticket, shown](const TicketList &tickets, const LiveChange &) {
                // A closed dialog may not be destroyed yet; the empty pointer keeps a later list
                // from closing or telling twice.
                if (!*shown || ticket.findIn(tickets))
                    return;
                AppUtils::goBack(*shown);
                CustomToast::showFailedCustomToast(context, finishedElsewhereText(ticket));
            });
    // The result is ignored because "Yes" has its own callback; this one only marks the question
    // as closed.
    AppUtils::showDialogueBox(m_context, dialog, [shown](std::optional<bool>) { *shown = nullptr; });
}
