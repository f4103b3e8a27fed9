// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_replay.h"

#include "offline_store/frame_codec.h"

namespace {

// The first offset after `damaged` where a whole frame starts, or -1. The earliest one
// is taken, so that no good frame is stepped over. A frame's fifth byte is its key
// kind: other bytes are passed over without working out a checksum, which keeps a
// long run of garbage cheap to cross.
qint64 nextWholeFrame(QByteArrayView data, qint64 damaged, const FrameCodec::Reading &reading)
{
    for (qint64 offset = damaged + 1; offset + FrameCodec::minimumLength <= data.size(); ++offset) {
        const quint8 keyKind = quint8(data[offset + 4]);
        if (keyKind != FrameCodec::integerKeyKind && keyKind != FrameCodec::textKeyKind)
            continue;
        if (FrameCodec::decode(data.sliced(offset), reading).status != FrameCodec::Decoded::Status::Damaged)
            return offset;
    }
    return -1;
}

} // namespace

FrameReplay::Result FrameReplay::replay(QByteArrayView data, const FrameCodec::Reading &reading, AtDamage atDamage)
{
    Result result;
    qint64 offset = 0;
    while (offset < data.size()) {
        const FrameCodec::Decoded decoded = FrameCodec::decode(data.sliced(offset), reading);
        if (decoded.status == FrameCodec::Decoded::Status::Damaged) {
            const qint64 next = atDamage == AtDamage::ReadOn ? nextWholeFrame(data, offset, reading) : -1;
            if (next < 0) {
                result.damage = decoded.problem;
                break;
            }
            result.skipped.append(Skipped{offset, next - offset, decoded.problem});
            offset = next;
            continue;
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
