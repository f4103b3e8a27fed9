// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_answer.h"

#include "model/json_type_error.h"
#include "model/kot_model_reader.h"
#include "network/answer_decoder.h"

#include <QJsonObject>

namespace {

// Both roads: the quick reader where it is sure, else the JSON document and the
// records' own reading, which reads or refuses with its own words. With `each`, the
// tickets are handed over instead of kept.
TicketAnswer readAnswer(const QByteArray &contentType, const QByteArray &body,
                        const std::function<void(OrderList &&ticket)> &each, const std::function<void()> &restart)
{
    TicketAnswer answer;
    answer.bodyHash = qHash(body);
    answer.contentType = contentType;
    answer.body = body;
    if (AnswerDecoder::declaresJson(contentType) && !body.isEmpty() && body.isValidUtf8()) {
        std::optional<KotModel> model = each ? KotModelReader::read(body, each) : KotModelReader::read(body);
        if (model) {
            answer.ok = true;
            answer.model = std::move(*model);
            return answer;
        }
        if (restart)
            restart();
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
    if (TicketList *tickets = answer.model.tickets(); tickets && each) {
        // The general road reads the whole list at once; what is handed over goes
        // ticket by ticket all the same.
        for (std::shared_ptr<OrderList> &ticket : *tickets) {
            each(std::move(*ticket));
            ticket.reset();
        }
        tickets->clear();
    }
    answer.ok = true;
    return answer;
}

} // namespace

TicketAnswer TicketAnswer::read(const QByteArray &contentType, const QByteArray &body)
{
    return readAnswer(contentType, body, {}, {});
}

TicketAnswer TicketAnswer::readEach(const QByteArray &contentType, const QByteArray &body,
                                    const std::function<void(OrderList &&ticket)> &each,
                                    const std::function<void()> &restart)
{
    return readAnswer(contentType, body, each, restart);
}
