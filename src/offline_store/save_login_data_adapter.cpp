// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/save_login_data_adapter.h"

#include "offline_store/byte_reader.h"
#include "offline_store/frame_codec.h"

namespace {
// Converts an account to and from its numbered text fields. write() emits the type byte and both
// fields, while read() expects that its caller has already consumed the type byte.
constexpr quint8 kEmailField = 0;
constexpr quint8 kPasswordField = 1;
} // namespace

AccountFields SaveLoginDataAdapter::read(ByteReader &reader, int depth)
{
    AccountFields fields;
    const quint8 count = reader.uint8();
    for (int i = 0; i < count && reader.ok(); ++i) {
        const quint8 number = reader.uint8();
        const FrameValue value = FrameCodec::readValue(reader, depth, storedTypeByte);
        // The value of an unknown field has been read by now, so the reader already stands at the
        // next field number.
        if (!reader.ok() || (number != kEmailField && number != kPasswordField))
            continue;
        if (std::holds_alternative<AccountFields>(value)) {
            // Once the reader has failed, the loop condition ends the reading.
            reader.fail(QStringLiteral("field %1 of an account holds a record, not text").arg(number));
            continue;
        }
        // A value that is not text leaves the field empty, and when a number repeats, the last
        // value wins.
        const QString *text = std::get_if<QString>(&value);
        (number == kEmailField ? fields.email : fields.password) = text ? *text : QString();
    }
    return fields;
}

void SaveLoginDataAdapter::write(QByteArray &out, const AccountFields &fields)
{
    out.append(char(storedTypeByte));
    out.append(char(2));
    out.append(char(kEmailField));
    FrameCodec::writeValue(out, fields.email);
    out.append(char(kPasswordField));
    FrameCodec::writeValue(out, fields.password);
}
