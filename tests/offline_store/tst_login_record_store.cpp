// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/login_record_store.h"
#include "startup/exit_codes.h"
#include "store_test_support.h"
#include "temp_home.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// The store on real files in a temporary folder. This test runs without any secret
// store, so it also covers that path; accounts remembered without a password never
// ask the secret store at all.
class TestLoginRecordStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs initTestCase once, but init and cleanup around each test and each data row, so
    // rows share no files.
    void initTestCase();
    void init();
    void cleanup();

    void newStoreIsEmptyAndFirstAccountTakesKeyZero();
    void tornTailIsCutAtEveryOffset();
    // QtTest pairs a slot ending in _data with the slot of the same name without the ending and
    // runs that one once per row. Renaming one means renaming the other.
    void damagedFileKeepsFramesBeforeTheDamage_data();
    void damagedFileKeepsFramesBeforeTheDamage();
    void compactsOnceAfterSixtyOneAccounts();
    void interruptedCompactionIsSettledAtOpen_data();
    void interruptedCompactionIsSettledAtOpen();
    void failedAppendIsUndone_data();
    void failedAppendIsUndone();
    void deletesByPositionAndReportsChanges();
    void readsOtherKindsOfKeysAndValues();
    void unreadableStoreIsLeftUntouched_data();
    void unreadableStoreIsLeftUntouched();
    void secondProcessCannotOpenAHeldStore();
    void withoutSecretStoreOnlyTheEmailIsKept();

private:
    // Opens the store in the test's folder. Gives null on failure, after printing the reason as a
    // warning, which init has already turned into a test failure.
    std::unique_ptr<LoginRecordStore> openStore();
    // Spelled out here instead of asking the store, so that tests can plant files before opening.
    // The first test checks that the data path agrees with the store's own paths().
    QString dataPath() const { return m_dir->path() + QStringLiteral("/offlinesaveadminlogindata.store"); }
    QString compactionPath() const { return m_dir->path() + QStringLiteral("/offlinesaveadminlogindata.compact"); }
    static QStringList emails(const LoginRecordStore &store);
    // Every file under the folder with its bytes, to show that nothing changed.
    QMap<QString, QByteArray> folderContents() const;

    // Replaced by init before each test. Stores opened in it are locals of the test functions, so
    // they are closed before cleanup removes the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Lets writes to files fail past `bytes` for as long as it lives, the way a full disk
// or a file size quota would.
class FileSizeLimit
{
public:
    // `bytes` is the size a file may reach, not the room left, so callers add the current file
    // size. The limit holds for the whole process and every file it writes, so keep its scope
    // short.
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails
        // with EFBIG instead, which is what the store gets to see. This must come before the limit
        // is lowered.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. An unprivileged process can't raise its hard limit
        // again, so the destructor could not undo a change to that.
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse order: the old limit comes back before the old handler, so
    // there is no moment when a write over the small limit could end the process. Being a
    // destructor, it also runs when a failing QCOMPARE returns from the test early.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    // The limit as it was on construction, soft and hard part, put back as a whole by the
    // destructor.
    rlimit m_saved{};
    // The SIGXFSZ handler that was in place before, as returned by std::signal.
    void (*m_savedHandler)(int) = nullptr;
};

// Builds the exact warning expected when open cuts a damaged file. For two good 34-byte frames
// followed by 3 stray bytes it ends in "at offset 68; kept 2 frames and cut the 3 bytes from there
// on". The cut count reaches to the end of the file, whole frames after the damage included.
QString recoveryLine(const QString &path, const QString &damage, qint64 offset, qint64 frames, qint64 cut)
{
    return QStringLiteral("Recovered the remembered-login store %1: %2 at offset %3; kept %4 frames and cut the %5 "
                          "bytes from there on")
        .arg(path, damage)
        .arg(offset)
        .arg(frames)
        .arg(cut);
}

} // namespace

// Runs before any store is opened, so that no connection to the real session bus can have been
// made by then.
void TestLoginRecordStore::initTestCase()
{
    // No secret store answers at an address that leads nowhere; this also keeps the
    // test away from the user's own keyring when run by hand.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ravelmoor-kds-test-bus");
}

void TestLoginRecordStore::init()
{
    // A new folder per data row: files left by one row, such as a compaction file, would change
    // what the next row's open does.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Makes every warning a failure unless the test announced it with ignoreMessage. Tests rely on
    // this to show that something stayed silent. QtTest forgets the pattern after each test
    // function, so it is set here and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestLoginRecordStore::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with all that is in it.
    m_dir.reset();
}

std::unique_ptr<LoginRecordStore> TestLoginRecordStore::openStore()
{
    // Goes through the same static open and store name as the tests that call it directly to look
    // at the error or heldElsewhere.
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(m_dir->path(), LoginRecordStore::rememberedLoginsName);
    // QVERIFY can't be used here, as it returns without a value. The caller gets null and has to
    // check it before use.
    if (!opened.store)
        qWarning("opening failed: %s", qPrintable(opened.error));
    // The move is needed: a member of a local struct is not moved out by a plain return, and a
    // unique_ptr can't be copied.
    return std::move(opened.store);
}

QStringList TestLoginRecordStore::emails(const LoginRecordStore &store)
{
    // Holds accounts only, in the order of accounts(), which follows the keys. Live keys with
    // other kinds of values don't show up here, so the list can be shorter than length().
    QStringList list;
    for (const std::shared_ptr<SaveLoginData> &account : store.accounts())
        list << account->email();
    return list;
}

QMap<QString, QByteArray> TestLoginRecordStore::folderContents() const
{
    // A QMap sorts by path, so two snapshots compare equal whatever order the folder is walked in.
    QMap<QString, QByteArray> contents;
    // Hidden has to be asked for, or a new dot file would go unnoticed.
    QDirIterator it(m_dir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder has no bytes to read, so it gets a marker. Replacing a folder by a file, or the
        // other way round, then shows as a change too.
        contents.insert(path, it.fileInfo().isDir() ? QByteArray("<folder>") : fileBytes(path));
    }
    return contents;
}

void TestLoginRecordStore::newStoreIsEmptyAndFirstAccountTakesKeyZero()
{
    auto store = openStore();
    QVERIFY(store);
    // Opening alone creates the data file, with no bytes in it, and the lock file beside it.
    QCOMPARE(store->paths().data, dataPath());
    QVERIFY(QFileInfo::exists(dataPath()));
    QCOMPARE(QFileInfo(dataPath()).size(), 0);
    QVERIFY(QFileInfo::exists(m_dir->path() + QStringLiteral("/offlinesaveadminlogindata.lock")));
    QCOMPARE(store->length(), 0);

    const WriteResult result = waitFor(store->rememberAccount(QStringLiteral("cook@a.com"), QString()));
    QCOMPARE(result.error, QString());
    QCOMPARE(result.key, StoreKey::integer(0));
    QCOMPARE(store->accounts().at(0)->key(), StoreKey::integer(0));
    // The account points back to the store that holds it, which is what lets record->save() in a
    // later test work without naming the store.
    QCOMPARE(store->accounts().at(0)->store(), store.get());

    // An add and a save: two frames for key 0, the first made obsolete by the second.
    const QByteArray frame = accountFrame(0, QStringLiteral("cook@a.com"));
    // An account frame without a password takes 27 bytes plus the e-mail, here 37. The 7-letter
    // addresses used further down make frames of 34 bytes, the number behind the offsets in other
    // tests.
    QCOMPARE(frame.size(), 27 + 10);
    QCOMPARE(fileBytes(dataPath()), frame + frame);

    // An e-mail already stored, in any letter case, changes nothing.
    const WriteResult again = waitFor(store->rememberAccount(QStringLiteral("COOK@A.com"), QStringLiteral("other")));
    // The call succeeds and returns the key already in use. The new password is dropped without a
    // word: trying to keep it would give a warning, as no secret store answers, and the warning
    // would fail this test.
    QVERIFY(again.ok());
    QCOMPARE(again.key, StoreKey::integer(0));
    QCOMPARE(fileBytes(dataPath()), frame + frame);
}

void TestLoginRecordStore::tornTailIsCutAtEveryOffset()
{
    const QByteArray kept = accountFrame(0, QStringLiteral("a@x.com")) + accountFrame(1, QStringLiteral("b@x.com"));
    const QByteArray last = accountFrame(2, QStringLiteral("c@x.com"));
    // Runs from 1 to 33 for a last frame of 34 bytes. With 0 or all 34 bytes the file would be
    // whole, no recovery line would come, and the announced message would count as missing.
    for (qsizetype cut = 1; cut < last.size(); ++cut) {
        QVERIFY(writeBytes(dataPath(), kept + last.first(cut)));
        // Announced anew in each pass, since one call covers one message. The path is escaped
        // because its dots would otherwise match any character. With 5 bytes of the last frame
        // left the line reads offset 68, 2 frames, 5 bytes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Recovered the remembered-login store %1: .* at offset "
                                                               "%2; kept 2 frames and cut the %3 bytes from there on$")
                                                    .arg(QRegularExpression::escape(dataPath()))
                                                    .arg(kept.size())
                                                    .arg(cut)));
        {
            // The inner block closes this store before the same folder is opened again below.
            auto store = openStore();
            QVERIFY2(store, qPrintable(QStringLiteral("cut at %1").arg(cut)));
            QCOMPARE(emails(*store), (QStringList{"a@x.com", "b@x.com"}));
            QCOMPARE(fileBytes(dataPath()), kept);
            // Appending goes on from the end of the last good frame.
            QVERIFY(waitFor(store->rememberAccount(QStringLiteral("d@x.com"), QString())).ok());
        }
        // No message is announced here, so a second recovery line would fail the test: the first
        // open must have left a whole file on disk, not just skipped the tail in memory.
        auto reopened = openStore();
        QCOMPARE(emails(*reopened), (QStringList{"a@x.com", "b@x.com", "d@x.com"}));
    }
}

void TestLoginRecordStore::damagedFileKeepsFramesBeforeTheDamage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<qint64>("goodLength");
    QTest::addColumn<QString>("damage");

    const QByteArray a = accountFrame(0, QStringLiteral("a@x.com"));
    const QByteArray b = accountFrame(1, QStringLiteral("b@x.com"));
    const QByteArray c = accountFrame(2, QStringLiteral("c@x.com"));
    QByteArray damagedB = b;
    // One changed byte past the start of the frame leaves its length as it was, so the frame is
    // still found whole and fails on the checksum.
    damagedB[12] = 'X';

    // The third frame is intact but goes too: what is kept is the run of good frames from the
    // start. With 34 bytes each, the cut is at offset 34 and takes 68 bytes.
    QTest::newRow("damaged checksum in a middle frame")
        << a + damagedB + c << QStringList{"a@x.com"} << qint64(a.size()) << "checksum mismatch";
    QTest::newRow("stray bytes after the last frame")
        << a + b + QByteArray("\x01\x02\x03") << QStringList{"a@x.com", "b@x.com"} << qint64(a.size() + b.size())
        << "3 bytes are too few for a frame";
    // The zeros are read as a frame length of 0. Kept is 1 frame, cut are 64 bytes from offset 34.
    QTest::newRow("zeros after the last frame, as a crash may leave")
        << a + QByteArray(64, '\0') << QStringList{"a@x.com"} << qint64(a.size()) << "frame length 0 is below 8";
}

void TestLoginRecordStore::damagedFileKeepsFramesBeforeTheDamage()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, kept);
    QFETCH(qint64, goodLength);
    QFETCH(QString, damage);

    QVERIFY(writeBytes(dataPath(), file));
    // kept.size() counts accounts but stands for frames in the message. That works because each
    // row has exactly one good frame per account; a row with an account saved twice would need its
    // own count.
    QTest::ignoreMessage(
        QtWarningMsg, qPrintable(recoveryLine(dataPath(), damage, goodLength, kept.size(), file.size() - goodLength)));
    auto store = openStore();
    QVERIFY(store);
    QCOMPARE(emails(*store), kept);
    QCOMPARE(fileBytes(dataPath()), file.first(goodLength));
}

void TestLoginRecordStore::compactsOnceAfterSixtyOneAccounts()
{
    QStringList remembered;
    {
        auto store = openStore();
        // The spy has to exist before the first write, or it could miss a compaction.
        QSignalSpy compactions(store.get(), &LoginRecordStore::compactionFinished);
        QList<QFuture<WriteResult>> writes;
        // All 61 accounts are handed over before any result is waited for, so the writes pile up
        // and their order is put to the test as well. Each account leaves two frames, 122 in all,
        // of which 61 are obsolete.
        for (int i = 0; i < 61; ++i) {
            remembered << QStringLiteral("cook%1@a.com").arg(i);
            writes << store->rememberAccount(remembered.last(), QString());
        }
        for (const QFuture<WriteResult> &write : std::as_const(writes))
            QVERIFY(waitFor(write).ok());
        // QSignalSpy::wait only notices a signal sent after it was called, so the compaction has
        // to finish later than the last write above.
        QVERIFY(compactions.wait());
        QCOMPARE(compactions.count(), 1);
        QCOMPARE(compactions.at(0).at(0).toString(), QString());
        QVERIFY(!QFileInfo::exists(compactionPath()));

        // One frame per account, in key order: the compaction ran after the 61st
        // account (after the 60th, 60 obsolete frames are not yet more than 60).
        QByteArray expected;
        for (int i = 0; i < 61; ++i)
            expected += accountFrame(quint32(i), remembered.at(i));
        QCOMPARE(fileBytes(dataPath()), expected);

        // Appending goes on at the end of the compacted file.
        QVERIFY(waitFor(store->rememberAccount(QStringLiteral("late@a.com"), QString())).ok());
        remembered << QStringLiteral("late@a.com");
        // The new account adds its two frames and no more. Counting obsolete frames starts over
        // after a compaction: there is 1 now, so none follows and the count below stays at 1.
        QCOMPARE(fileBytes(dataPath()).size(), expected.size() + 2 * accountFrame(61, remembered.last()).size());
        QCOMPARE(compactions.count(), 1);
    }
    // The block above has closed the store. Reading the file again shows that the frames added
    // after the compaction landed in the file that replaced the old one.
    auto reopened = openStore();
    QCOMPARE(emails(*reopened), remembered);
    QCOMPARE(reopened->keys().last(), StoreKey::integer(61));
}

void TestLoginRecordStore::interruptedCompactionIsSettledAtOpen_data()
{
    // An empty value means the file is not created at all, which is not the same as a data file of
    // size 0.
    QTest::addColumn<QByteArray>("data"); // empty: no data file
    QTest::addColumn<QByteArray>("compaction");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("restored");

    const QByteArray a = accountFrame(0, QStringLiteral("a@x.com"));
    const QByteArray b = accountFrame(1, QStringLiteral("b@x.com"));
    QTest::newRow("compaction file alone is restored")
        << QByteArray() << a + b << QStringList{"a@x.com", "b@x.com"} << true;
    // The compaction file here holds just 20 of the 34 bytes of a frame. It is dropped without
    // being judged, and the data file stays as it is, including its obsolete first frame.
    QTest::newRow("with the data file, the compaction file is dropped")
        << a + a + b << a.first(20) << QStringList{"a@x.com", "b@x.com"} << false;
}

void TestLoginRecordStore::interruptedCompactionIsSettledAtOpen()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, compaction);
    QFETCH(QStringList, kept);
    QFETCH(bool, restored);

    if (!data.isEmpty())
        QVERIFY(writeBytes(dataPath(), data));
    QVERIFY(writeBytes(compactionPath(), compaction));
    // The line is announced only for a restore. Dropping the leftover file has to happen silently,
    // or init's rule fails the row.
    if (restored)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Restoring the remembered-login store %1 from "
                                                                     "its compaction file %2")
                                                          .arg(dataPath(), compactionPath())));
    auto store = openStore();
    QVERIFY(store);
    QCOMPARE(emails(*store), kept);
    QVERIFY(!QFileInfo::exists(compactionPath()));
    // A restored file takes over the compaction file's bytes exactly; otherwise the data file has
    // not been rewritten.
    QCOMPARE(fileBytes(dataPath()), restored ? compaction : data);
}

void TestLoginRecordStore::failedAppendIsUndone_data()
{
    QTest::addColumn<int>("room"); // bytes that still fit in the file
    QTest::addColumn<QStringList>("afterwards");
    QTest::addColumn<int>("framesWritten");

    const int frame = int(accountFrame(1, QStringLiteral("b@x.com")).size());
    // The file holds 68 bytes, so the limit is 78. The add gets 10 of its 34 bytes in and fails,
    // and the save fails as well.
    QTest::newRow("both writes fail, one part-way") << 10 << QStringList{"a@x.com"} << 0;
    // The limit is 102: the add fits exactly and the save has no room left. The account stays, as
    // its first frame is on disk.
    QTest::newRow("the save fails after the add") << frame << QStringList{"a@x.com", "b@x.com"} << 1;
}

void TestLoginRecordStore::failedAppendIsUndone()
{
    QFETCH(int, room);
    QFETCH(QStringList, afterwards);
    QFETCH(int, framesWritten);

    auto store = openStore();
    QVERIFY(waitFor(store->rememberAccount(QStringLiteral("a@x.com"), QString())).ok());
    const QByteArray before = fileBytes(dataPath());
    QSignalSpy changes(store.get(), &LoginRecordStore::changed);

    WriteResult added;
    WriteResult saved;
    {
        // Both futures are waited for inside this block. Without that the limit could be lifted
        // before the writes are done, and they would succeed.
        const FileSizeLimit limit(before.size() + room);
        const auto record = SaveLoginData::create(QStringLiteral("b@x.com"), QString());
        QFuture<WriteResult> add = store->add(record);
        QFuture<WriteResult> save = record->save();
        // The account is listed as soon as add and save were called, before either result has been
        // waited for. That is why a failed write has something to undo in memory.
        QCOMPARE(emails(*store), (QStringList{"a@x.com", "b@x.com"}));
        added = waitFor(add);
        saved = waitFor(save);
    }
    QCOMPARE(added.ok(), framesWritten == 1);
    QVERIFY(!saved.ok());
    QCOMPARE(saved.error, qt_error_string(EFBIG));
    // The key is handed out even though the write failed, so the caller can tell which record it
    // was about.
    QCOMPARE(saved.key, StoreKey::integer(1));
    QCOMPARE(emails(*store), afterwards);
    // Listeners heard of the add, the save and, when nothing stuck, the undo.
    QCOMPARE(changes.count(), framesWritten == 1 ? 2 : 3);
    // The file is set back to the end of the last write that went through.
    const QByteArray written = framesWritten ? accountFrame(1, QStringLiteral("b@x.com")) : QByteArray();
    QCOMPARE(fileBytes(dataPath()), before + written);

    // Later writes work, and append where the failed ones began.
    QVERIFY(waitFor(store->rememberAccount(QStringLiteral("c@x.com"), QString())).ok());
    // Closed first so that the list below comes from the file, not from memory.
    store.reset();
    auto reopened = openStore();
    QCOMPARE(emails(*reopened), afterwards + QStringList{"c@x.com"});
}

void TestLoginRecordStore::deletesByPositionAndReportsChanges()
{
    auto store = openStore();
    QSignalSpy changes(store.get(), &LoginRecordStore::changed);
    QVERIFY(waitFor(store->rememberAccount(QStringLiteral("a@x.com"), QString())).ok());
    QVERIFY(waitFor(store->rememberAccount(QStringLiteral("b@x.com"), QString())).ok());
    // Insert and replacement for each account.
    QCOMPARE(changes.count(), 4);

    // Deleting an account also asks the secret store to drop its password; without
    // one, that part fails with a line and the deletion stands.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The password for a@x.com could not be removed from the "
                                                           "system's secret store: .+")));
    const WriteResult deleted = waitFor(store->deleteAt(0));
    // A failed secret store is reported in secretError and leaves ok() true, because ok() speaks
    // for the write to the file.
    QVERIFY(deleted.ok());
    QVERIFY(!deleted.secretError.isEmpty());
    QCOMPARE(deleted.key, StoreKey::integer(0));
    QCOMPARE(changes.count(), 5);
    QCOMPARE(changes.last().at(0).value<StoreKey>(), StoreKey::integer(0));
    QCOMPARE(emails(*store), QStringList{"b@x.com"});
    QCOMPARE(store->keys(), QList<StoreKey>{StoreKey::integer(1)});
    const QByteArray file = fileBytes(dataPath());
    // A deletion is an appended frame of 13 bytes; the frames of the deleted account stay in the
    // file before it.
    QCOMPARE(file.last(13), FrameCodec::encodeDeletion(StoreKey::integer(0)));

    QCOMPARE(waitFor(store->deleteAt(1)).error, "there is no key at position 1 (the store holds 1)");
    // Deleting a key that is already gone counts as success, yet appends no frame and sends no
    // signal, as the next two checks show.
    QVERIFY(waitFor(store->deleteKey(StoreKey::integer(0))).ok());
    QCOMPARE(fileBytes(dataPath()), file);
    QCOMPARE(changes.count(), 5);

    store.reset();
    QCOMPARE(emails(*openStore()), QStringList{"b@x.com"});
}

void TestLoginRecordStore::readsOtherKindsOfKeysAndValues()
{
    // Written by another program: a text key, a value holding nothing, and an account
    // that still carries its password in field 1.
    QVERIFY(writeBytes(dataPath(), FrameCodec::encodeValue(StoreKey::text("note"), QStringLiteral("hi"))
                                       + FrameCodec::encodeValue(StoreKey::integer(7), std::monostate())
                                       + accountFrame(3, QStringLiteral("old@x.com"), QStringLiteral("old-pass"))));
    auto store = openStore();
    QVERIFY(store);
    QCOMPARE(store->length(), 3);
    // Keys are listed in sorted order, not in file order: integers ascending, then text. The file
    // has them as "note", 7, 3.
    QCOMPARE(store->keys(), (QList<StoreKey>{StoreKey::integer(3), StoreKey::integer(7), StoreKey::text("note")}));
    QCOMPARE(std::get<QString>(store->values().at(2)), QStringLiteral("hi"));
    QCOMPARE(emails(*store), QStringList{"old@x.com"});

    // The password from the file is used as it is; the secret store is not asked.
    const LoginSecrets::Result secret = waitFor(store->fetchPassword(store->accounts().at(0)));
    QCOMPARE(secret.password, QStringLiteral("old-pass"));
    QVERIFY(secret.ok());

    // Positions count every live key; new accounts follow the highest integer key.
    QVERIFY(waitFor(store->deleteAt(2)).ok());
    // The highest integer key is 7, so the new account gets 8, although key 7 holds no account and
    // the free keys 0 to 2 are lower.
    QCOMPARE(waitFor(store->rememberAccount(QStringLiteral("new@x.com"), QString())).key, StoreKey::integer(8));
    store.reset();
    QCOMPARE(openStore()->keys(), (QList<StoreKey>{StoreKey::integer(3), StoreKey::integer(7), StoreKey::integer(8)}));
}

void TestLoginRecordStore::unreadableStoreIsLeftUntouched_data()
{
    QTest::addColumn<bool>("compaction");  // the file is the compaction file, else the data file
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder in the file's place
    QTest::addColumn<QString>("reason");

    // A value of type 3 (a number) under a correct checksum, after a good frame.
    const QByteArray unreadable = accountFrame(0, QStringLiteral("a@x.com"))
                                  + sealedFrame(QByteArray::fromHex("0001000000"
                                                                    "03")
                                                + QByteArray(8, '\0'));
    const QString unreadableReason = QStringLiteral("the frame at offset 34 can't be read: value type 3, which this "
                                                    "program cannot read");
    QTest::newRow("a value type this program can't read") << false << unreadable << unreadableReason;
    QTest::newRow("a lone compaction file that can't be read") << true << unreadable << unreadableReason;
    // Empty bytes make the test create a folder at the data path, so opening it for writing fails
    // with EISDIR.
    QTest::newRow("the data file is a folder") << false << QByteArray() << qt_error_string(EISDIR);
}

void TestLoginRecordStore::unreadableStoreIsLeftUntouched()
{
    QFETCH(bool, compaction);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = compaction ? compactionPath() : dataPath();
    if (bytes.isEmpty())
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(writeBytes(path, bytes));
    // Taken before the open, so that a file the failed open created, changed or removed shows up
    // in the comparison at the end.
    const QMap<QString, QByteArray> before = folderContents();

    LoginRecordStore::OpenResult opened = LoginRecordStore::open(m_dir->path(), LoginRecordStore::rememberedLoginsName);
    QVERIFY(!opened.store);
    // Tells this failure apart from a store held by another process, which callers report
    // differently.
    QVERIFY(!opened.heldElsewhere);
    QCOMPARE(opened.error, QStringLiteral("Cannot open the remembered-login store %1: %2").arg(path, reason));
    // Not even the lock file stays behind.
    QCOMPARE(folderContents().keys(), before.keys());
    QVERIFY(folderContents() == before);
}

void TestLoginRecordStore::secondProcessCannotOpenAHeldStore()
{
    // This test works in a temporary home, not in m_dir: the helper is given no folder, so the
    // store opened here has to lie where the helper's startup looks for it.
    TempHome home;
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    auto run = [] {
        const HelperRun helper = runHelper(QStringLiteral(STORE_HELPER), {QStringLiteral("startup")});
        return std::pair(helper.exitCode, helper.err);
    };

    LoginRecordStore::OpenResult held = LoginRecordStore::open(dataFolder, LoginRecordStore::rememberedLoginsName);
    QVERIFY(held.store);
    QVERIFY(waitFor(held.store->rememberAccount(QStringLiteral("a@x.com"), QString())).ok());
    const QByteArray file = fileBytes(held.store->paths().data);
    // As if the first process were in the middle of a compaction: the second must
    // keep its hands off that file too, since it never gets the lock.
    const QByteArray compacting = accountFrame(0, QStringLiteral("a@x.com"));
    QVERIFY(writeBytes(held.store->paths().compaction, compacting));

    const auto [refusedCode, refusedOutput] = run();
    QCOMPARE(refusedCode, ExitCode::cannotStart);
    QVERIFY2(refusedOutput.endsWith(QStringLiteral("Ravelmoor KDS is already running for this user.\n")),
             qPrintable(refusedOutput));
    QCOMPARE(fileBytes(held.store->paths().data), file);
    QCOMPARE(fileBytes(held.store->paths().compaction), compacting);

    // Gives up the lock. The compaction file is still there, so the second run starts on a folder
    // that has both files.
    held.store.reset();
    const auto [code, output] = run();
    QCOMPARE(code, 0);
    QVERIFY2(!output.contains(QStringLiteral("running")), qPrintable(output));
}

void TestLoginRecordStore::withoutSecretStoreOnlyTheEmailIsKept()
{
    const QString email = QStringLiteral("cook@a.com");
    const QString password = QStringLiteral("hunter2-kitchen");
    {
        auto store = openStore();
        // Has to be announced before the call that causes it, or init's rule would count the
        // warning as a failure.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The password for cook@a.com is not kept: the "
                                                               "system's secret store did not take it \\(.+\\)\\. "
                                                               "Picking this account fills in the e-mail only\\.$")));
        const WriteResult result = waitFor(store->rememberAccount(email, password));
        QVERIFY(result.ok());
        QVERIFY(!result.secretError.isEmpty());
        QCOMPARE(emails(*store), QStringList{email});
        // Not kept now means the same as after a restart.
        QCOMPARE(store->accounts().at(0)->password(), QString());
    }
    // Checks the raw bytes, which would also reveal a password left in the first, obsolete frame.
    QVERIFY(!fileBytes(dataPath()).contains(password.toUtf8()));
    QCOMPARE(fileBytes(dataPath()), accountFrame(0, email) + accountFrame(0, email));

    auto reopened = openStore();
    QCOMPARE(emails(*reopened), QStringList{email});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The password for cook@a.com could not be "
                                                                         "read from the system's secret store: .+")));
    // This account has no password in the file, so the secret store is asked and its failure comes
    // back as a warning and in secret.error. An account that carries one in the file is answered
    // from there.
    const LoginSecrets::Result secret = waitFor(reopened->fetchPassword(reopened->accounts().at(0)));
    QCOMPARE(secret.password, QString());
    QVERIFY(!secret.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestLoginRecordStore)
#include "tst_login_record_store.moc"
