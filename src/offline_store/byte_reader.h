// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Reads little-endian integers and byte runs from a bounded view. The first read
// past the end marks the reader failed; later reads return zeros, so a decoder can
// read a whole structure and check ok() once where the result matters.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes);

    quint8 uint8();
    quint32 uint32();
    QByteArrayView bytes(qint64 count);

    // Decodes count bytes as UTF-8; malformed UTF-8 fails the reader.
    QString utf8(qint64 count);

    bool ok() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    void fail(const QString &problem);
    qint64 offset() const { return m_offset; }
    qint64 remaining() const { return m_bytes.size() - m_offset; }

private:
    bool take(qint64 count);

    QByteArrayView m_bytes;
    qint64 m_offset = 0;
    QString m_problem;
};
