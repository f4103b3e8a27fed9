// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/answer_decoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

bool AnswerDecoder::declaresJson(const QByteArray &contentType)
{
    const QByteArray mediaType = contentType.split(';').value(0).trimmed().toLower();
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

bool AnswerDecoder::decode(const QByteArray &contentType, const QByteArray &body, QJsonValue &value, QString &error)
{
    if (!declaresJson(contentType) || body.isEmpty()) {
        value = QString::fromUtf8(body);
        return true;
    }
    // Ticket lists are one object of up to megabytes: parse the bytes as they are,
    // without the round trip through UTF-16 and the wrapping below. Whatever this
    // refuses (malformed bytes, a bare value, trailing text) takes the general road,
    // which also words the error. Only valid UTF-8 goes direct: the parser reads bad
    // bytes (after an escape, say) otherwise than the general road's conversion, which
    // replaces them, and both roads must give the same value.
    qsizetype first = 0;
    while (first < body.size()
           && (body.at(first) == ' ' || body.at(first) == '\t' || body.at(first) == '\n' || body.at(first) == '\r'))
        ++first;
    if (first < body.size() && (body.at(first) == '{' || body.at(first) == '[') && body.isValidUtf8()) {
        QJsonParseError directError;
        const QJsonDocument direct = QJsonDocument::fromJson(body, &directError);
        if (directError.error == QJsonParseError::NoError) {
            value = direct.isObject() ? QJsonValue(direct.object()) : QJsonValue(direct.array());
            return true;
        }
    }
    const QString text = QString::fromUtf8(body);
    // QJsonDocument parses only arrays and objects; wrapping the body in an array
    // lets a bare value (a string, a number) through as well.
    QJsonParseError parseError;
    const QByteArray wrapped = '[' + text.toUtf8() + ']';
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1) {
        const QString reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                            : QStringLiteral("more than one value");
        error = QStringLiteral("the answer is not valid JSON (%1)").arg(reason);
        return false;
    }
    value = document.array().at(0);
    return true;
}
