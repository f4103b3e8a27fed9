// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/kot_model.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A ticket-list answer read into records. Reading touches nothing but its input, so
// it can run on any thread; a thousand tickets take milliseconds, which the screen
// should not wait for.
struct TicketAnswer
{
    bool ok = false;
    KotModel model;
    // Why the answer could not be read: not JSON, not an object, a field of the wrong type.
    QString error;
    // A hash of the answer's bytes: the same answer twice has the same hash.
    size_t bodyHash = 0;
    // The answer as received (shared, not copied), for keeping it as it came.
    QByteArray contentType;
    QByteArray body;

    static TicketAnswer read(const QByteArray &contentType, const QByteArray &body);
    // Reads as read() does, but hands every ticket to `each` as soon as it is read, in
    // list order, and keeps none: the model's list is left empty (absent when the answer
    // has none), so that a long list never stands in memory as records. When reading
    // starts over (the quick reader leaves what it is not sure of to the general one),
    // `restart` is called first, and what `each` was handed before is not the answer's.
    static TicketAnswer readEach(const QByteArray &contentType, const QByteArray &body,
                                 const std::function<void(OrderList &&ticket)> &each,
                                 const std::function<void()> &restart);
};
