// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/trusting_access_manager.h"

#include <QNetworkRequest>

TrustingAccessManager::TrustingAccessManager(const ServiceTrust &trust, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_trust(trust)
{
}

QNetworkReply *TrustingAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                    QIODevice *outgoingData)
{
    QNetworkRequest trusting(request);
    m_trust.applyTo(trusting);
    return QNetworkAccessManager::createRequest(operation, trusting, outgoingData);
}
