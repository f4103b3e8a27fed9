// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_replay.h"

#include "offline_store/frame_codec.h"

FrameReplay::Result FrameReplay::replay(QByteArrayView data, const FrameCodec::Reading &reading)
{
    Result result;
    qint64 offset = 0;
    while (offset < data.size()) {
        const FrameCodec::Decoded decoded = FrameCodec::decode(data.sliced(offset), reading);
        if (decoded.status == FrameCodec::Decoded::Status::Damaged) {
            result.damage = decoded.problem;
            break;
        }
        if (decoded.status == FrameCodec::Decoded::Status::Unreadable) {
            result.error = QStringLiteral("the frame at offset %1 can't be read: %2").arg(offset).arg(decoded.problem);
            break;
        }
        const Frame &frame = decoded.frame;
        if (frame.key.isInteger())
            result.highestIntegerKey = qMax<qint64>(result.highestIntegerKey, frame.key.toInteger());
        const bool wasLive = result.entries.contains(frame.key);
        if (frame.isDeletion()) {
            result.entries.remove(frame.key);
        } else {
            result.entries.insert(frame.key, Entry{*frame.value, offset, frame.length});
        }
        if (wasLive)
            ++result.deletedEntries;
        ++result.frameCount;
        offset += frame.length;
    }
    result.goodLength = offset;
    return result;
}
