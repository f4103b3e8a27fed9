// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/file_handle.h"

#include <QString>

// The exclusive lock that keeps a second process off a store. It is an advisory lock
// on the whole lock file, held for as long as this object lives; the system drops it
// when the process ends, however it ends, so a crash leaves nothing stale behind.
class StoreLock
{
public:
    struct Attempt;

    // Takes the lock without waiting. The lock file is created when missing.
    static Attempt acquire(const QString &path);

    StoreLock() = default;
    StoreLock(StoreLock &&) = default;
    StoreLock &operator=(StoreLock &&) = default;

    bool isHeld() const { return m_file.isOpen(); }

    // Gives the lock up after an opening that failed: a lock file that this attempt
    // created is removed first, so the failed attempt leaves the folder as it was.
    void abandon();

private:
    FileHandle m_file;
    QString m_path;
    bool m_createdFile = false;
};

struct StoreLock::Attempt
{
    StoreLock lock;
    // Another process (or another open store in this one) holds the lock.
    bool heldElsewhere = false;
    // Why the lock file could not be opened or locked; empty on success.
    QString error;
};
