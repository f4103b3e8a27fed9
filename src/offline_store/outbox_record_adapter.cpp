// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/outbox_record_adapter.h"

#include "offline_store/byte_reader.h"
#include "offline_store/frame_codec.h"

#include <array>
#include <limits>

namespace {

// Field numbers, as they stand in the file: never renumber, only add.
constexpr std::array<QString OutboxRecord::*, 11> kTextFields{
    &OutboxRecord::kind,  &OutboxRecord::method,  &OutboxRecord::url,       &OutboxRecord::body,
    &OutboxRecord::kotId, &OutboxRecord::orderId, &OutboxRecord::itemId,    &OutboxRecord::shopId,
    &OutboxRecord::word,  &OutboxRecord::label,   &OutboxRecord::lastError,
};
constexpr quint8 kMadeAtField = 11;
constexpr quint8 kAttemptsField = 12;
constexpr quint8 kHoldUntilField = 13;
// Written as the count byte and used by read() as the bound for known numbers: text fields 0 to 10
// plus the numbers 11 to 13 make 14. Adding a field means raising it, or read() would skip the new
// one.
constexpr quint8 kFieldCount = 14;

} // namespace

OutboxRecord OutboxRecordAdapter::read(ByteReader &reader, int depth)
{
    OutboxRecord record;
    const quint8 count = reader.uint8();
    for (int i = 0; i < count && reader.ok(); ++i) {
        const quint8 number = reader.uint8();
        // The value is read before its number is judged, since an unknown field's bytes must be
        // consumed to reach the next field number.
        const FrameValue value = FrameCodec::readValue(reader, depth, storedTypeByte);
        if (!reader.ok() || number >= kFieldCount)
            continue;
        if (std::holds_alternative<OutboxRecord>(value)) {
            reader.fail(QStringLiteral("field %1 of an outbox record holds a record, not text").arg(number));
            continue;
        }
        // Any other value that isn't text counts as empty, so it clears a text field and gives a
        // number field 0.
        const QString *text = std::get_if<QString>(&value);
        const QString field = text ? *text : QString();
        if (number < kTextFields.size()) {
            record.*kTextFields[number] = field;
            continue;
        }
        // Empty text stands for 0, while text such as "12a" fails the reader.
        bool isNumber = field.isEmpty();
        const qint64 parsed = isNumber ? 0 : field.toLongLong(&isNumber);
        if (!isNumber) {
            reader.fail(QStringLiteral("field %1 of an outbox record is not a number").arg(number));
            continue;
        }
        // Only numbers 11 to 13 get here. Attempts are clamped before narrowing to int: "-3" gives
        // 0 and "3000000000" gives 2147483647.
        if (number == kMadeAtField)
            record.madeAtMs = parsed;
        else if (number == kAttemptsField)
            record.attempts = int(qBound(qint64(0), parsed, qint64(std::numeric_limits<int>::max())));
        else
            record.holdUntilMs = parsed;
    }
    return record;
}

void OutboxRecordAdapter::write(QByteArray &out, const OutboxRecord &record)
{
    // read() starts after this type byte, so its caller must have consumed it already.
    out.append(char(storedTypeByte));
    out.append(char(kFieldCount));
    for (quint8 number = 0; number < kTextFields.size(); ++number) {
        out.append(char(number));
        FrameCodec::writeValue(out, record.*kTextFields[number]);
    }
    const std::array<std::pair<quint8, qint64>, 3> numbers{
        {{kMadeAtField, record.madeAtMs}, {kAttemptsField, record.attempts}, {kHoldUntilField, record.holdUntilMs}}};
    for (const auto &[number, value] : numbers) {
        out.append(char(number));
        FrameCodec::writeValue(out, QString::number(value));
    }
}
