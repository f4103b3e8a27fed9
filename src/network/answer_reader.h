// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/request_limits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>

class QNetworkReply;

// Reads a reply's answer as it arrives and holds the request to its limits: an
// answer that says it will be larger than the cap, or grows past it, and a request
// that is not over by its deadline are aborted at once, however the server goes on.
// The reply finishes then with its error set, and failure() says why. Lives as the
// reply's child; make it right after sending, before the event loop turns.
class AnswerReader : public QObject
{
    Q_OBJECT

public:
    enum class Failure { None, TooLarge, TooSlow };

    // `keepBody` false: the bytes are counted and dropped as they come.
    AnswerReader(QNetworkReply *reply, const RequestLimits &limits, bool keepBody);

    Failure failure() const { return m_failure; }
    // The server's certificate did not verify, so the request was never sent.
    bool certificateRefused() const;
    // The body as received, once the reply has finished.
    QByteArray takeBody();
    // Why the reply failed, for a reply whose error is set: the limit it broke, the
    // refused certificate's host and reasons, or the network layer's reason (a time-out
    // in words).
    QString failureText() const;

    // "64 MiB", "1000 bytes": the cap as error texts name it.
    static QString sizeText(qint64 bytes);

private:
    void readAvailable();
    void checkDeclaredLength();
    void giveUp(Failure failure);

    QNetworkReply *m_reply;
    RequestLimits m_limits;
    bool m_keepBody;
    QByteArray m_body;
    qint64 m_received = 0;
    Failure m_failure = Failure::None;
    QList<QSslError> m_certificateErrors;
    QTimer m_deadline;
};
