// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the frame reader, as a data file would hold them.
//
// The first input byte picks the shape:
//  - even: the rest is the file as it is. Most such inputs stop at a checksum, which
//    exercises the damage paths.
//  - odd: the rest is a run of frame bodies (one length byte, then that many bytes of
//    key and value), each sealed with a correct length and checksum, so the contents
//    get past the checksum and reach the key and value readers.
//
// Besides the sanitizers' checks it asserts what the store relies on: the readable
// part never runs past the input, a damaged tail is reported exactly when input is
// left over, and whatever was read is written back in a form that reads the same;
// a replay that reads on past damage takes every frame a stopping one takes, and
// steps over nothing but damage.
#include "offline_store/frame_codec.h"
#include "offline_store/frame_replay.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>
#include <zlib.h>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray sealedFrames(const uint8_t *data, size_t size)
{
    QByteArray file;
    size_t at = 0;
    while (at < size) {
        const size_t length = qMin<size_t>(data[at], size - at - 1);
        ++at;
        QByteArray frame(4, '\0');
        qToLittleEndian(quint32(length + 8), frame.data());
        frame.append(reinterpret_cast<const char *>(data + at), qsizetype(length));
        const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()));
        char checksum[4];
        qToLittleEndian(quint32(crc), checksum);
        frame.append(checksum, 4);
        file += frame;
        at += length;
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file = (data[0] & 1) ? sealedFrames(data + 1, size - 1)
                                          : QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const FrameReplay::Result result = FrameReplay::replay(file);
    if (!result.error.isEmpty())
        return 0;
    require(result.goodLength <= file.size());
    require(result.damage.isEmpty() == (result.goodLength == file.size()));
    require(result.entries.size() <= result.frameCount);

    const FrameReplay::Result readOn =
        FrameReplay::replay(file, FrameCodec::loginReading(), FrameReplay::AtDamage::ReadOn);
    if (result.damage.isEmpty()) {
        require(readOn.skipped.isEmpty() && readOn.damage.isEmpty());
        require(readOn.frameCount == result.frameCount && readOn.goodLength == result.goodLength);
    } else if (readOn.error.isEmpty()) {
        require(readOn.frameCount >= result.frameCount);
        require(readOn.damage.isEmpty() == (readOn.goodLength == file.size()));
        // The first stretch stepped over starts where the stopping replay stopped;
        // the stretches lie apart, in order, before the end of the last frame taken.
        qint64 end = result.goodLength;
        for (const FrameReplay::Skipped &gap : readOn.skipped) {
            require(gap.position >= end && gap.length > 0);
            require(gap.position > end || end == result.goodLength);
            end = gap.position + gap.length;
        }
        require(readOn.skipped.isEmpty() || readOn.skipped.first().position == result.goodLength);
        require(end <= readOn.goodLength);
    }

    // What was read, written back one frame per key, reads the same and nothing else.
    QByteArray rewritten;
    for (auto it = result.entries.cbegin(); it != result.entries.cend(); ++it) {
        require(it->position + it->length <= result.goodLength);
        rewritten += FrameCodec::encodeValue(it.key(), it->value);
    }
    const FrameReplay::Result again = FrameReplay::replay(rewritten);
    require(again.error.isEmpty() && again.damage.isEmpty());
    require(again.deletedEntries == 0);
    require(again.entries.keys() == result.entries.keys());
    for (auto it = again.entries.cbegin(); it != again.entries.cend(); ++it)
        require(it->value == result.entries.value(it.key()).value);
    return 0;
}
