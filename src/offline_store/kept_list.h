// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A board's list as the back office last sent it, with whom it was sent for and
// when: what the board opens with when the back office can't be reached at start.
struct KeptList
{
    // The shop signed in and the terminal chosen when it was fetched; a kept list
    // is only ever shown to the same two.
    QString shopId;
    QString terminal;
    // When it was fetched, on the wall clock (ms since the epoch).
    qint64 fetchedAtMs = 0;
    // The answer as received: its declared type and its bytes.
    QByteArray contentType;
    QByteArray body;

    friend bool operator==(const KeptList &, const KeptList &) = default;
};
