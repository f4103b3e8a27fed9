// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/api_service.h"

#include "model/ordered_json_object.h"
#include "network/answer_decoder.h"
#include "network/answer_reader.h"
#include "network/back_office_urls.h"
#include "network/outgoing_request.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Runs each request along one path: the public calls differ only in service, method, body, secret
// and what becomes of the answer, and all end in send(). That posts or gets through the shared
// manager and ties an AnswerReader to the reply to enforce the limits. When the reply finishes,
// finish() turns it into an ApiResult, the error text is cleared of the secret, a success is
// reported to the feed, and the caller's completion runs last.
const QString kRedacted = QStringLiteral("<redacted>");

} // namespace

// Hides a secret query value in a message, in every form it may take there: as typed,
// percent-encoded, or partly decoded as Qt's error texts quote URLs.
QString ApiService::redact(QString text, const Secret &secret)
{
    // Requests without a secret pass an empty one, and their texts stay as they are.
    if (secret.queryKey.isEmpty())
        return text;
    // Matches the key and everything up to the next "&", white space, quote or closing
    // parenthesis: "?pwd=abc&x=1" becomes "?pwd=<redacted>&x=1".
    const QRegularExpression inQuery(QRegularExpression::escape(secret.queryKey + QLatin1Char('='))
                                     + QStringLiteral("[^&\\s\"')]*"));
    text.replace(inQuery, secret.queryKey + QLatin1Char('=') + kRedacted);
    // An empty search text would match at every position and scatter the marker through the
    // message.
    if (!secret.value.isEmpty()) {
        text.replace(BackOfficeUrls::encodeValue(secret.value), kRedacted);
        text.replace(secret.value, kRedacted);
    }
    return text;
}

ApiService::ApiService(QNetworkAccessManager &network, SuccessFeed &successes, const RequestLimits &limits,
                       QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_successes(successes)
    , m_limits(limits)
{
}

void ApiService::getData(const QString &url, Completion done)
{
    send(SuccessFeed::Service::BackOffice, QStringLiteral("GET"), url, {}, AnswerUse::Decode, {}, std::move(done));
}

void ApiService::getRaw(const QString &url, Completion done)
{
    send(SuccessFeed::Service::BackOffice, QStringLiteral("GET"), url, {}, AnswerUse::Keep, {}, std::move(done));
}

void ApiService::postData(const QJsonObject &body, const QString &url, Completion done)
{
    send(SuccessFeed::Service::BackOffice, QStringLiteral("POST"), url,
         QJsonDocument(body).toJson(QJsonDocument::Compact), AnswerUse::Ignore, {}, std::move(done));
}

void ApiService::sendChange(SuccessFeed::Service service, const QString &method, const QString &url,
                            const QByteArray &body, Completion done)
{
    send(service, method, url, body, AnswerUse::Ignore, {}, std::move(done));
}

QByteArray ApiService::notificationBody(const QString &orderId, const QString &shopId)
{
    // The service expects "shopId" before "orderId"; QJsonObject would sort them.
    OrderedJsonObject body;
    body.insert(QStringLiteral("shopId"), shopId);
    body.insert(QStringLiteral("orderId"), orderId);
    return body.toJson();
}

void ApiService::loginUser(const QString &url, const QString &password, Completion done)
{
    send(SuccessFeed::Service::BackOffice, QStringLiteral("GET"), url, {}, AnswerUse::Decode,
         Secret{QStringLiteral("pwd"), password}, std::move(done));
}

void ApiService::send(SuccessFeed::Service service, const QString &method, const QString &url, const QByteArray &body,
                      AnswerUse use, const Secret &secret, Completion done)
{
    const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (!address.isValid()) {
        // Reported on the next turn of the event loop, like every other outcome.
        ApiResult result;
        // QUrl's own error text quotes the address in decoded form; keep to ours.
        result.error = redact(QStringLiteral("not a valid address: %1").arg(url), secret);
        // Queued so that `done` never runs inside the caller's own call; with this object as
        // context, it is dropped if the service is deleted first.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request = OutgoingRequest::make(address, m_limits.transferTimeout);
    QNetworkReply *reply = nullptr;
    // Any method other than "POST" goes out as a GET, and `body` is then not sent.
    if (method == QLatin1String("POST")) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = m_network.post(request, body);
    } else {
        reply = m_network.get(request);
    }
    m_replies.add(reply);
    // Made before the connection below, so its own handler for the finished signal, which stops
    // the deadline timer, runs ahead of ours. It belongs to the reply and needs no delete here.
    auto *reader = new AnswerReader(reply, m_limits, use != AnswerUse::Ignore);
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, service, use, secret, done = std::move(done)] {
        // Deferred because this runs inside the reply's own signal; the reply and its reader stay
        // usable for the rest of the handler.
        reply->deleteLater();
        ApiResult result = finish(reply, *reader, use);
        result.error = redact(result.error, secret);
        if (result.ok)
            m_successes.report(service);
        done(result);
    });
}

ApiResult ApiService::finish(QNetworkReply *reply, AnswerReader &reader, AnswerUse use)
{
    ApiResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Past the deadline the answer counts as never come, even when its status had.
    if (!status.isValid() || reader.failure() == AnswerReader::Failure::TooSlow) {
        // The status stays 0 here, which is what ApiResult::answered() goes by.
        result.error = reader.failureText();
        result.certificateRefused = reader.certificateRefused();
        return result;
    }
    result.status = status.toInt();
    // Checked before the reply's error, since Qt also sets an error for statuses such as 404; this
    // way the result carries the status and a plain message.
    if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("the server answered with status %1").arg(result.status);
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A 2xx answer that broke off half-way, or grew past the cap.
        result.error = reader.failureText();
        return result;
    }
    // Also fetches bytes still waiting in the reply. For AnswerUse::Ignore it comes back empty, as
    // the reader kept nothing.
    const QByteArray body = reader.takeBody();
    if (use == AnswerUse::Decode) {
        const QByteArray contentType = reply->rawHeader("Content-Type");
        // An answer that can't be decoded keeps its 2xx status and the decoder's error, but `ok`
        // stays false, so no success is reported.
        if (!AnswerDecoder::decode(contentType, body, result.body, result.error))
            return result;
    } else if (use == AnswerUse::Keep) {
        result.contentType = reply->rawHeader("Content-Type");
        result.rawBody = body;
    }
    // Set only here, so every earlier return counts as a failure.
    result.ok = true;
    return result;
}
