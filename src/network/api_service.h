// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/api_result.h"
#include "network/open_replies.h"
#include "network/request_limits.h"
#include "network/success_feed.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class AnswerReader;
class QNetworkAccessManager;
class QNetworkReply;

// Sends the back office's and the notification service's requests.
//
// Every request behaves as if sent on a fresh client: it goes through the thread's
// shared network access manager (see NetworkAccess), whose cookie jar keeps nothing,
// with no answer cache and no reuse of credentials; only the connection may be one
// an earlier request opened. There are no retries, and redirects are not followed: any
// status outside 200–299 is a failure. Every request has the limits the service was
// made with (see RequestLimits): one that moves no data for the transfer time-out, or
// is not over by its deadline, fails like one that could not connect, with status 0
// and an error that says so; an answer larger than the cap fails with its status and
// an error that names the cap, and is given up as soon as it passes the cap. A server
// whose certificate does not verify (see ServiceTrust) gets nothing sent to it: the
// request fails with status 0, certificateRefused set and an error naming the host and
// why, like any other failure, and is not tried again here.
//
// URLs are sent exactly as given (see BackOfficeUrls): the text is taken with
// QUrl::fromEncoded in strict mode and not normalised on the way out.
//
// Every call returns at once; `done` runs later on this thread with the outcome.
// Deleting the service aborts its requests and their completions never run. Every
// success is reported to the success feed it was made with.
class ApiService : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const ApiResult &result)>;

    // Sends through `network` and tells `successes`; both must outlive the service.
    ApiService(QNetworkAccessManager &network, SuccessFeed &successes, const RequestLimits &limits = {},
               QObject *parent = nullptr);

    const RequestLimits &limits() const { return m_limits; }
    // The transfer time-out of every request sent from here.
    std::chrono::milliseconds transferTimeout() const { return m_limits.transferTimeout; }

    // GET `url`; the result holds the decoded answer.
    void getData(const QString &url, Completion done);
    // GET `url`; the result holds the answer's bytes and type, undecoded, so that a
    // long answer can be read away from this thread.
    void getRaw(const QString &url, Completion done);
    // POST `body` (as JSON) to `url`; completes once the answer has arrived. The answer
    // itself is not read.
    void postData(const QJsonObject &body, const QString &url, Completion done);
    // Sends a change as it was recorded: `method` ("GET" or "POST") to `url`, with
    // `body` as JSON when it is not empty, to `service`. The answer is not read: its
    // status is all that counts.
    void sendChange(SuccessFeed::Service service, const QString &method, const QString &url, const QByteArray &body,
                    Completion done);
    // The body of an order notification: {"shopId", "orderId"}, in that order.
    static QByteArray notificationBody(const QString &orderId, const QString &shopId);
    // GET the login address `url` (see BackOfficeUrls::login). The password travels in
    // its query because the back office wants it there; it is kept out of every error
    // text.
    void loginUser(const QString &url, const QString &password, Completion done);

private:
    enum class AnswerUse { Decode, Keep, Ignore };

    // A query value that must never appear in an error text.
    struct Secret
    {
        QString queryKey;
        QString value;
    };
    static QString redact(QString text, const Secret &secret);

    void send(SuccessFeed::Service service, const QString &method, const QString &url, const QByteArray &body,
              AnswerUse use, const Secret &secret, Completion done);
    static ApiResult finish(QNetworkReply *reply, AnswerReader &reader, AnswerUse use);

    QNetworkAccessManager &m_network;
    SuccessFeed &m_successes;
    RequestLimits m_limits;
    // Last, so that it goes first: its replies are cut off while the rest still stands.
    OpenReplies m_replies{this};
};
