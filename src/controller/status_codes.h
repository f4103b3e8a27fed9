// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// The numeric codes the back office stores for status words. Words are compared
// exactly, case included; a word without a code is never sent.
namespace StatusCodes {

// Item status words: "Pending" 1, "Ready" 2, the final words "Served", "Picked Up"
// and "Delivered" 3. "Cancelled" and anything else: none.
std::optional<int> getStatusValue(const QString &itemStatusWord);

// Ticket stage words: "Pending" 1, "Complete" 2, "Finish" 3. Anything else: none.
std::optional<int> getKotStatusValue(const QString &ticketStageWord);

} // namespace StatusCodes
