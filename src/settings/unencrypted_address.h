// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Tells whether what is sent to a service address crosses a network unencrypted:
// plain http:// to a host other than this machine's own loopback (localhost,
// 127.0.0.0/8, ::1). Over https, or to a loopback address, it never does.
namespace UnencryptedAddress {

bool leavesThisMachine(const QString &address);

} // namespace UnencryptedAddress
