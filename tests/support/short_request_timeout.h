// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/request_timeout.h"
#include "settings/service_settings.h"

#include <QProcessEnvironment>

// Puts a short request time-out in force for as long as it lives, the way a user
// sets one (through the settings), so that tests of time-outs stay quick.
class ShortRequestTimeout
{
public:
    explicit ShortRequestTimeout(int seconds = 1)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("KDS_REQUEST_TIMEOUT_SECONDS"), QString::number(seconds));
        const ServiceSettings::Result settings = ServiceSettings::resolve(QString(), environment, {});
        m_error = settings.error;
        // The addresses are the test's own; only the time-out is taken.
        if (settings.ok())
            RequestTimeout::setSeconds(settings.requestTimeoutSeconds);
    }
    ~ShortRequestTimeout() { RequestTimeout::setSeconds(RequestTimeout::defaultSeconds); }

    ShortRequestTimeout(const ShortRequestTimeout &) = delete;
    ShortRequestTimeout &operator=(const ShortRequestTimeout &) = delete;

    QString error() const { return m_error; }

private:
    QString m_error;
};
