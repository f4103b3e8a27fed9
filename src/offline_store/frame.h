// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/account_fields.h"
#include "offline_store/outbox_record.h"
#include "offline_store/store_key.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// A value that a store keeps without reading it: its bytes (type byte and payload)
// exactly as they stand in the frame, and why they could not be read.
struct UnreadValue
{
    QByteArray bytes;
    QString problem;

    friend bool operator==(const UnreadValue &a, const UnreadValue &b) { return a.bytes == b.bytes; }
};

// The value kinds a frame can hold that this program reads: nothing stored
// (type 0), text (type 4), a remembered account (type 32) and an outbox record
// (type 33); and, in a store that keeps what it can't read, an unread value.
using FrameValue = std::variant<std::monostate, QString, AccountFields, OutboxRecord, UnreadValue>;

// One decoded frame. A frame without a value deletes its key.
struct Frame
{
    StoreKey key;
    std::optional<FrameValue> value;
    qint64 length = 0;

    bool isDeletion() const { return !value.has_value(); }
};
