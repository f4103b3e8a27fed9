// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>
#include <QString>

// The outcome of one request sent by ApiService.
struct ApiResult
{
    // True when an answer with a status of 200–299 arrived (and, where the answer is
    // decoded, it could be decoded).
    bool ok = false;
    // The HTTP status, 0 when no answer arrived (no connection, or the time-out).
    int status = 0;
    // The decoded answer: the JSON value when the answer declares JSON, otherwise its
    // text as a JSON string. Undefined for requests whose answer nobody reads.
    QJsonValue body;
    // Why the request failed; empty on success. Never holds a password.
    QString error;
    // The server's certificate did not verify (see ServiceTrust): nothing was sent.
    bool certificateRefused = false;
    // For requests whose answer is handed over undecoded: the body as received and
    // its declared type.
    QByteArray rawBody;
    QByteArray contentType;

    // The server was reached and answered, whatever it answered.
    bool answered() const { return status != 0; }
};
