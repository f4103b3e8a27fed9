// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The two fields of a remembered account as a frame holds them: field 0 is the
// e-mail, field 1 the password. This program writes field 1 as empty text (passwords
// live in the system's secret store); files written by others may hold one.
struct AccountFields
{
    QString email;
    QString password;

    friend bool operator==(const AccountFields &, const AccountFields &) = default;
};
