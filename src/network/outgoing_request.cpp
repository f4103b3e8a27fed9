// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/outgoing_request.h"

#include <QNetworkReply>
#include <QUrl>

namespace OutgoingRequest {

QNetworkRequest make(const QUrl &url, std::chrono::milliseconds transferTimeout)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(transferTimeout.count()));
    return request;
}

QString failureText(const QNetworkReply *reply, std::chrono::milliseconds transferTimeout)
{
    // Nothing here aborts a reply except the transfer time-out: a reply whose service
    // goes away takes its completion with it.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        return QStringLiteral("timed out: no answer for %1 s")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(transferTimeout).count());
    }
    return reply->errorString();
}

} // namespace OutgoingRequest
