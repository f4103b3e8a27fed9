// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/byte_reader.h"

#include <QStringDecoder>
#include <QtEndian>

// Walks a borrowed byte view from front to back and turns it into integers, byte runs and text.
// Each read first asks take() whether its bytes are there, so a refused read leaves the offset
// where it was. The first problem stays in m_problem, and from then on take() refuses every
// request, even one for zero bytes. The view is not copied: the bytes behind it must outlive the
// reader and the runs that bytes() returns.
ByteReader::ByteReader(QByteArrayView bytes)
    : m_bytes(bytes)
{
}

void ByteReader::fail(const QString &problem)
{
    if (m_problem.isEmpty())
        m_problem = problem;
}

bool ByteReader::take(qint64 count)
{
    if (!ok())
        return false;
    // With 10 bytes and the offset at 8, a request for 4 fails because only 2 are left.
    if (count < 0 || count > remaining()) {
        fail(QStringLiteral("a field needs %1 bytes at offset %2, but only %3 are left")
                 .arg(count)
                 .arg(m_offset)
                 .arg(remaining()));
        return false;
    }
    return true;
}

quint8 ByteReader::uint8()
{
    if (!take(1))
        return 0;
    return quint8(m_bytes[m_offset++]);
}

quint32 ByteReader::uint32()
{
    if (!take(4))
        return 0;
    const quint32 value = qFromLittleEndian<quint32>(m_bytes.data() + m_offset);
    m_offset += 4;
    return value;
}

QByteArrayView ByteReader::bytes(qint64 count)
{
    if (!take(count))
        return {};
    const QByteArrayView run = m_bytes.sliced(m_offset, count);
    m_offset += count;
    return run;
}

QString ByteReader::utf8(qint64 count)
{
    const qint64 start = m_offset;
    const QByteArrayView run = bytes(count);
    if (!ok())
        return {};
    // A leading U+FEFF is part of the text, not a byte-order mark.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(run);
    if (decoder.hasError()) {
        fail(QStringLiteral("malformed UTF-8 in the %1 bytes at offset %2").arg(count).arg(start));
        return {};
    }
    return text;
}
