// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/login_record_store.h"

#include "offline_store/data_file.h"
#include "offline_store/frame_codec.h"
#include "offline_store/store_opening.h"
#include "utils/console.h"

#include <QFuture>
#include <algorithm>
#include <limits>

namespace {

// Answers a request that is refused before anything has changed: no entry, no queued write and no
// signal.
QFuture<WriteResult> failed(const QString &error, const std::optional<StoreKey> &key = std::nullopt)
{
    return QtFuture::makeReadyFuture(WriteResult{error, key, {}});
}

} // namespace

// Turns the replayed file into the entries callers see and the spans DataFile needs. Each account
// record is tied to this store and its key, as put() would do it, so that later calls recognise
// it.
LoginRecordStore::OpenResult LoginRecordStore::open(const QString &folder, const QString &storeName)
{
    const StorePaths paths = StorePaths::forStore(folder, storeName);
    StoreOpening::Result opened = StoreOpening::open(paths, QStringLiteral("remembered-login store"));
    if (!opened.error.isEmpty())
        return {nullptr, opened.error, opened.heldElsewhere};

    std::unique_ptr<LoginRecordStore> store(new LoginRecordStore(paths));
    store->m_lock = std::move(opened.lock);
    QMap<StoreKey, DataFile::Span> spans;
    for (auto it = opened.replay.entries.cbegin(); it != opened.replay.entries.cend(); ++it) {
        // A stored "nothing" keeps this default, so its key still counts as an entry.
        StoreValue value = std::monostate();
        if (const QString *text = std::get_if<QString>(&it->value)) {
            value = *text;
        } else if (const AccountFields *fields = std::get_if<AccountFields>(&it->value)) {
            // A password that stands in the file stays in the record until the account is next
            // written; settlePassword() then hands it to the secret store.
            auto record = SaveLoginData::create(fields->email, fields->password);
            record->m_store = store.get();
            record->m_key = it.key();
            value = record;
        }
        store->m_entries.insert(it.key(), value);
        spans.insert(it.key(), DataFile::Span{it->position, it->length});
    }
    // m_entries is what callers see and runs ahead of the disk, while m_committed follows the
    // writes that succeeded. They start out equal, and restore() falls back on m_committed.
    store->m_committed = store->m_entries;
    store->m_highestIntegerKey = opened.replay.highestIntegerKey;
    store->m_file = std::make_unique<DataFile>(paths, std::move(opened.data), opened.replay.goodLength, spans,
                                               opened.replay.deletedEntries);
    return {std::move(store), {}, false};
}

LoginRecordStore::LoginRecordStore(const StorePaths &paths)
    : m_paths(paths)
    , m_secrets(new LoginSecrets(this))
    , m_queue(this)
{
    // Lets a StoreKey travel as a signal argument through queued connections.
    qRegisterMetaType<StoreKey>();
}

LoginRecordStore::~LoginRecordStore()
{
    // Writes already queued still reach the disk; their results go nowhere.
    m_queue.waitForIdle();
}

QList<std::shared_ptr<SaveLoginData>> LoginRecordStore::accounts() const
{
    QList<std::shared_ptr<SaveLoginData>> records;
    for (const StoreValue &value : m_entries) {
        if (const auto *record = std::get_if<std::shared_ptr<SaveLoginData>>(&value))
            records.append(*record);
    }
    return records;
}

// Ignores case and returns the first match in key order.
std::shared_ptr<SaveLoginData> LoginRecordStore::findAccountByEmail(const QString &email) const
{
    const QString wanted = email.toLower();
    for (const std::shared_ptr<SaveLoginData> &record : accounts()) {
        if (record->email().toLower() == wanted)
            return record;
    }
    return nullptr;
}

// Compares the exact spelling, unlike findAccountByEmail(), because the secret store is given the
// e-mail as spelled. When settlePassword() asks, write() has already taken the deleted account out
// of m_entries, so a match is an entry that still needs the password.
bool LoginRecordStore::hasOtherAccountWithEmail(const QString &email) const
{
    for (const std::shared_ptr<SaveLoginData> &record : accounts()) {
        if (record->email() == email)
            return true;
    }
    return false;
}

QFuture<WriteResult> LoginRecordStore::add(const std::shared_ptr<SaveLoginData> &record)
{
    if (!record)
        return failed(QStringLiteral("no account to add"));
    if (record->m_key)
        return failed(QStringLiteral("the account is stored under key %1 already").arg(record->m_key->describe()),
                      record->m_key);
    // Checked before adding 1, which would otherwise not fit the 32-bit key.
    if (m_highestIntegerKey >= qint64(std::numeric_limits<quint32>::max()))
        return failed(QStringLiteral("every integer key is taken"));
    // An empty store starts at -1, so its first key is 0. Deleting the account with the highest
    // key doesn't lower the mark, so the key isn't handed out again while the store is open.
    const StoreKey key = StoreKey::integer(quint32(m_highestIntegerKey + 1));
    // The record knows its place before the write reaches the disk, so that a save
    // right after the add writes under the same key.
    record->m_store = this;
    record->m_key = key;
    return put(key, record);
}

// A record belongs to one store and one key. The checks come before the first assignment, so a
// refused record is left as it was. Putting a different record under a key in use replaces the old
// one.
QFuture<WriteResult> LoginRecordStore::put(const StoreKey &key, const std::shared_ptr<SaveLoginData> &record)
{
    if (!record)
        return failed(QStringLiteral("no account to store"), key);
    if (record->m_store && record->m_store != this)
        return failed(QStringLiteral("the account belongs to another store"), key);
    if (record->m_key && !(*record->m_key == key))
        return failed(QStringLiteral("the account is stored under key %1").arg(record->m_key->describe()), key);
    record->m_store = this;
    record->m_key = key;
    // Keeps add() from later choosing a key that was given here explicitly.
    if (key.isInteger())
        m_highestIntegerKey = qMax<qint64>(m_highestIntegerKey, key.toInteger());
    // Field 1 stays empty: the password goes to the secret store once this is written.
    const QByteArray frame = FrameCodec::encodeValue(key, AccountFields{record->email(), QString()});
    return write(Change{key, StoreValue(record), nullptr}, frame);
}

// Positions follow key order and count text and empty entries as well, so they can differ from the
// indexes in accounts().
QFuture<WriteResult> LoginRecordStore::deleteAt(qsizetype position)
{
    if (position < 0 || position >= m_entries.size())
        return failed(
            QStringLiteral("there is no key at position %1 (the store holds %2)").arg(position).arg(m_entries.size()));
    return deleteKey(std::next(m_entries.cbegin(), position).key());
}

QFuture<WriteResult> LoginRecordStore::deleteKey(const StoreKey &key)
{
    const auto entry = m_entries.constFind(key);
    // Deleting a key that isn't there succeeds without writing a frame or emitting changed().
    if (entry == m_entries.cend())
        return QtFuture::makeReadyFuture(WriteResult{{}, key, {}});
    // Held on to because the entry leaves m_entries at once, while settlePassword() needs the
    // e-mail after the deletion has reached the disk.
    std::shared_ptr<SaveLoginData> removed;
    if (const auto *record = std::get_if<std::shared_ptr<SaveLoginData>>(&*entry))
        removed = *record;
    return write(Change{key, std::nullopt, removed}, FrameCodec::encodeDeletion(key));
}

// Callers see the change in m_entries at once, while the disk follows through the queue. The
// change waits in m_pending until appendFinished() either records it in m_committed or has
// restore() take it back. The future finishes only then, and after any password step.
QFuture<WriteResult> LoginRecordStore::write(Change change, const QByteArray &frame)
{
    auto promise = std::make_shared<QPromise<WriteResult>>();
    promise->start();

    if (change.value)
        m_entries.insert(change.key, *change.value);
    else
        m_entries.remove(change.key);
    // Queue before telling listeners, so that a write a listener starts is queued
    // behind this one.
    m_pending.push_back(change);
    // The task holds a plain pointer, which stays good because the destructor waits for the queue
    // before the members go.
    DataFile *file = m_file.get();
    const DataFile::PendingFrame pending{change.key, frame, !change.value};
    m_queue.run(
        [file, pending] {
            AppendOutcome outcome;
            outcome.error = file->append({pending});
            // Asked inside the task, since DataFile's state belongs to the queue.
            outcome.compactionDue = outcome.error.isEmpty() && file->compactionDue();
            return outcome;
        },
        [this, promise](const AppendOutcome &outcome) { appendFinished(outcome, promise); });
    Q_EMIT changed(change.key);
    return promise->future();
}

void LoginRecordStore::appendFinished(const AppendOutcome &outcome,
                                      const std::shared_ptr<QPromise<WriteResult>> &promise)
{
    // Writes finish in the order they were queued, so the front change is the one this outcome is
    // about. It is removed before restore() runs, which must see only the writes still to come.
    const Change change = m_pending.front();
    m_pending.pop_front();
    WriteResult result{outcome.error, change.key, {}};
    auto finish = [promise](const WriteResult &result) {
        promise->addResult(result);
        promise->finish();
    };

    if (!outcome.error.isEmpty()) {
        restore(change.key);
        finish(result);
        return;
    }
    if (change.value)
        m_committed.insert(change.key, *change.value);
    else
        m_committed.remove(change.key);
    // Queued behind the writes already waiting, so the compaction also covers them.
    if (outcome.compactionDue)
        queueCompaction();

    QFuture<LoginSecrets::Result> secret = settlePassword(change);
    // With no password to settle, the result goes out at once. Otherwise it waits for the secret
    // store, whose failure is reported in secretError while error stays empty, because the account
    // itself is on the disk.
    if (secret.isFinished()) {
        finish(result);
        return;
    }
    secret.then(this, [finish, result](const LoginSecrets::Result &secretResult) mutable {
        result.secretError = secretResult.error;
        finish(result);
    });
}

// Runs only after the append succeeded, so a write that failed leaves the secret store alone and
// the password in memory. A stored account hands its password over; a deleted one has it removed.
QFuture<LoginSecrets::Result> LoginRecordStore::settlePassword(const Change &change)
{
    if (change.value) {
        const auto *record = std::get_if<std::shared_ptr<SaveLoginData>>(&*change.value);
        // Text, empty values and accounts whose password was handed over earlier have nothing to
        // settle. An empty password therefore doesn't overwrite the one kept for that e-mail.
        if (!record || (*record)->m_password.isEmpty())
            return QtFuture::makeReadyFuture(LoginSecrets::Result());
        // Memory gives the password up whether or not the secret store takes it:
        // "not kept" means the same now as after a restart.
        const QString email = (*record)->m_email;
        const QString password = std::exchange((*record)->m_password, QString());
        return m_secrets->write(email, password).then(this, [email](const LoginSecrets::Result &result) {
            if (!result.error.isEmpty())
                Console::line(QStringLiteral("The password for %1 is not kept: the system's secret store did not "
                                             "take it (%2). Picking this account fills in the e-mail only.")
                                  .arg(email, result.error));
            return result;
        });
    }
    // Another account with the same e-mail relies on the same secret, so it must survive this
    // deletion.
    if (!change.removedAccount || hasOtherAccountWithEmail(change.removedAccount->m_email))
        return QtFuture::makeReadyFuture(LoginSecrets::Result());
    const QString email = change.removedAccount->m_email;
    return m_secrets->remove(email).then(this, [email](const LoginSecrets::Result &result) {
        if (!result.error.isEmpty())
            Console::line(QStringLiteral("The password for %1 could not be removed from the system's secret store: "
                                         "%2")
                              .arg(email, result.error));
        return result;
    });
}

void LoginRecordStore::restore(const StoreKey &key)
{
    // Memory shows the disk plus the writes still queued; without the failed write,
    // the key holds what the newest queued write of it gives, else what the disk has.
    std::optional<StoreValue> value;
    // Searched from the back to find the newest write. Say the disk has A under a key, and B and C
    // are queued: if B fails, memory keeps C; if C fails too, the key goes back to A. A queued
    // deletion leaves value empty, so the key is removed.
    const auto queued = std::find_if(m_pending.crbegin(), m_pending.crend(),
                                     [&key](const Change &change) { return change.key == key; });
    if (queued != m_pending.crend())
        value = queued->value;
    else if (m_committed.contains(key))
        value = m_committed.value(key);

    const auto current = m_entries.constFind(key);
    // Accounts compare by pointer here. When memory already shows the right value, listeners get
    // no changed() signal.
    const bool same = current == m_entries.cend() ? !value : (value && *value == *current);
    if (same)
        return;
    if (value)
        m_entries.insert(key, *value);
    else
        m_entries.remove(key);
    Q_EMIT changed(key);
}

void LoginRecordStore::queueCompaction()
{
    // Several appends can report that compaction is due before it has run; one pass serves them
    // all. The flag is cleared after a failure too, so the next append that finds compaction due
    // tries again.
    if (m_compactionQueued)
        return;
    m_compactionQueued = true;
    DataFile *file = m_file.get();
    m_queue.run([file] { return file->compact(); },
                [this](const DataFile::CompactionOutcome &outcome) {
                    m_compactionQueued = false;
                    if (!outcome.error.isEmpty())
                        Console::line(QStringLiteral("Compacting the remembered-login store %1 failed: %2")
                                          .arg(m_paths.data, outcome.error));
                    else if (!outcome.warning.isEmpty())
                        Console::line(QStringLiteral("Compacted the remembered-login store %1, but its folder could "
                                                     "not be synced: %2")
                                          .arg(m_paths.data, outcome.warning));
                    Q_EMIT compactionFinished(outcome.error);
                });
}

QFuture<WriteResult> LoginRecordStore::rememberAccount(const QString &email, const QString &password)
{
    // An account already stored under this e-mail, in whatever case, is left alone: nothing is
    // written and the password passed in is not used. The result carries the existing key.
    if (const std::shared_ptr<SaveLoginData> stored = findAccountByEmail(email))
        return QtFuture::makeReadyFuture(WriteResult{{}, stored->key(), {}});
    const std::shared_ptr<SaveLoginData> record = SaveLoginData::create(email, password);
    // A braced list is evaluated from left to right, so add() has given the record its key before
    // save() runs.
    QList<QFuture<WriteResult>> writes{add(record), record->save()};
    return QtFuture::whenAll(writes.begin(), writes.end()).then(this, [](const QList<QFuture<WriteResult>> &finished) {
        // settlePassword() empties the password at the first write that succeeds, so a refusal by
        // the secret store normally shows up in the add, and the save has nothing left to hand
        // over. That is why both results are looked at.
        const WriteResult added = finished.at(0).result();
        WriteResult saved = finished.at(1).result();
        // The save alone stores the account, so its result decides.
        if (saved.secretError.isEmpty())
            saved.secretError = added.secretError;
        return saved;
    });
}

QFuture<LoginSecrets::Result> LoginRecordStore::fetchPassword(const std::shared_ptr<SaveLoginData> &record)
{
    if (!record)
        return QtFuture::makeReadyFuture(LoginSecrets::Result{{}, true, {}});
    // Until its write has been settled, the password is in the record and perhaps nowhere else, so
    // memory is asked before the secret store.
    if (!record->m_password.isEmpty())
        return QtFuture::makeReadyFuture(LoginSecrets::Result{record->m_password, false, {}});
    // Copied so that the callback can name the account without holding on to the record.
    const QString email = record->m_email;
    return m_secrets->read(email).then(this, [email](const LoginSecrets::Result &result) {
        if (!result.error.isEmpty())
            Console::line(QStringLiteral("The password for %1 could not be read from the system's secret store: %2")
                              .arg(email, result.error));
        return result;
    });
}
