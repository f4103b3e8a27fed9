// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/file_handle.h"
#include "offline_store/frame_codec.h"
#include "offline_store/frame_replay.h"
#include "offline_store/store_lock.h"
#include "offline_store/store_paths.h"

#include <QString>

// Opens a store's files: takes the lock before anything else, reads and replays the
// data file (or the compaction file that an interrupted compaction left alone), and
// only when all of that went through changes anything on disk: removes a leftover
// compaction file, restores a lone one, creates an empty data file, cuts a damaged
// tail (after copying it to "<data file>.damaged", or ".damaged.N" when that exists).
// A store that reads on past damage also takes each damaged stretch before a whole
// frame out of the file (each kept aside the same way), rewriting it through the
// compaction file. A failed opening leaves the folder as it found it.
class StoreOpening
{
public:
    struct Result
    {
        StoreLock lock;
        FileHandle data;
        FrameReplay::Result replay;
        // The path and the system's reason; empty on success.
        QString error;
        bool heldElsewhere = false;
    };

    // `title` names the store in console lines and errors ("remembered-login store").
    static Result open(const StorePaths &paths, const QString &title,
                       const FrameCodec::Reading &reading = FrameCodec::loginReading(),
                       FrameReplay::AtDamage atDamage = FrameReplay::AtDamage::Stop);
};
