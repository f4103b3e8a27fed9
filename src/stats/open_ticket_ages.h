// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QDateTime>
#include <array>

// The open tickets of the live board by how long they have been in the kitchen.
class OpenTicketAges
{
public:
    // Under 5 minutes, 5–10, 10–15, 15 and more; each band includes its lower edge.
    enum Band { UnderFive, FiveToTen, TenToFifteen, FifteenAndMore };
    static constexpr int bandCount = 4;
    using Counts = std::array<int, bandCount>;

    // `now` is passed in so that the result depends on nothing else.
    static Counts count(const TicketList &open, const QDateTime &now);

    // A ticket's age as its timer strip shows it: seconds since its start plus 2, or,
    // when the start can't be read, the count the controller's tick keeps.
    static qint64 ageOf(const OrderList &ticket, const QDateTime &now);
    static Band bandOf(qint64 seconds);
};
