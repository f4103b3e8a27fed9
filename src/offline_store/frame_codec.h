// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/frame.h"
#include "offline_store/save_login_data_adapter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class ByteReader;

// Encodes and decodes the frames of the data file. All integers are little-endian.
//
//   length L (4, the whole frame) | key | value (absent in a deletion) | CRC-32 of bytes 0..L-5 (4)
//
// Key: byte 0 + unsigned 32-bit integer, or byte 1 + one length byte + UTF-8 text.
// Value: type byte + payload; 0 nothing, 4 text (byte count (4) + UTF-8), 32 an
// account, 33 an outbox record. Each store holds one kind of record.
class FrameCodec
{
public:
    static constexpr quint8 integerKeyKind = 0;
    static constexpr quint8 textKeyKind = 1;
    static constexpr quint8 nullType = 0;
    static constexpr quint8 textType = 4;
    static constexpr qint64 minimumLength = 8;

    static QByteArray encodeValue(const StoreKey &key, const FrameValue &value);
    static QByteArray encodeDeletion(const StoreKey &key);

    struct Decoded
    {
        enum class Status {
            Complete,
            // The frame can't be taken at all (too short, bad length, bad checksum):
            // a torn or damaged tail that opening cuts off.
            Damaged,
            // The checksum matches but the contents make no sense to this program:
            // opening fails rather than guess.
            Unreadable,
        };
        Status status = Status::Complete;
        Frame frame;
        QString problem;
    };

    // How a store reads the values of its frames.
    struct Reading
    {
        // Besides nothing and text, the one record type the store holds; any other
        // type can't be read.
        quint8 recordType = SaveLoginDataAdapter::storedTypeByte;
        // A value that can't be read is kept as an UnreadValue, and the frame counts
        // like any other, instead of making the frame unreadable. Problems with the
        // key still do.
        bool keepUnreadValues = false;
    };

    // The remembered-login store: accounts, and nothing it can't read.
    static Reading loginReading() { return {}; }

    // Decodes the frame at the start of `bytes`, which run to the end of the file.
    static Decoded decode(QByteArrayView bytes, const Reading &reading = loginReading());

    // One value: type byte and payload. `depth` counts enclosing records;
    // `recordType` is the one record type that can be read.
    static FrameValue readValue(ByteReader &reader, int depth, quint8 recordType);
    static void writeValue(QByteArray &out, const FrameValue &value);

    // The IEEE 802.3 CRC-32 (zlib's) of `bytes`, of any length.
    static quint32 checksum(QByteArrayView bytes);

private:
    static QByteArray seal(QByteArray body);
    static void writeKey(QByteArray &out, const StoreKey &key);
};
