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

// Outside text for a line, in double quotes, with quotes, backslashes and every
// control, format or line-separating character escaped (\n, \u001b …), so that it
// can neither end the line early nor steer the terminal.
QString quoted(const QString &text);

} // namespace Console
