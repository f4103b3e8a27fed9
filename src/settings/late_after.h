// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The kitchen's "late after" level: a ticket in the kitchen this long or longer is
// late. Read it here only, so that a kitchen setting can take it over in one place.
class LateAfter
{
public:
    // Fifteen minutes, where the timer strips turn red.
    static qint64 seconds() { return 15 * 60; }
};
