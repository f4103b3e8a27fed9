// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/kept_list.h"
#include "offline_store/kept_list_store.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ShopContext;
struct TicketAnswer;

// The boards' lists kept for the shop and terminal signed in (KeptListStore): every
// list a fetch brings is kept as the back office sent it, and a board whose fetch
// fails with nothing fresh to show opens with its kept list. Keeping is on while
// someone is signed in; a logout turns it off and removes what was kept.
class KeptLists
{
public:
    // The board names of the kept lists.
    static inline const QString liveBoard = QStringLiteral("live");
    // The list of a status's tab ("1", "3", "4", "5"); empty for a status not kept.
    static QString boardOfStatus(const QString &statusId);

    // Who a list is fetched for.
    struct Owner
    {
        QString shopId;
        QString terminal;
    };

    // `store`: none keeps nothing (no data folder). `shop` and `clock` must outlive
    // this: the shop signed in, the wall clock the fetch times are read from.
    KeptLists(std::unique_ptr<KeptListStore> store, const ShopContext &shop, Clock &clock);
    ~KeptLists();

    KeptLists(const KeptLists &) = delete;
    KeptLists &operator=(const KeptLists &) = delete;

    // The shop signed in and the terminal chosen, to be given back with the answer to
    // a fetch sent now; none while their preference can't be read.
    std::optional<Owner> owner() const;

    // Keeps `answer`, fetched for `owner` just now, as `board`'s list.
    void keep(const QString &board, const std::optional<Owner> &owner, const TicketAnswer &answer);
    // `recalled` gets `board`'s kept list for the shop and terminal signed in now, or
    // none (nothing kept, not theirs, damaged), later on this thread. Without a store,
    // while not keeping or without a shop it is never called.
    void recall(const QString &board, std::function<void(const std::optional<KeptList> &list)> recalled);

    // Off (a logout): what is kept is removed and nothing more is kept or recalled,
    // until it is turned on again (a sign-in).
    void setKeeping(bool keeping);
    bool isKeeping() const { return m_keeping; }

    // Null without a data folder.
    KeptListStore *store() const { return m_store.get(); }
    // The clock the fetch times are read from (and the boards' tries run on).
    Clock &clock() const { return m_clock; }

private:
    std::unique_ptr<KeptListStore> m_store;
    const ShopContext &m_shop;
    Clock &m_clock;
    bool m_keeping = true;
};
