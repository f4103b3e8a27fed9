// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_codec.h"

#include "offline_store/byte_reader.h"
#include "offline_store/outbox_record_adapter.h"
#include "offline_store/save_login_data_adapter.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// Records nest only inside ignored fields; a handful of levels is already more
// than any writer produces.
constexpr int kMaximumDepth = 16;

// Little-endian whatever the host's byte order, so a file does not depend on the machine that
// wrote it: 258 is stored as 02 01 00 00.
void appendUInt32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

quint32 FrameCodec::checksum(QByteArrayView bytes)
{
    // zlib's crc32 is the IEEE 802.3 CRC-32 (reflected 0xEDB88320, initial and final
    // inversion). It takes an unsigned int length, so feed it in pieces.
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 done = 0;
    // A 3 GiB input goes through in three pieces, each continuing from the CRC so far. Empty input
    // skips the loop and yields 0.
    while (done < bytes.size()) {
        const qint64 piece = qMin<qint64>(bytes.size() - done, 1 << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.data() + done), uInt(piece));
        done += piece;
    }
    return quint32(crc);
}

// Integer key 5 becomes the five bytes 00 05 00 00 00, and text key "ab" becomes 01 02 61 62;
// decode() tells the two apart by the first byte.
void FrameCodec::writeKey(QByteArray &out, const StoreKey &key)
{
    if (key.isInteger()) {
        out.append(char(integerKeyKind));
        appendUInt32(out, key.toInteger());
        return;
    }
    // Text keys only come from files, where one length byte limits them to 255 bytes.
    const QByteArray text = key.toText().toUtf8().left(255);
    out.append(char(textKeyKind));
    out.append(char(quint8(text.size())));
    out.append(text);
}

void FrameCodec::writeValue(QByteArray &out, const FrameValue &value)
{
    if (std::holds_alternative<std::monostate>(value)) {
        // Nothing stored still takes a type byte; without it the frame would end after its key and
        // decode as a deletion.
        out.append(char(nullType));
    } else if (const QString *text = std::get_if<QString>(&value)) {
        const QByteArray bytes = text->toUtf8();
        out.append(char(textType));
        appendUInt32(out, quint32(bytes.size()));
        out.append(bytes);
    } else if (const AccountFields *account = std::get_if<AccountFields>(&value)) {
        SaveLoginDataAdapter::write(out, *account);
    } else if (const OutboxRecord *record = std::get_if<OutboxRecord>(&value)) {
        OutboxRecordAdapter::write(out, *record);
    } else {
        out.append(std::get<UnreadValue>(value).bytes);
    }
}

// The length goes in first because the checksum covers it. It counts the four CRC bytes still to
// come: a deletion of integer key 5 arrives here as 4 + 5 bytes, so 13 is stored, and the CRC
// brings the frame to 13.
QByteArray FrameCodec::seal(QByteArray frame)
{
    // frame holds four placeholder bytes for the length, then key and value.
    qToLittleEndian(quint32(frame.size() + 4), frame.data());
    appendUInt32(frame, checksum(frame));
    return frame;
}

QByteArray FrameCodec::encodeValue(const StoreKey &key, const FrameValue &value)
{
    QByteArray frame(4, '\0');
    writeKey(frame, key);
    writeValue(frame, value);
    return seal(frame);
}

QByteArray FrameCodec::encodeDeletion(const StoreKey &key)
{
    QByteArray frame(4, '\0');
    writeKey(frame, key);
    return seal(frame);
}

// On failure the returned value looks the same as nothing stored, so a caller must ask reader.ok()
// before using it.
FrameValue FrameCodec::readValue(ByteReader &reader, int depth, quint8 recordType)
{
    const quint8 type = reader.uint8();
    if (!reader.ok())
        return {};
    if (type == nullType)
        return std::monostate();
    if (type == textType)
        return reader.utf8(reader.uint32());
    const bool account = type == SaveLoginDataAdapter::storedTypeByte;
    // A known record type is still refused when it is not the one asked for: type 32 fails when
    // recordType is 33. A recordType without an adapter here fails too.
    if (type != recordType || !(account || type == OutboxRecordAdapter::storedTypeByte)) {
        reader.fail(QStringLiteral("value type %1, which this program cannot read").arg(type));
        return {};
    }
    // decode() starts at depth 0 and each record adds one, so depths 0 to 15 are read and 16
    // fails, which bounds the recursion.
    if (depth >= kMaximumDepth) {
        reader.fail(QStringLiteral("records nest more than %1 levels deep").arg(kMaximumDepth));
        return {};
    }
    if (account)
        return SaveLoginDataAdapter::read(reader, depth + 1);
    return OutboxRecordAdapter::read(reader, depth + 1);
}

FrameCodec::Decoded FrameCodec::decode(QByteArrayView bytes, const Reading &reading)
{
    Decoded decoded;
    auto damaged = [&decoded](const QString &problem) {
        decoded.status = Decoded::Status::Damaged;
        decoded.problem = problem;
        return decoded;
    };
    if (bytes.size() < 4)
        return damaged(QStringLiteral("%1 bytes are too few for a frame").arg(bytes.size()));
    // Widened to 64 bits, so a stored length of 2^31 or more stays positive in the comparisons
    // below. Both must pass before length is used as an offset into bytes.
    const qint64 length = qFromLittleEndian<quint32>(bytes.data());
    if (length < minimumLength)
        return damaged(QStringLiteral("frame length %1 is below %2").arg(length).arg(minimumLength));
    if (length > bytes.size())
        return damaged(QStringLiteral("a frame of %1 bytes runs past the end of the file (%2 bytes left)")
                           .arg(length)
                           .arg(bytes.size()));
    const quint32 stored = qFromLittleEndian<quint32>(bytes.data() + length - 4);
    if (checksum(bytes.first(length - 4)) != stored)
        return damaged(QStringLiteral("checksum mismatch"));

    decoded.frame.length = length;
    ByteReader reader(bytes.sliced(4, length - 8));
    const quint8 kind = reader.uint8();
    if (kind == integerKeyKind) {
        decoded.frame.key = StoreKey::integer(reader.uint32());
    } else if (kind == textKeyKind) {
        const quint8 size = reader.uint8();
        decoded.frame.key = StoreKey::text(reader.utf8(size));
    } else if (reader.ok()) {
        reader.fail(QStringLiteral("key kind %1 has no meaning").arg(kind));
    }
    if (reader.ok() && reader.remaining() > 0) {
        const qint64 valueStart = reader.offset();
        decoded.frame.value = readValue(reader, 0, reading.recordType);
        if (!reader.ok() && reading.keepUnreadValues) {
            // Reader offsets start after the length field, hence the added 4. With an integer key
            // valueStart is 5, so in a 30-byte frame the value is the 17 bytes from offset 9 up to
            // the CRC.
            const QByteArrayView value = bytes.sliced(4 + valueStart, length - 8 - valueStart);
            decoded.frame.value = UnreadValue{value.toByteArray(), reader.problem()};
            // Leaves with the status still Complete, ahead of the check below that would turn the
            // reader's problem into Unreadable.
            return decoded;
        }
    }
    if (!reader.ok()) {
        decoded.status = Decoded::Status::Unreadable;
        decoded.problem = reader.problem();
    }
    return decoded;
}
