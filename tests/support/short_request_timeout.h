// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/request_limits.h"
#include "settings/service_settings.h"

#include <QProcessEnvironment>

// The request limits of a short time-out, set the way a user sets one (through the
// settings), so that tests of time-outs stay quick. Hand limits() to what the test
// makes: the program's parts take their limits when they are made.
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
            m_limits = RequestLimits::forTimeoutSeconds(settings.requestTimeoutSeconds);
    }

    QString error() const { return m_error; }
    const RequestLimits &limits() const { return m_limits; }

private:
    QString m_error;
    RequestLimits m_limits;
};
