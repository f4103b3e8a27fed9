// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kept_lists.h"

#include "controller/ticket_answer.h"
#include "settings/login_preferences.h"
#include "settings/shop_context.h"
#include "utils/clock.h"

// Files each fetched list under a board name, a shop and a terminal, and asks the store for it
// again by the same three. A caller takes owner() when it sends a fetch and hands it back to
// keep() with the answer, so the list stays with the shop it was fetched for; recall() looks up
// the owner of the moment instead. Status "3" gives "status-3", and "2" gives an empty name, which
// both methods turn away.
QString KeptLists::boardOfStatus(const QString &statusId)
{
    static const QStringList kept = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                                     QStringLiteral("5")};
    return kept.contains(statusId) ? QStringLiteral("status-") + statusId : QString();
}

KeptLists::KeptLists(std::unique_ptr<KeptListStore> store, const ShopContext &shop, Clock &clock)
    : m_store(std::move(store))
    , m_shop(shop)
    , m_clock(clock)
{
}

KeptLists::~KeptLists() = default;

std::optional<KeptLists::Owner> KeptLists::owner() const
{
    try {
        return Owner{m_shop.shopId(), LoginPreferences::readText(LoginPreferences::terminalNameKey)};
    } catch (const PreferenceError &) {
        return std::nullopt;
    }
}

void KeptLists::keep(const QString &board, const std::optional<Owner> &owner, const TicketAnswer &answer)
{
    if (!m_store || !m_keeping || !owner || owner->shopId.isEmpty() || board.isEmpty())
        return;
    m_store->keep(board, KeptList{owner->shopId, owner->terminal, m_clock.wallMs(), answer.contentType, answer.body});
}

void KeptLists::recall(const QString &board, std::function<void(const std::optional<KeptList> &list)> recalled)
{
    const std::optional<Owner> now = owner();
    if (!m_store || !m_keeping || !now || now->shopId.isEmpty() || board.isEmpty())
        return;
    m_store->recall(board, now->shopId, now->terminal, std::move(recalled));
}

void KeptLists::setKeeping(bool keeping)
{
    // Repeating the current value does nothing, so the store is emptied only on the change from on
    // to off.
    if (keeping == m_keeping)
        return;
    m_keeping = keeping;
    if (!keeping && m_store)
        m_store->removeAll();
}
