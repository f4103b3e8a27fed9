// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/outbox_record.h"

#include <QByteArray>
#include <QtGlobal>

class ByteReader;

// The serializer of an outbox record, registered under type id 1; its values are
// stored with the type byte 32 + 1. The layout is the one every record of the store
// has: one byte with the field count, then per field its number and its value (type
// byte and payload). Every field is text; the numbers (time of the action, attempts,
// hold) are written as decimal text. Field numbers this program doesn't know are
// read and ignored, and a missing field stays empty, so later versions can add fields.
class OutboxRecordAdapter
{
public:
    static constexpr quint8 typeId = 1;
    static constexpr quint8 storedTypeByte = 32 + typeId;

    // Reads the fields that follow the type byte. A number field that is not a
    // number fails the reader.
    static OutboxRecord read(ByteReader &reader, int depth);

    // Appends the type byte and every field.
    static void write(QByteArray &out, const OutboxRecord &record);
};
