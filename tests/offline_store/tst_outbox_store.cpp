// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_codec.h"
#include "offline_store/outbox_store.h"

#include "store_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The outbox's file on a real disk: what is written comes back after a reopen, in
// the order it was made; a damaged tail is cut with its bytes kept aside, and a
// damaged frame before whole ones costs only its own bytes, kept aside too; records
// this program can't read stay in the file, through compactions, untouched.
class TestOutboxStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void recordsComeBackInOrder();
    void damagedTailIsCutAndKept();
    void damagedMiddleCostsOnlyItsOwnBytes_data();
    void damagedMiddleCostsOnlyItsOwnBytes();
    void unreadRecordsStayInTheFile_data();
    void unreadRecordsStayInTheFile();
    void secondOpeningIsRefused();

private:
    // Opens a store on the folder and waits for its contents.
    std::unique_ptr<OutboxStore> open(OutboxStore::Contents *contents);
    // Waits until `written` has been called back (writes finish in the order given).
    static void waitUntil(const bool &written);
    QString dataPath() const { return m_folder->path() + QStringLiteral("/outbox.store"); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

// Equal arguments give equal records, so a test can rebuild the expected record from the kotId and
// word it read back. The values are chosen to strain the encoding: the label has accents and a
// character that takes two UTF-16 units, and the times don't fit in 32 bits.
OutboxRecord change(const QString &kotId, const QString &word)
{
    OutboxRecord record;
    record.kind = QStringLiteral("item");
    record.method = QStringLiteral("POST");
    record.url = QStringLiteral("http://127.0.0.1:8080/api/MenuMaster/updatePoskotOrder?kot_id=%1").arg(kotId);
    record.body = QStringLiteral("{}");
    record.kotId = kotId;
    record.orderId = QStringLiteral("1041");
    record.itemId = QStringLiteral("77");
    record.shopId = QStringLiteral("42");
    record.word = word;
    record.label = QStringLiteral("Crème brûlée 🍮");
    record.madeAtMs = 1765707582318;
    record.attempts = 3;
    record.lastError = QStringLiteral("Connection refused");
    record.holdUntilMs = 1765707590000;
    return record;
}

// The bytes the store is expected to have on disk for one record. Tests use them both to prepare a
// file and to compare the file afterwards.
QByteArray changeFrame(quint32 key, const OutboxRecord &record)
{
    return FrameCodec::encodeValue(StoreKey::integer(key), record);
}

} // namespace

void TestOutboxStore::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// A refused or failed opening also returns a store and sets contents->error; callers must look at
// that, not at the pointer.
std::unique_ptr<OutboxStore> TestOutboxStore::open(OutboxStore::Contents *contents)
{
    auto store = std::make_unique<OutboxStore>(m_folder->path());
    std::optional<OutboxStore::Contents> opened;
    // The callback writes to a local variable of this function. That holds because the function
    // returns after the callback has come, and a timeout ends the process through qFatal.
    store->open([&opened](const OutboxStore::Contents &result) { opened = result; });
    if (!QTest::qWaitFor([&opened] { return opened.has_value(); }, 10000))
        qFatal("the outbox did not open in time");
    *contents = *opened;
    return store;
}

// The flag has to come by reference: qWaitFor runs the event loop, the write's callback changes
// the caller's variable meanwhile, and a copy would stay false until the timeout.
void TestOutboxStore::waitUntil(const bool &written)
{
    if (!QTest::qWaitFor([&written] { return written; }, 10000))
        qFatal("the outbox did not write in time");
}

void TestOutboxStore::recordsComeBackInOrder()
{
    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> store = open(&contents);
    QCOMPARE(contents.error, QString());
    QVERIFY(contents.records.isEmpty());
    QVERIFY(store->isOpen());

    const QList<OutboxRecord> made{change("KOT-1", "Ready"), change("KOT-2", "Served"), change("KOT-1", "Served")};
    QList<StoreKey> keys;
    QStringList errors;
    // The writes are queued without waiting for one another; their errors are gathered by callback
    // and compared after the last write below has finished.
    for (const OutboxRecord &record : made) {
        keys.append(store->nextKey());
        store->put(keys.last(), record, [&errors](const QString &error) { errors.append(error); });
    }
    QCOMPARE(keys, (QList<StoreKey>{StoreKey::integer(0), StoreKey::integer(1), StoreKey::integer(2)}));
    // The second change reached its back office; the third failed once more.
    store->remove(keys.at(1));
    // Putting a record under a key already in use replaces the earlier one. After the reopen key 2
    // must therefore give one record, with attempts at 4 and not 3.
    OutboxRecord tried = made.at(2);
    tried.attempts = 4;
    bool written = false;
    store->put(keys.at(2), tried, [&written](const QString &) { written = true; });
    waitUntil(written);
    // Three empty strings mean that all three first puts called back, and without error. They were
    // queued before the awaited write, so none can still be pending.
    QCOMPARE(errors, QStringList(3, QString()));
    // The old store must be gone before the folder is opened again. Assigning directly would run
    // open() while the old one still held the lock, and the opening would be refused.
    store.reset();

    store = open(&contents);
    QCOMPARE(contents.error, QString());
    // The deleted record is simply gone: it must not be counted among those the program couldn't
    // read.
    QCOMPARE(contents.keptUnread, 0);
    QCOMPARE(contents.records.size(), 2);
    QCOMPARE(contents.records.at(0).first, StoreKey::integer(0));
    QCOMPARE(contents.records.at(0).second, made.at(0));
    QCOMPARE(contents.records.at(1).first, StoreKey::integer(2));
    QCOMPARE(contents.records.at(1).second, tried);
    // New keys go above every key the file has held, the deleted ones included.
    QCOMPARE(store->nextKey(), StoreKey::integer(3));
}

void TestOutboxStore::damagedTailIsCutAndKept()
{
    const QByteArray first = changeFrame(0, change("KOT-1", "Ready"));
    const QByteArray second = changeFrame(1, change("KOT-2", "Ready"));
    // The second frame was being written when the power went.
    const QByteArray torn = second.first(second.size() / 2);
    QVERIFY(writeBytes(dataPath(), first + torn));

    // The expected warning is announced before the opening that prints it, and the test fails if
    // it doesn't come. Both places marked %3 take the same number, the bytes left of the torn
    // frame, because arg() fills every occurrence of a marker.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Recovered the outbox %1: a frame of %2 bytes runs past the "
                                                        "end of the file \\(%3 bytes left\\) at offset %4; kept 1 "
                                                        "frames and cut the %3 bytes from there on$")
                                             .arg(QRegularExpression::escape(dataPath()))
                                             .arg(second.size())
                                             .arg(torn.size())
                                             .arg(first.size())));
    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> store = open(&contents);
    QCOMPARE(contents.error, QString());
    QCOMPARE(contents.records.size(), 1);
    QCOMPARE(contents.records.at(0).second.kotId, QStringLiteral("KOT-1"));
    QCOMPARE(fileBytes(dataPath()), first);
    QCOMPARE(fileBytes(dataPath() + QStringLiteral(".damaged")), torn);

    // Appends go on from the end of the good part.
    const StoreKey key = store->nextKey();
    // The torn frame was for key 1 but was never read whole, so key 1 is free to be given out
    // again.
    QCOMPARE(key, StoreKey::integer(1));
    bool written = false;
    store->put(key, change("KOT-3", "Ready"), [&written](const QString &) { written = true; });
    waitUntil(written);
    store.reset();
    store = open(&contents);
    QCOMPARE(contents.records.size(), 2);
    QCOMPARE(contents.records.at(1).second.kotId, QStringLiteral("KOT-3"));
}

void TestOutboxStore::damagedMiddleCostsOnlyItsOwnBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("kotIds");          // of the records read back, in key order
    QTest::addColumn<QList<QByteArray>>("keptAside"); // .damaged, .damaged.1 …
    QTest::addColumn<QStringList>("lines");           // patterns of the console lines; <file>: the data file
    QTest::addColumn<quint32>("nextKey");

    const QByteArray first = changeFrame(0, change("KOT-1", "Ready"));
    const QByteArray second = changeFrame(1, change("KOT-2", "Ready"));
    const QByteArray third = changeFrame(2, change("KOT-3", "Served"));
    const QByteArray fourth = changeFrame(3, change("KOT-4", "Ready"));
    QByteArray flipped = second;
    // One bit changes in the middle of the frame, away from the length at its start. The reader
    // still finds the frame's extent, but the checksum no longer fits.
    flipped[second.size() / 2] = char(flipped[second.size() / 2] ^ 0x20);
    const QByteArray zeros(512, '\0');
    // A placeholder is needed because Qt runs this function before init() makes the row's folder,
    // so the real path isn't known yet. The test puts it in.
    const QString file = QStringLiteral("<file>");
    // Builds the pattern for damage that has a whole frame after it. With damage at offset 100 and
    // 40 bytes long, the line names offset 100, 40 bytes and the next frame at 140.
    const auto middle = [&file](const QString &problem, qint64 at, qint64 bytes) {
        return QStringLiteral("^Recovered the outbox %1: %2 at offset %3; took out the %4 bytes up to the next whole "
                              "frame at offset %5$")
            .arg(file, QRegularExpression::escape(problem))
            .arg(at)
            .arg(bytes)
            .arg(at + bytes);
    };

    // The expected next key is one above the highest key read: frames 0 and 2 survive, so 3.
    QTest::newRow("a bit flipped in a middle frame")
        << first + flipped + third << QStringList{"KOT-1", "KOT-3"} << QList<QByteArray>{flipped}
        << QStringList{middle("checksum mismatch", first.size(), second.size())} << quint32(3);
    // The block wipes out the end of frame 1 and the first 30 bytes of frame 2, so there is no
    // whole frame between them. Both are lost as a single piece of 20 + 512 + (third's size - 30)
    // bytes, with one warning and one file kept aside. Keys 0 and 3 survive, hence next key 4.
    QTest::newRow("a zeroed block over the end of one frame and the start of the next")
        << first + second.first(20) + zeros + third.sliced(30) + fourth << QStringList{"KOT-1", "KOT-4"}
        << QList<QByteArray>{second.first(20) + zeros + third.sliced(30)}
        << QStringList{middle("checksum mismatch", first.size(), 20 + zeros.size() + third.size() - 30)} << quint32(4);
    // Damage at offset 0 leaves no good frame before it; the reader still has to find the one
    // after it.
    QTest::newRow("the first frame damaged")
        << flipped + third << QStringList{"KOT-3"} << QList<QByteArray>{flipped}
        << QStringList{middle("checksum mismatch", 0, flipped.size())} << quint32(3);
    // Three separate losses, each with its own warning and file. The 16 zeros read as a frame
    // length of 0, which is below the minimum of 8. The last 7 bytes have no whole frame after
    // them, so they are cut as a tail, with the wording for tails, and not taken out as a middle.
    QTest::newRow("two damaged frames and a torn tail")
        << first + flipped + third + zeros.first(16) + fourth + second.first(7)
        << QStringList{"KOT-1", "KOT-3", "KOT-4"} << QList<QByteArray>{flipped, zeros.first(16), second.first(7)}
        << QStringList{middle("checksum mismatch", first.size(), flipped.size()),
                       middle("frame length 0 is below 8", first.size() + flipped.size() + third.size(), 16),
                       QStringLiteral("^Recovered the outbox %1: a frame of %2 bytes runs past the end of the file "
                                      "\\(7 bytes left\\) at offset %3; kept 3 frames and cut the 7 bytes from "
                                      "there on$")
                           .arg(file)
                           .arg(second.size())
                           .arg(first.size() + flipped.size() + third.size() + 16 + fourth.size())}
        << quint32(4);
}

void TestOutboxStore::damagedMiddleCostsOnlyItsOwnBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, kotIds);
    QFETCH(QList<QByteArray>, keptAside);
    QFETCH(QStringList, lines);
    QFETCH(quint32, nextKey);
    QVERIFY(writeBytes(dataPath(), file));

    // Announced messages are swallowed first, once each, and whatever warning remains fails the
    // test. So the opening may print exactly the expected lines, and the second opening below
    // none.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // The loop takes each line by value because replace() changes it. The path is escaped since it
    // goes into a pattern, where its dots would otherwise match any character.
    for (QString line : std::as_const(lines))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line.replace(QStringLiteral("<file>"),
                                                                           QRegularExpression::escape(dataPath()))));
    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> store = open(&contents);
    QCOMPARE(contents.error, QString());
    QStringList read;
    for (const auto &[key, record] : std::as_const(contents.records)) {
        read.append(record.kotId);
        // Comparing whole records, not just their ids, shows that the frames next to the damage
        // came through with every field intact.
        QCOMPARE(record, change(record.kotId, record.word));
    }
    QCOMPARE(read, kotIds);
    // The pieces are numbered in file order, the first without a number: three pieces give
    // .damaged, .damaged.1 and .damaged.2.
    for (qsizetype copy = 0; copy < keptAside.size(); ++copy) {
        const QString suffix = copy == 0 ? QStringLiteral(".damaged") : QStringLiteral(".damaged.%1").arg(copy);
        QCOMPARE(fileBytes(dataPath() + suffix), keptAside.at(copy));
    }
    // The next free name must be unused, .damaged.1 after one piece or .damaged.3 after three, so
    // no piece was kept twice or split.
    QVERIFY(!QFile::exists(dataPath() + QStringLiteral(".damaged.%1").arg(keptAside.size())));
    // Taking bytes out of the middle must not leave a work file in the folder.
    QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/outbox.compact")));
    // New keys go above every key read, those after the damage included.
    QCOMPARE(store->nextKey(), StoreKey::integer(nextKey));

    // The file now holds the whole frames alone: appends go on after them, and the
    // next opening reads everything without a word.
    bool written = false;
    store->put(StoreKey::integer(nextKey), change("KOT-9", "Ready"), [&written](const QString &) { written = true; });
    waitUntil(written);
    store.reset();
    store = open(&contents);
    QCOMPARE(contents.error, QString());
    // Exactly one record more than before. It is last because the records come in key order and
    // its key is the highest.
    QCOMPARE(contents.records.size(), kotIds.size() + 1);
    QCOMPARE(contents.records.last().second.kotId, QStringLiteral("KOT-9"));
}

void TestOutboxStore::unreadRecordsStayInTheFile_data()
{
    QTest::addColumn<QByteArray>("frame");

    const QByteArray key7 = QByteArray::fromHex("0007000000");
    // These two rows build the frame's content by hand and have sealedFrame() wrap it, so what
    // can't be read is the value inside and not a damaged frame.
    QTest::newRow("a value type of a later version") << sealedFrame(key7 + QByteArray::fromHex("2a03616263"));
    QTest::newRow("a number field that is not a number")
        << sealedFrame(key7 + QByteArray::fromHex("21010c04") + QByteArray::fromHex("03000000") + "two");
    // From here on the codec writes the frames, and they are well formed. They go unread because
    // the value isn't an outbox record or, in the last row, because a proper record sits under a
    // key that isn't an integer.
    QTest::newRow("a remembered account") << FrameCodec::encodeValue(StoreKey::integer(7), AccountFields{"a@b.c", ""});
    QTest::newRow("text") << FrameCodec::encodeValue(StoreKey::integer(7), QStringLiteral("note"));
    QTest::newRow("a record under a text key")
        << FrameCodec::encodeValue(StoreKey::text("x"), change("KOT-9", "Ready"));
}

void TestOutboxStore::unreadRecordsStayInTheFile()
{
    QFETCH(QByteArray, frame);
    const QByteArray good = changeFrame(0, change("KOT-1", "Ready"));
    QVERIFY(writeBytes(dataPath(), good + frame));

    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> store = open(&contents);
    QCOMPARE(contents.error, QString());
    // An unread record is counted but is no error: the store opens and the good record before it
    // is delivered.
    QCOMPARE(contents.keptUnread, 1);
    QCOMPARE(contents.records.size(), 1);
    QCOMPARE(contents.records.at(0).first, StoreKey::integer(0));

    // Enough traffic for a compaction: the unread frame is copied as it is.
    QSignalSpy compacted(store.get(), &OutboxStore::compactionFinished);
    bool written = false;
    // 70 rounds of a put and a remove make 140 writes and leave no new record behind, so the
    // compacted file must be back to the two frames it started with.
    for (int round = 0; round < 70; ++round) {
        const StoreKey key = store->nextKey();
        store->put(key, change("KOT-2", "Ready"));
        store->remove(key, [&written](const QString &) { written = true; });
    }
    waitUntil(written);
    QTRY_COMPARE(compacted.size(), 1);
    // The signal's first argument is the error text, empty when the compaction succeeded.
    QCOMPARE(compacted.at(0).at(0).toString(), QString());
    // A comparison byte for byte: the unread frame is neither dropped nor encoded anew, and it
    // keeps its place after the good one.
    QCOMPARE(fileBytes(dataPath()), good + frame);
    store.reset();

    store = open(&contents);
    QCOMPARE(contents.keptUnread, 1);
    QCOMPARE(contents.records.size(), 1);
}

void TestOutboxStore::secondOpeningIsRefused()
{
    OutboxStore::Contents contents;
    // This store has to stay alive to the end of the test, since it is what holds the lock on
    // outbox.lock. The refusal applies within one process as well.
    std::unique_ptr<OutboxStore> first = open(&contents);
    QCOMPARE(contents.error, QString());

    OutboxStore::Contents refused;
    std::unique_ptr<OutboxStore> second = open(&refused);
    QCOMPARE(
        refused.error,
        QStringLiteral("Cannot open the outbox %1/outbox.lock: another process holds its lock").arg(m_folder->path()));
    QVERIFY(!second->isOpen());
    bool failed = false;
    // A store that didn't open calls back with an error before put() returns, which is why the
    // flag is checked without waiting.
    second->put(StoreKey::integer(0), change("KOT-1", "Ready"),
                [&failed](const QString &error) { failed = !error.isEmpty(); });
    QVERIFY(failed);
}

// No GUI is needed, but the application object is: qWaitFor and the store's callbacks depend on
// its event loop.
QTEST_GUILESS_MAIN(TestOutboxStore)
#include "tst_outbox_store.moc"
