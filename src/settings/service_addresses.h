// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Base addresses of the three outside services, without a trailing slash, so that
// requests can append their fixed paths as text.
struct ServiceAddresses
{
    QString backOffice = QStringLiteral("http://127.0.0.1:8080");
    QString notify = QStringLiteral("http://127.0.0.1:50000");
    QString live = QStringLiteral("http://127.0.0.1:50001");
};
