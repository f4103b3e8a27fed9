// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/service_addresses.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <optional>

// Resolves the service addresses from, in increasing precedence: the built-in
// defaults, the services file, the environment and the command-line options.
// These are the program's only settings; they live apart from the login
// preferences so that a logout never forgets them.
class ServiceSettings
{
public:
    struct Result
    {
        ServiceAddresses addresses;
        QString error; // one line naming the setting and its source; empty when valid
        bool ok() const { return error.isEmpty(); }
    };

    // Option names without the leading dashes: "backoffice-url", "notify-url", "live-url".
    static Result resolve(const QString &servicesFilePath, const QProcessEnvironment &environment,
                          const QMap<QString, QString> &options);

    // $XDG_CONFIG_HOME/Ravelmoor/services.ini on Linux.
    static QString defaultFilePath();
};
