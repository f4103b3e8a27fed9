// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// Turns an answer body into a JSON value. A body whose content type is
// "application/json", "text/json" or ends in "+json" (parameters and case aside)
// and that is not empty is parsed as JSON after decoding it as UTF-8 (malformed
// bytes replaced); any other body is handed over as its UTF-8 text.
class AnswerDecoder
{
public:
    static bool declaresJson(const QByteArray &contentType);

    // Throws nothing: returns false and sets `error` when a JSON answer does not parse.
    static bool decode(const QByteArray &contentType, const QByteArray &body, QJsonValue &value, QString &error);
};
