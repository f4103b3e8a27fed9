// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/account_fields.h"
#include "offline_store/store_key.h"

#include <QString>
#include <optional>
#include <variant>

// The value kinds a frame can hold that this program reads: nothing stored
// (type 0), text (type 4) and a remembered account (type 32).
using FrameValue = std::variant<std::monostate, QString, AccountFields>;

// One decoded frame. A frame without a value deletes its key.
struct Frame
{
    StoreKey key;
    std::optional<FrameValue> value;
    qint64 length = 0;

    bool isDeletion() const { return !value.has_value(); }
};
