// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/store_key.h"

#include <QString>
#include <optional>

// How one write to the remembered-login store ended.
struct WriteResult
{
    // Empty when the write is on the disk. Otherwise the system's reason: the change
    // the write made in memory has been undone, and later writes go on normally.
    QString error;
    // The key written or deleted (for add: the new key).
    std::optional<StoreKey> key;
    // Set when the file write went through but the system's secret store did not
    // take (or give up) the account's password. The account itself is stored.
    QString secretError;

    bool ok() const { return error.isEmpty(); }
};
