#include "network/answer_decoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

bool AnswerDecoder::declaresJson(const QByteArray &contentType)
{
    const QByteArray mediaType = contentType.split(';').value(0).trimmed().toLower();
    return mediaType == "application/json" || mediaType == "text/json" || mediaType.endsWith("+json");
}

bool AnswerDecoder::decode(const QByteArray &contentType, const QByteArray &body, QJsonValue &value, QString &error)
{
    const QString text = QString::fromUtf8(body);
    if (!declaresJson(contentType) || body.isEmpty()) {
        value = text;
        return true;
    }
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
