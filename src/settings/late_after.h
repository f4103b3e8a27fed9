// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/kitchen_settings.h"

#include <QtGlobal>

// The kitchen's "late after" level: a ticket in the kitchen this long or longer is
// late. Read it here only; KitchenSettings::lateAfterMinutesChanged says when it moves.
class LateAfter
{
public:
    static qint64 seconds() { return qint64(KitchenSettings::instance()->lateAfterMinutes()) * 60; }
};
