// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/account_fields.h"

#include <QByteArray>
#include <QtGlobal>

class ByteReader;

// The serializer of a remembered account, registered under type id 0; its values are
// stored with the type byte 32 + 0. Layout: one byte with the field count, then per
// field its number and its value (type byte and payload). Field 0 is the e-mail,
// field 1 the password; other field numbers are read and ignored, a missing field
// stays empty. All adapters are alike, so they compare equal and hash alike.
class SaveLoginDataAdapter
{
public:
    static constexpr quint8 typeId = 0;
    static constexpr quint8 storedTypeByte = 32 + typeId;

    // Reads the fields that follow the type byte. `depth` limits how far values may
    // nest inside ignored fields, so a crafted file can't exhaust the stack.
    static AccountFields read(ByteReader &reader, int depth);

    // Appends the type byte and both fields exactly as given.
    static void write(QByteArray &out, const AccountFields &fields);

    friend bool operator==(const SaveLoginDataAdapter &, const SaveLoginDataAdapter &) { return true; }
    friend size_t qHash(const SaveLoginDataAdapter &, size_t = 0) { return typeId; }
};
