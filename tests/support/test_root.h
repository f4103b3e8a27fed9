// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "startup/app_root.h"

#include <memory>

// The program's parts for a test, made as start-up makes them: the services at
// `addresses`, signed in to shop 42, the kitchen settings from the usual file (under
// the test's TempHome), and the outbox's changes in memory only unless the setup
// names a data folder.
inline AppRoot::Setup testSetup(const ServiceAddresses &addresses = {}, const QString &shopId = QStringLiteral("42"))
{
    AppRoot::Setup setup;
    setup.addresses = addresses;
    setup.shopId = shopId;
    setup.signedIn = true;
    return setup;
}

inline std::unique_ptr<AppRoot> makeTestRoot(const ServiceAddresses &addresses = {},
                                             const QString &shopId = QStringLiteral("42"))
{
    return std::make_unique<AppRoot>(testSetup(addresses, shopId));
}
