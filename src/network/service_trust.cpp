// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/service_trust.h"

#include <QNetworkRequest>
#include <QStringList>
#include <QWebSocket>

ServiceTrust::ServiceTrust(const QList<QSslCertificate> &extraAuthorities)
{
    if (extraAuthorities.isEmpty())
        return;
    // Named in full: a configuration given authorities of its own no longer looks the
    // system's up on demand, so they have to be in its list too.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraAuthorities);
    m_configuration = configuration;
}

void ServiceTrust::applyTo(QNetworkRequest &request) const
{
    if (m_configuration)
        request.setSslConfiguration(*m_configuration);
}

void ServiceTrust::applyTo(QWebSocket &socket) const
{
    if (m_configuration)
        socket.setSslConfiguration(*m_configuration);
}

QString ServiceTrust::refusal(const QString &host, const QList<QSslError> &errors)
{
    QStringList reasons;
    for (const QSslError &error : errors) {
        const QString reason = error.errorString();
        if (!reasons.contains(reason))
            reasons.append(reason);
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no reason given"));
    return QStringLiteral("the certificate of %1 is not trusted: %2").arg(host, reasons.join(QStringLiteral("; ")));
}
