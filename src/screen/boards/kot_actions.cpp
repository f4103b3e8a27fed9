// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/kot_actions.h"

#include "board/status_choices.h"
#include "controller/finish_undo.h"
#include "controller/home_controller.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/page_stack.h"
#include "model/order_list.h"
#include "settings/current_shop_id.h"
#include "settings/kitchen_settings.h"

#include <QTimer>

namespace {

const QString kPending = QStringLiteral("Pending");
const QString kReady = QStringLiteral("Ready");
const QString kCancelled = QStringLiteral("Cancelled");
const QString kComplete = QStringLiteral("Complete");
const QString kFinish = QStringLiteral("Finish");

// Every item of the ticket that the kitchen still works on, in section and item order.
template <typename Visit>
void forEachWorkedItem(OrderList &ticket, Visit visit)
{
    if (!ticket.sectionData)
        return;
    for (SectionData &section : *ticket.sectionData) {
        if (!section.itemList)
            continue;
        for (ItemList &item : *section.itemList) {
            if (item.itemStatus.value_or(kPending) != kCancelled)
                visit(item);
        }
    }
}

bool hasPendingItem(const OrderList &ticket)
{
    if (!ticket.sectionData)
        return false;
    for (const SectionData &section : *ticket.sectionData) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (item.itemStatus.value_or(kPending) == kPending)
                return true;
        }
    }
    return false;
}

} // namespace

KotActions::KotActions(HomeController *controller, QWidget *context, std::function<void()> redraw, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_context(context)
    , m_redraw(std::move(redraw))
{
}

void KotActions::chooseItemStatus(const TicketIdentity &ticket, const ItemIdentity &item, const QString &status)
{
    if (!m_controller)
        return;
    const std::shared_ptr<OrderList> listed = ticket.findIn(m_controller->kotList());
    if (!listed)
        return;
    if (const auto place = item.findIn(*listed))
        setItemStatus(listed, place->first, place->second, status);
}

void KotActions::setItemStatus(const std::shared_ptr<OrderList> &ticket, int sectionIndex, int itemIndex,
                               const QString &status)
{
    if (!ticket->sectionData || sectionIndex < 0 || sectionIndex >= ticket->sectionData->size())
        return;
    SectionData &section = (*ticket->sectionData)[sectionIndex];
    if (!section.itemList || itemIndex < 0 || itemIndex >= section.itemList->size())
        return;
    const QString word = status.isEmpty() ? kPending : status;
    ItemList &item = (*section.itemList)[itemIndex];
    item.itemStatus = word;
    // Sent while the item is still on the ticket, so the change can name it.
    sendItem(*ticket, item.itemId, word);
    bool ticketGone = false;
    if (StatusChoices::isFinalWord(word)) {
        section.itemList->removeAt(itemIndex);
        if (section.itemList->isEmpty()) {
            ticket->sectionData->removeAt(sectionIndex);
            ticketGone = ticket->sectionData->isEmpty();
        }
    }
    if (word == kReady)
        ticket->localKotStatus = kComplete;
    // Taking the ticket off the list redraws the board by itself.
    if (!(ticketGone && m_controller->removeFromKotList(ticket)))
        m_redraw();
}

void KotActions::tapTicketButton(const std::shared_ptr<OrderList> &ticket)
{
    if (!m_controller || !ticket)
        return;
    if (ticket->localKotStatus == kPending) {
        markReady(ticket);
    } else if (ticket->localKotStatus == kComplete) {
        if (!hasPendingItem(*ticket))
            finish(ticket);
        else
            askToFinish(TicketIdentity(*ticket));
    }
}

QString KotActions::finishedElsewhereText(const TicketIdentity &ticket)
{
    return QStringLiteral("%1 was finished elsewhere").arg(ticket.name());
}

void KotActions::askToFinish(const TicketIdentity &ticket)
{
    if (!PageStack::topLevel(m_context))
        return;
    // The dialog while it is up; null once it closed, however it closed.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // "Yes" closes the dialog first, then finishes; "No" only closes it.
    auto *dialog = new ConfirmDialog([self = QPointer<KotActions>(this), ticket, shown] {
        if (*shown)
            AppUtils::goBack(*shown);
        if (!self || !self->m_controller)
            return;
        if (const std::shared_ptr<OrderList> listed = ticket.findIn(self->m_controller->kotList()))
            self->finish(listed);
        else
            CustomToast::showFailedCustomToast(self->m_context, finishedElsewhereText(ticket));
    });
    *shown = dialog;
    // A ticket that leaves the board meanwhile was finished on another screen: the
    // question no longer stands.
    connect(m_controller, &HomeController::kotListChanged, dialog,
            [context = m_context, controller = m_controller, ticket, shown] {
                if (!*shown || !controller || ticket.findIn(controller->kotList()))
                    return;
                AppUtils::goBack(*shown);
                CustomToast::showFailedCustomToast(context, finishedElsewhereText(ticket));
            });
    AppUtils::showDialogueBox(m_context, dialog, [shown](std::optional<bool>) { *shown = nullptr; });
}

void KotActions::markReady(const std::shared_ptr<OrderList> &ticket)
{
    ticket->localKotStatus = kComplete;
    m_redraw();
    forEachWorkedItem(*ticket, [&](ItemList &item) {
        item.itemStatus = kReady;
        sendItem(*ticket, item.itemId, kReady);
    });
    sendTicket(*ticket, kComplete);
    m_redraw();
}

void KotActions::finish(const std::shared_ptr<OrderList> &ticket)
{
    // With a grace period the finish's changes wait, held, so that it can be taken
    // back; kept before anything changes, so that taking it back restores this state.
    // Held changes are found again by their ticket id, so a ticket without one is sent
    // at once: taking it back would also forget the finishes of other such tickets.
    const int graceMs = KitchenSettings::instance()->undoSeconds() * 1000;
    const bool canTakeBack = graceMs > 0 && !ticket->kotId.value_or(QString()).isEmpty();
    const quint64 hold = canTakeBack ? m_controller->finishUndo()->keep(ticket, currentShopId(), graceMs) : 0;
    ticket->localKotStatus = kFinish;
    m_redraw();
    const QString finalWord = AppUtils::getStatus(ticket->orderType);
    forEachWorkedItem(*ticket, [&](ItemList &item) {
        item.itemStatus = finalWord;
        sendItem(*ticket, item.itemId, finalWord, hold);
    });
    ticket->isTimerStopped = true;
    m_controller->stopTimerForKot(ticket->orderId.value_or(QString()), ticket->kotId.value_or(QString()),
                                  currentShopId(), hold);
    // The card shows its final state for a moment. A refetch in between has already
    // replaced the ticket, and then there is nothing to remove.
    QTimer::singleShot(removalDelayMs, m_controller.data(), [controller = m_controller, ticket] {
        if (controller)
            controller->removeFromKotList(ticket);
    });
    sendTicket(*ticket, kFinish, hold);
    m_redraw();
}

void KotActions::sendItem(const OrderList &ticket, const std::optional<QString> &itemId, const QString &status,
                          quint64 hold)
{
    m_controller->updateStatus(ticket.kotId.value_or(QString()), itemId.value_or(QString()), status, currentShopId(),
                               ticket.orderId.value_or(QString()), hold);
}

void KotActions::sendTicket(const OrderList &ticket, const QString &stage, quint64 hold)
{
    m_controller->updateKotStatus(ticket.kotId.value_or(QString()), stage, currentShopId(),
                                  ticket.orderId.value_or(QString()), hold);
}
