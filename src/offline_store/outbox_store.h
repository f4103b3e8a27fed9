// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/outbox_record.h"
#include "offline_store/store_key.h"
#include "offline_store/store_paths.h"
#include "offline_store/write_queue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class DataFile;
class StoreLock;

// The outbox's file: the changes that have not reached their service yet, as
// records under integer keys in a record file of the same make as the
// remembered-login store (checksummed frames, appended and synced, compacted when
// obsolete frames pile up), named "outbox" in the data folder, with a lock beside it.
//
// Everything that touches the disk, opening included, runs on the store's own write
// thread; the user-interface thread hands work over and gets the results back on
// its event loop. Writes asked for in one turn of the event loop, and those asked
// for while the previous append is still syncing, go to the disk together as one
// append and one sync.
//
// Records this program can't read (another kind of value, a number field that is
// not a number, a text key) are kept in the file as they are, through compactions,
// and are never handed out.
class OutboxStore : public QObject
{
    Q_OBJECT

public:
    static inline const QString storeName = QStringLiteral("outbox");

    struct Contents
    {
        // The records to send, in ascending key order: the order they were made.
        QList<std::pair<StoreKey, OutboxRecord>> records;
        // Records kept in the file without being read.
        qsizetype keptUnread = 0;
        // Empty when the store opened; otherwise the path and the system's reason.
        QString error;
    };
    using Opened = std::function<void(const Contents &contents)>;
    // Empty once the frames are on the disk; otherwise the system's reason.
    using Written = std::function<void(const QString &error)>;

    // Nothing is touched before open().
    explicit OutboxStore(const QString &folder, QObject *parent = nullptr);
    // Writes still waiting reach the disk first.
    ~OutboxStore() override;

    const StorePaths &paths() const { return m_paths; }

    // Opens (creating when missing) the files on the write thread. A damaged frame
    // costs only its own bytes: reading goes on at the next whole frame, and each
    // damaged stretch (a tail too) is taken out of the file with one console line,
    // its bytes kept aside; `opened` runs on this thread with what the file holds.
    void open(Opened opened);
    bool isOpen() const { return m_open; }

    // The key for a new record: above every key the file has held. Only once open.
    StoreKey nextKey();
    // Writes `record` under `key`, replacing what was there.
    void put(const StoreKey &key, const OutboxRecord &record, Written written = {});
    // Deletes the record under `key`.
    void remove(const StoreKey &key, Written written = {});

Q_SIGNALS:
    // A compaction ran; `error` is empty when it replaced the data file.
    void compactionFinished(const QString &error);

private:
    struct Disk;
    struct Write
    {
        StoreKey key;
        QByteArray frame;
        bool isDeletion = false;
        Written written;
    };

    void queue(Write write);
    void flush();
    void queueCompaction();

    StorePaths m_paths;
    bool m_open = false;
    qint64 m_highestIntegerKey = -1;
    QList<Write> m_waiting;
    bool m_flushScheduled = false;
    bool m_appending = false;
    bool m_compactionQueued = false;
    // Made and touched by tasks of m_queue only; gone after the queue has drained.
    std::unique_ptr<Disk> m_disk;
    WriteQueue m_queue;
};
