// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The shop whose tickets this process shows: one value for the whole run, read by
// every order request and the live channel. Empty until start-up or a login sets it.
QString currentShopId();
void setCurrentShopId(const QString &shopId);
