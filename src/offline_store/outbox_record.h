// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// One change on its way out, as the outbox keeps it on disk: everything needed to
// send it again after a restart, exactly as it was made, and what became of it so far.
struct OutboxRecord
{
    // What the change is: "item", "ticket", "endTime" or "notify". A record of any
    // other kind (written by a later version, say) is kept and never sent.
    QString kind;
    // "GET" or "POST".
    QString method;
    // The address exactly as it was built when the cook acted.
    QString url;
    // The request body; sent as JSON when not empty.
    QString body;
    QString kotId;
    QString orderId;
    QString itemId;
    QString shopId;
    // The status or stage word the cook chose; empty for end times and notifications.
    QString word;
    // The item's name, for people reading the list of waiting changes.
    QString label;
    // When the cook acted, in milliseconds since the epoch.
    qint64 madeAtMs = 0;
    // Sends tried so far, and why the last one failed.
    int attempts = 0;
    QString lastError;
    // Not sent before this time (milliseconds since the epoch); 0 for no hold.
    qint64 holdUntilMs = 0;

    friend bool operator==(const OutboxRecord &, const OutboxRecord &) = default;
};
