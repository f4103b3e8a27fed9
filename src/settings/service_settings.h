// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/health_endpoint.h"
#include "settings/request_timeout.h"
#include "settings/service_addresses.h"

#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QString>
#include <optional>

// Resolves the program's settings, the addresses of the three services, the request
// time-out, where health answers are served and the extra certificate authorities, from,
// in increasing precedence: the built-in defaults, the services file, the environment
// and the command-line options. They live apart from the login preferences so that a
// logout never forgets them.
class ServiceSettings
{
public:
    struct Result
    {
        ServiceAddresses addresses;
        int requestTimeoutSeconds = RequestTimeout::defaultSeconds;
        HealthEndpoint health;
        // The certificate authorities of the file the setting caFile names, trusted for
        // the three services besides the system's; none when it is not set.
        QList<QSslCertificate> extraAuthorities;
        QString error; // one line naming the setting and its source; empty when valid
        bool ok() const { return error.isEmpty(); }
    };

    // Option names without the leading dashes: "backoffice-url", "notify-url",
    // "live-url", "request-timeout-seconds", "health-port", "health-address", "ca-file".
    static Result resolve(const QString &servicesFilePath, const QProcessEnvironment &environment,
                          const QMap<QString, QString> &options);

    // $XDG_CONFIG_HOME/Ravelmoor/services.ini on Linux.
    static QString defaultFilePath();
};
