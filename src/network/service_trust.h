// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <optional>

class QNetworkRequest;
class QWebSocket;

// What the certificates of the back office, the notification service and the live
// server are checked against: the system's certificate authorities, and those of the
// setting caFile besides, for a back office behind a private authority. A certificate
// is always checked: there is no way to trust less, and nothing here lets an error by.
class ServiceTrust
{
public:
    // The system's authorities only: requests and sockets keep the toolkit's own checks.
    ServiceTrust() = default;
    // The system's authorities and `extraAuthorities`; none given is the same as the above.
    explicit ServiceTrust(const QList<QSslCertificate> &extraAuthorities);

    bool hasExtraAuthorities() const { return m_configuration.has_value(); }

    void applyTo(QNetworkRequest &request) const;
    void applyTo(QWebSocket &socket) const;

    // Why a connection to `host` was refused for its certificate, in one line that
    // names the host and the toolkit's reasons: "the certificate of backoffice.example
    // is not trusted: The certificate has expired".
    static QString refusal(const QString &host, const QList<QSslError> &errors);

private:
    // Set only with extra authorities: without them every connection goes exactly as
    // it went before the setting existed.
    std::optional<QSslConfiguration> m_configuration;
};
