// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "status/wire_words.h"

#include <QByteArray>
#include <optional>

// A failed QCOMPARE of statuses or stages prints their words rather than numbers
// (QTest finds these by the types' namespace).
inline char *toString(ItemStatus status)
{
    const QString word = WireWords::itemWord(status);
    return qstrdup(word.isEmpty() ? "Unknown" : word.toUtf8().constData());
}

// An item's status as read: none when the item came without one.
inline char *toString(const std::optional<ItemStatus> &status)
{
    return status ? toString(*status) : qstrdup("(no status)");
}

inline char *toString(TicketStage stage)
{
    return qstrdup(WireWords::stageWord(stage).toUtf8().constData());
}
