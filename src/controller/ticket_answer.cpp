#include "controller/ticket_answer.h"

#include "model/json_type_error.h"
#include "network/answer_decoder.h"

#include <QJsonObject>

TicketAnswer TicketAnswer::read(const QByteArray &contentType, const QByteArray &body)
{
    TicketAnswer answer;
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
