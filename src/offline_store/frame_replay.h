// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/frame.h"
#include "offline_store/frame_codec.h"

#include <QByteArrayView>
#include <QMap>
#include <QString>

// Replays a data file from offset 0: the state its frames leave behind, and where the
// readable part ends.
class FrameReplay
{
public:
    struct Entry
    {
        FrameValue value;
        // The frame that last wrote the key.
        qint64 position = 0;
        qint64 length = 0;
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
        // A frame whose checksum matches but whose contents can't be read: the file
        // must not be opened (nor cut). Empty when the replay went through.
        QString error;
    };

    static Result replay(QByteArrayView data, const FrameCodec::Reading &reading = FrameCodec::loginReading());
};
