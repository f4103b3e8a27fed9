// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the ticket-answer reader, as the body of an HTTP answer.
//
// The first input byte picks the answer's Content-Type from kContentTypes (modulo its
// size); the rest is the body. Non-JSON types are there because the decoder must hand
// those over as text untouched.
//
// Besides the sanitizers' checks it asserts what the ticket lists rely on:
//  - a body that is not declared JSON, or is empty, comes back as its UTF-8 text;
//  - a failed decode says why, and only JSON bodies can fail;
//  - wrapping the body to accept bare values lets no more through than one JSON
//    document would (no "{}],[{}" smuggling a second value);
//  - KotModel::fromJson either reads the object or throws JsonTypeError (anything
//    else escapes and is a finding), and a model that was read writes JSON that
//    parses to the object it claims, reads again without error, to as many tickets
//    and the same text;
//  - whatever the quick reader (KotModelReader) reads, the general road reads too,
//    to the same records.
#include "model/json_type_error.h"
#include "model/kot_model.h"
#include "model/kot_model_reader.h"
#include "network/answer_decoder.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

const char *const kContentTypes[] = {
    "application/json; charset=utf-8", // what the back office sends
    "application/json",
    "text/json",
    "application/problem+json",
    " Application/JSON ;charset=UTF-8",
    "text/plain; charset=utf-8",
    "text/html",
    "",
};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The records the general road reads from a decoded object, or nothing when it refuses.
std::optional<KotModel> generalRoad(const QJsonObject &object)
{
    try {
        return KotModel::fromJson(object);
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}

void checkQuickReader(const QByteArray &body, const QJsonValue &value)
{
    const std::optional<KotModel> quick = KotModelReader::read(body);
    if (!quick)
        return;
    require(value.isObject());
    const std::optional<KotModel> general = generalRoad(value.toObject());
    require(general.has_value());
    require(quick->toJson().toJson() == general->toJson().toJson());
}

void checkModel(const QJsonObject &object)
{
    KotModel model;
    try {
        model = KotModel::fromJson(object);
    } catch (const JsonTypeError &) {
        return; // a wrong type is a normal refusal
    }
    const OrderedJsonObject written = model.toJson();
    const QByteArray text = written.toJson();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    require(error.error == QJsonParseError::NoError && document.isObject());
    require(document.object() == written.toJsonObject());

    KotModel again;
    try {
        again = KotModel::fromJson(document.object());
    } catch (const JsonTypeError &) {
        require(false); // what the model wrote, it must read
    }
    require(again.ticketCount() == model.ticketCount());
    require((again.tickets() == nullptr) == (model.tickets() == nullptr));
    require(again.toJson().toJson() == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray contentType(kContentTypes[data[0] % std::size(kContentTypes)]);
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QJsonValue value;
    QString error;
    const bool ok = AnswerDecoder::decode(contentType, body, value, error);
    const bool json = AnswerDecoder::declaresJson(contentType) && !body.isEmpty();
    // The quick reader takes valid UTF-8 only; what it reads must decode the same way.
    if (json && body.isValidUtf8()) {
        if (!ok)
            require(!KotModelReader::read(body).has_value());
        else
            checkQuickReader(body, value);
    }
    if (!ok) {
        require(json && !error.isEmpty());
        return 0;
    }
    if (!json) {
        require(value.isString() && value.toString() == QString::fromUtf8(body));
        return 0;
    }
    require(!value.isUndefined());

    if (value.isObject() || value.isArray()) {
        // The same text read as one document must give the same value.
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(body).toUtf8(), &parseError);
        require(parseError.error == QJsonParseError::NoError);
        require(value.isObject() ? document.object() == value.toObject() : document.array() == value.toArray());
    }
    if (value.isObject())
        checkModel(value.toObject());
    return 0;
}
