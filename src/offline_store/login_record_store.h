// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/login_secrets.h"
#include "offline_store/save_login_data.h"
#include "offline_store/store_key.h"
#include "offline_store/store_lock.h"
#include "offline_store/store_paths.h"
#include "offline_store/store_value.h"
#include "offline_store/write_queue.h"
#include "offline_store/write_result.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

class DataFile;

// The remembered-login store: remembered accounts (SaveLoginData) under integer
// keys, kept in an append-only file of checksummed frames beside a lock file, with
// their passwords in the system's secret store. Only one process at a time can have
// a store open. Use it from the user-interface thread only.
//
// Reading is from memory and never waits. The accounts sheet lists accounts(),
// which are in ascending key order (the order they were remembered), deletes an entry
// with deleteKey(record->key()), and redraws on changed().
//
// Writing changes memory at once (and emits changed()); the file work runs through
// one queue, off the user-interface thread, one append at a time. A write's future
// finishes when its frame is on the disk (appended and synced) and the secret store
// has done the account's part; when the append fails, the change is undone in memory
// (changed() again) and the future carries the reason.
//
// Passwords: a record's first successful write hands its typed password to the
// system's secret store (service "RavelmoorKDS", one entry per e-mail) and the file
// keeps field 1 empty. When no secret store answers, the account is remembered with
// its e-mail alone and one console line says so; fetchPassword then finds nothing.
// Deleting an account removes its password unless another stored account has the
// same e-mail.
class LoginRecordStore : public QObject
{
    Q_OBJECT

public:
    // The name of the remembered logins of the data folder.
    static inline const QString rememberedLoginsName = QStringLiteral("offlineSaveAdminLoginData");

    struct OpenResult
    {
        std::unique_ptr<LoginRecordStore> store;
        // Empty on success; otherwise the path and the system's reason.
        QString error;
        // Another process (or another open store in this one) holds the store.
        bool heldElsewhere = false;
    };

    // Opens (creating when missing) the store `storeName` in `folder`. A damaged tail
    // is cut off with one console line; a failed opening changes nothing on disk.
    static OpenResult open(const QString &folder, const QString &storeName);

    ~LoginRecordStore() override;

    const StorePaths &paths() const { return m_paths; }

    // Number of live keys, of whatever kind of value.
    qsizetype length() const { return m_entries.size(); }
    // Every live key and value in ascending key order; "position" counts in this order.
    QList<StoreKey> keys() const { return m_entries.keys(); }
    QList<StoreValue> values() const { return m_entries.values(); }
    // The remembered accounts only, in ascending key order.
    QList<std::shared_ptr<SaveLoginData>> accounts() const;
    // The stored account whose e-mail equals `email` ignoring letter case, or null.
    std::shared_ptr<SaveLoginData> findAccountByEmail(const QString &email) const;

    // Stores a new record under the next integer key (highest key seen + 1).
    QFuture<WriteResult> add(const std::shared_ptr<SaveLoginData> &record);
    // Stores `record` under `key`, replacing what was there (SaveLoginData::save).
    QFuture<WriteResult> put(const StoreKey &key, const std::shared_ptr<SaveLoginData> &record);
    // Deletes the key at `position` in ascending key order.
    QFuture<WriteResult> deleteAt(qsizetype position);
    // Deletes `key`; a key that is not live writes nothing and succeeds at once.
    QFuture<WriteResult> deleteKey(const StoreKey &key);

    // Remembers an account unless one with the same e-mail (ignoring letter case) is
    // stored already, which is then left as it is. A new account is added and at once
    // saved again under its key, so it takes two frames in the file. The future
    // finishes when both writes and the password's move to the secret store are done.
    QFuture<WriteResult> rememberAccount(const QString &email, const QString &password);

    // The account's password: the one it still carries in memory, else the one in
    // the secret store. Not kept (or no secret store): an empty password, and
    // notFound or error set in the result.
    QFuture<LoginSecrets::Result> fetchPassword(const std::shared_ptr<SaveLoginData> &record);

Q_SIGNALS:
    // After every insert, replacement and deletion in memory, and after an undo.
    void changed(const StoreKey &key);
    // A compaction ran; `error` is empty when it replaced the data file.
    void compactionFinished(const QString &error);

private:
    struct Change
    {
        StoreKey key;
        // Empty for a deletion.
        std::optional<StoreValue> value;
        // The account a deletion removes, for its password.
        std::shared_ptr<SaveLoginData> removedAccount;
    };
    struct AppendOutcome
    {
        QString error;
        bool compactionDue = false;
    };

    explicit LoginRecordStore(const StorePaths &paths);

    QFuture<WriteResult> write(Change change, const QByteArray &frame);
    void appendFinished(const AppendOutcome &outcome, const std::shared_ptr<QPromise<WriteResult>> &promise);
    QFuture<LoginSecrets::Result> settlePassword(const Change &change);
    void queueCompaction();
    void restore(const StoreKey &key);
    bool hasOtherAccountWithEmail(const QString &email) const;

    StorePaths m_paths;
    StoreLock m_lock;
    LoginSecrets *m_secrets;
    // What readers see: the disk plus every write still in the queue.
    QMap<StoreKey, StoreValue> m_entries;
    // What the disk holds.
    QMap<StoreKey, StoreValue> m_committed;
    // Writes in the queue, oldest first; their results come back in this order.
    std::deque<Change> m_pending;
    qint64 m_highestIntegerKey = -1;
    bool m_compactionQueued = false;
    // Touched only by tasks of m_queue, which is destroyed (and drained) before it.
    std::unique_ptr<DataFile> m_file;
    WriteQueue m_queue;
};
