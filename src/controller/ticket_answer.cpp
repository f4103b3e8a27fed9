// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_answer.h"

#include "model/json_type_error.h"
#include "model/kot_model_reader.h"
#include "network/answer_decoder.h"

#include <QJsonObject>

TicketAnswer TicketAnswer::read(const QByteArray &contentType, const QByteArray &body)
{
    TicketAnswer answer;
    answer.bodyHash = qHash(body);
    answer.contentType = contentType;
    answer.body = body;
    // The quick road reads the usual answer; anything it is not sure of goes the long way.
    if (AnswerDecoder::declaresJson(contentType) && !body.isEmpty() && body.isValidUtf8()) {
        if (std::optional<KotModel> model = KotModelReader::read(body)) {
            answer.ok = true;
            answer.model = std::move(*model);
            return answer;
        }
    }
    QJsonValue value;
    if (!AnswerDecoder::decode(contentType, body, value, answer.error))
        return answer;
    if (!value.isObject()) {
        answer.error = QStringLiteral("the answer is not a JSON object");
        return answer;
    }
    try {
        answer.model = KotModel::fromJson(value.toObject());
    } catch (const JsonTypeError &error) {
        answer.error = error.text();
        return answer;
    }
    answer.ok = true;
    return answer;
}
