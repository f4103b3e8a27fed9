// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/answer_reader.h"

#include "network/outgoing_request.h"
#include "network/service_trust.h"

#include <QNetworkReply>
#include <QUrl>

namespace {

// The network layer reads no further ahead than this for us, so that a fast server
// can't fill memory with data queued for a reply that is about to be given up.
constexpr qint64 kReadAhead = qint64(1) * 1024 * 1024;

QString durationText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}

} // namespace

AnswerReader::AnswerReader(QNetworkReply *reply, const RequestLimits &limits, bool keepBody)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
    , m_keepBody(keepBody)
{
    reply->setReadBufferSize(kReadAhead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &AnswerReader::checkDeclaredLength);
    connect(reply, &QNetworkReply::readyRead, this, &AnswerReader::readAvailable);
    connect(reply, &QNetworkReply::finished, &m_deadline, &QTimer::stop);
    // Only heard, never let by: the handshake fails after this and the reply with it.
    connect(reply, &QNetworkReply::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_certificateErrors = errors; });
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] { giveUp(Failure::TooSlow); });
    m_deadline.start(m_limits.deadline);
}

QByteArray AnswerReader::takeBody()
{
    readAvailable();
    return std::exchange(m_body, {});
}

bool AnswerReader::certificateRefused() const
{
    return !m_certificateErrors.isEmpty() && m_reply->error() == QNetworkReply::SslHandshakeFailedError;
}

QString AnswerReader::failureText() const
{
    switch (m_failure) {
    case Failure::TooLarge:
        return QStringLiteral("the answer is larger than %1").arg(sizeText(m_limits.maxAnswerBytes));
    case Failure::TooSlow:
        return QStringLiteral("timed out: no whole answer within %1").arg(durationText(m_limits.deadline));
    case Failure::None: break;
    }
    if (certificateRefused())
        return ServiceTrust::refusal(m_reply->url().host(), m_certificateErrors);
    return OutgoingRequest::failureText(m_reply, m_limits.transferTimeout);
}

QString AnswerReader::sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = qint64(1) * 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

void AnswerReader::readAvailable()
{
    if (m_failure != Failure::None)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > m_limits.maxAnswerBytes) {
        giveUp(Failure::TooLarge);
        return;
    }
    if (m_keepBody)
        m_body += chunk;
}

void AnswerReader::checkDeclaredLength()
{
    // No need to wait for bytes that are announced already.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxAnswerBytes)
        giveUp(Failure::TooLarge);
}

void AnswerReader::giveUp(Failure failure)
{
    if (m_failure != Failure::None || m_reply->isFinished())
        return;
    // Set before the abort: the reply finishes inside it, and its owner asks why.
    m_failure = failure;
    m_body.clear();
    m_deadline.stop();
    m_reply->abort();
}
