// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/kept_list.h"
#include "offline_store/write_queue.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The boards' last lists, one file per board in "kept-lists" in the data folder
// (<board>.list), so that a start without the back office opens on the board as it
// was rather than on an empty one.
//
// Each file is written whole on the store's own thread, onto the disk, under a
// passing name (.<board>.list.partial) and only then renamed over the old one, so a
// crash or a full disk leaves the old list or the new one, never half of either.
// The folder is 0700 and the files 0600, as the program's other files. A list handed
// over while the board's last one is still waiting to be written takes its place:
// the disk only ever gets the newest, however fast lists come.
//
// File: the line "RavelmoorKDS kept list 1", a line of JSON (shop, terminal, fetch
// time, content type, the body's length and CRC-32), then the body as received.
class KeptListStore : public QObject
{
    Q_OBJECT

public:
    static inline const QString folderName = QStringLiteral("kept-lists");

    // Nothing is touched before the first keep, recall or removal.
    explicit KeptListStore(const QString &dataFolder, QObject *parent = nullptr);
    // The newest list of each board still waiting reaches the disk first.
    ~KeptListStore() override;

    QString folder() const { return m_folder; }
    // `board`: lower-case letters, digits and "-".
    QString pathOf(const QString &board) const;

    // Keeps `list` as `board`'s, in place of the one kept before.
    void keep(const QString &board, const KeptList &list);

    using Recalled = std::function<void(const std::optional<KeptList> &list)>;
    // Reads `board`'s kept list on the store's thread, after every write asked for
    // before; `recalled` runs on this thread with it. None when nothing is kept, or
    // when what is kept can't be read or is another shop's or terminal's: those are
    // named in one console line and otherwise left alone.
    void recall(const QString &board, const QString &shopId, const QString &terminal, Recalled recalled);

    // Removes every kept list (a logout); lists handed over before are dropped
    // unless their writing has begun, and then removed after it.
    void removeAll();

    // Blocks until everything asked for so far has reached the disk (tests).
    void waitForIdle() { m_queue.waitForIdle(); }

Q_SIGNALS:
    // A board's list was written (`error` empty) or could not be (the reason).
    void written(const QString &board, const QString &error);

private:
    // Writes the board's newest waiting list, if one still waits: none when none
    // did, else the reason it failed (empty once it is on the disk).
    std::optional<QString> writeWaiting(const QString &board);
    void reportWritten(const QString &board, const QString &error);

    QString m_folder;
    // The lists waiting for the write thread, by board; shared with it.
    QMutex m_mutex;
    QHash<QString, KeptList> m_waiting;
    // Boards whose last write failed: one console line per run of failures.
    QHash<QString, bool> m_failing;
    WriteQueue m_queue;
};
