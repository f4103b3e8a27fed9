// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/service_trust.h"

#include <QNetworkAccessManager>

// A network access manager that checks the certificates of every request it sends
// against the services' trust, whoever made the request: no request to a service can
// leave with the system's authorities alone when the setting names more.
class TrustingAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit TrustingAccessManager(const ServiceTrust &trust, QObject *parent = nullptr);

    const ServiceTrust &trust() const { return m_trust; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    ServiceTrust m_trust;
};
