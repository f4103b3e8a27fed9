// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/frame.h"
#include "offline_store/frame_codec.h"

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

// Replays a data file from offset 0: the state its frames leave behind, and where the
// readable part ends.
class FrameReplay
{
public:
    // What the replay does at a frame that can't be taken (too short, bad length, bad
    // checksum).
    enum class AtDamage {
        // Stops there: everything from the damage on is a damaged tail.
        Stop,
        // Reads on from the next offset where a whole frame starts (its length and
        // checksum hold), so that one damaged frame costs only its own bytes. Only
        // the tail after the last whole frame is cut.
        ReadOn,
    };

    struct Entry
    {
        FrameValue value;
        // The frame that last wrote the key.
        qint64 position = 0;
        qint64 length = 0;
    };

    // Bytes the replay stepped over to reach the next whole frame.
    struct Skipped
    {
        qint64 position = 0;
        qint64 length = 0;
        QString problem;
    };

    struct Result
    {
        QMap<StoreKey, Entry> entries;
        // Frames made obsolete: one per replaced key and one per deletion of a live key.
        qint64 deletedEntries = 0;
        qint64 highestIntegerKey = -1;
        qint64 frameCount = 0;
        // The end of the last frame that was taken. Shorter than the file when the
        // replay stopped at damage.
        qint64 goodLength = 0;
        // Why the replay stopped before the end; empty when every byte was taken.
        QString damage;
        // Damage before goodLength that a replay reading on stepped over, in file
        // order; always empty when it stops at damage.
        QList<Skipped> skipped;
        // A frame whose checksum matches but whose contents can't be read: the file
        // must not be opened (nor cut). Empty when the replay went through.
        QString error;
    };

    static Result replay(QByteArrayView data, const FrameCodec::Reading &reading = FrameCodec::loginReading(),
                         AtDamage atDamage = AtDamage::Stop);
};
