// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Diagnostics go to stderr as bare lines: operators and tests match them exactly,
// so nothing (category, level, time) is put in front of them.
namespace Console {

// Routes every Qt message to stderr as its bare text, one per line.
void installHandler();

// Writes one diagnostic line.
void line(const QString &text);

} // namespace Console
