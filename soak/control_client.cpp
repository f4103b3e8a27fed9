// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// A control call that hangs must not hold up the schedule; the API itself never
// holds its own requests.
constexpr int kTimeoutMs = 10000;

} // namespace

ControlClient::ControlClient(QObject *parent)
    : QObject(parent)
{
}

void ControlClient::get(const QString &pathAndQuery, Done done)
{
    send("GET", pathAndQuery, {}, std::move(done));
}

void ControlClient::post(const QString &pathAndQuery, const QJsonObject &body, Done done)
{
    send("POST", pathAndQuery, QJsonDocument(body).toJson(QJsonDocument::Compact), std::move(done));
}

void ControlClient::remove(const QString &pathAndQuery, Done done)
{
    send("DELETE", pathAndQuery, {}, std::move(done));
}

// The path is appended directly after /__sim, so it has to begin with a slash. All three public
// calls end here and return before the answer comes.
void ControlClient::send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &payload, Done done)
{
    QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/__sim") + pathAndQuery));
    request.setTransferTimeout(kTimeoutMs);
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, payload);
    // With this as the context, the callback is dropped if the client is destroyed first.
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        // Deferred because the reply is still emitting finished(), and placed before the early
        // return so that calls without a callback free it too.
        reply->deleteLater();
        // Without an HTTP answer the attribute is missing and converts to 0, the status Done
        // promises.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!done)
            return;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        // An empty or unreadable body reaches the callback as an empty array, not as null.
        done(status, document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
    });
}
