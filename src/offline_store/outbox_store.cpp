// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/outbox_store.h"

#include "offline_store/data_file.h"
#include "offline_store/frame_codec.h"
#include "offline_store/outbox_record_adapter.h"
#include "offline_store/store_lock.h"
#include "offline_store/store_opening.h"
#include "utils/console.h"

#include <limits>

namespace {

// Keeps outbox changes on disk by encoding each put or removal as a frame and appending the frames
// in batches through a work queue. A successful open() has to come first; until its result
// arrives, writes are answered with an error. Writes gather in m_waiting, flush() hands them over
// as one append, and the outcome reaches their callbacks before the next batch starts. The lock
// and data file are touched only inside queued tasks, while the flags and the waiting list stay
// outside them.
const QString kTitle = QStringLiteral("outbox");

struct OpenOutcome
{
    OutboxStore::Contents contents;
    qint64 highestIntegerKey = -1;
};

struct AppendOutcome
{
    QString error;
    bool compactionDue = false;
};

} // namespace

// Members are destroyed in reverse order, so the file goes before the lock that guards it.
struct OutboxStore::Disk
{
    StoreLock lock;
    std::unique_ptr<DataFile> file;
};

OutboxStore::OutboxStore(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_paths(StorePaths::forStore(folder, storeName))
    , m_queue(this)
{
}

OutboxStore::~OutboxStore()
{
    // Changes still waiting for their append must not be lost on a normal exit.
    if (m_open && !m_waiting.isEmpty()) {
        // m_waiting holds only writes that no flush has taken, so a batch already being appended
        // isn't written twice. The callbacks of these last writes are not called.
        QList<DataFile::PendingFrame> frames;
        for (const Write &write : std::as_const(m_waiting))
            frames.append({write.key, write.frame, write.isDeletion});
        m_queue.run([disk = &m_disk, frames] { return (*disk)->file->append(frames); }, [](const QString &) {});
    }
    // Queued tasks hold a pointer to m_disk, so they must end before the members are destroyed.
    m_queue.waitForIdle();
}

void OutboxStore::open(Opened opened)
{
    m_queue.run(
        [paths = m_paths, disk = &m_disk] {
            OpenOutcome outcome;
            // Whatever can't be read is kept, never refused: a later version's change
            // or a bad field must not cost the changes around it.
            const FrameCodec::Reading reading{OutboxRecordAdapter::storedTypeByte, true};
            // Nor must a damaged frame cost the changes after it: each is one cook's
            // word that no other copy holds.
            StoreOpening::Result opening = StoreOpening::open(paths, kTitle, reading, FrameReplay::AtDamage::ReadOn);
            if (!opening.error.isEmpty()) {
                outcome.contents.error = opening.error;
                return outcome;
            }
            QMap<StoreKey, DataFile::Span> spans;
            for (auto it = opening.replay.entries.cbegin(); it != opening.replay.entries.cend(); ++it) {
                // Spans cover every live entry, including those counted in keptUnread, so the data
                // file knows where these lie too.
                spans.insert(it.key(), DataFile::Span{it->position, it->length});
                const auto *record = std::get_if<OutboxRecord>(&it->value);
                if (record && it.key().isInteger())
                    outcome.contents.records.append({it.key(), *record});
                else
                    ++outcome.contents.keptUnread;
            }
            outcome.highestIntegerKey = opening.replay.highestIntegerKey;
            *disk = std::make_unique<Disk>(
                Disk{std::move(opening.lock),
                     std::make_unique<DataFile>(paths, std::move(opening.data), opening.replay.goodLength, spans,
                                                opening.replay.deletedEntries)});
            return outcome;
        },
        [this, opened = std::move(opened)](const OpenOutcome &outcome) {
            // Set before opened() runs, so that callback can already put or remove.
            m_open = outcome.contents.error.isEmpty();
            m_highestIntegerKey = outcome.highestIntegerKey;
            opened(outcome.contents);
        });
}

// Call it only after open() has reported, because that result overwrites the counter. From -1 the
// first key is 0, and after 41 comes 42. Each call advances the counter, even when no put follows.
StoreKey OutboxStore::nextKey()
{
    // Four billion changes outlast any kitchen; the last key would be reused rather
    // than wrap to one that may still be live.
    m_highestIntegerKey = qMin<qint64>(m_highestIntegerKey + 1, std::numeric_limits<quint32>::max());
    return StoreKey::integer(quint32(m_highestIntegerKey));
}

void OutboxStore::put(const StoreKey &key, const OutboxRecord &record, Written written)
{
    queue(Write{key, FrameCodec::encodeValue(key, record), false, std::move(written)});
}

void OutboxStore::remove(const StoreKey &key, Written written)
{
    queue(Write{key, FrameCodec::encodeDeletion(key), true, std::move(written)});
}

void OutboxStore::queue(Write write)
{
    // Here the callback runs before put() or remove() returns, unlike after an append.
    if (!m_open) {
        if (write.written)
            write.written(QStringLiteral("the outbox %1 is not open").arg(m_paths.data));
        return;
    }
    m_waiting.append(std::move(write));
    // One scheduled flush serves every write made before it runs: three puts in a row become one
    // append of three frames. During an append nothing is scheduled, as its completion calls
    // flush() itself.
    if (m_flushScheduled || m_appending)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &OutboxStore::flush, Qt::QueuedConnection);
}

void OutboxStore::flush()
{
    m_flushScheduled = false;
    if (m_appending || m_waiting.isEmpty())
        return;
    m_appending = true;
    // Emptying the list here lets writes that arrive during the append gather for the next batch.
    const QList<Write> batch = std::exchange(m_waiting, {});
    QList<DataFile::PendingFrame> frames;
    for (const Write &write : batch)
        frames.append({write.key, write.frame, write.isDeletion});
    m_queue.run(
        [disk = &m_disk, frames] {
            AppendOutcome outcome;
            outcome.error = (*disk)->file->append(frames);
            // Compaction is considered only after a successful append.
            outcome.compactionDue = outcome.error.isEmpty() && (*disk)->file->compactionDue();
            return outcome;
        },
        [this, batch](const AppendOutcome &outcome) {
            // Cleared before the callbacks, which may put again. Such a write schedules a flush,
            // but the call below usually takes it first, and the scheduled one then finds nothing
            // to do.
            m_appending = false;
            // The batch is one append, so its writes all get the same result.
            for (const Write &write : batch) {
                if (write.written)
                    write.written(outcome.error);
            }
            if (outcome.compactionDue)
                queueCompaction();
            flush();
        });
}

void OutboxStore::queueCompaction()
{
    // Several batches can report compaction due before the queued one has finished; the flag keeps
    // it to one at a time.
    if (m_compactionQueued)
        return;
    m_compactionQueued = true;
    m_queue.run([disk = &m_disk] { return (*disk)->file->compact(); },
                [this](const DataFile::CompactionOutcome &outcome) {
                    m_compactionQueued = false;
                    if (!outcome.error.isEmpty())
                        Console::line(
                            QStringLiteral("Compacting the outbox %1 failed: %2").arg(m_paths.data, outcome.error));
                    else if (!outcome.warning.isEmpty())
                        Console::line(QStringLiteral("Compacted the outbox %1, but its folder could not be synced: %2")
                                          .arg(m_paths.data, outcome.warning));
                    Q_EMIT compactionFinished(outcome.error);
                });
}
