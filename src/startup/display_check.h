// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Without a display the window toolkit aborts with a long message. This tells the
// user in one line what is missing: on X, how to run the program under Xvfb instead.
namespace DisplayCheck {

// Empty when a window can be opened, else the line to print.
QString missingDisplayMessage(const QStringList &arguments);

} // namespace DisplayCheck
