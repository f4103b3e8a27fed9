// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/kot_model.h"

#include <QByteArray>
#include <QString>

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
};
