// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The figures the board of one widget tree per card gave on the same scenarios
// (commit 977e9d5, measured with these scenarios adapted to its widgets), printed
// beside today's as the baseline.
namespace OldDesign {

// The old figure of a row, by its number ("8a"); empty when there is none.
QString figure(const QString &row);

} // namespace OldDesign
