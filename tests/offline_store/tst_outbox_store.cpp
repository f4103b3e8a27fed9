// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_codec.h"
#include "offline_store/outbox_store.h"

#include "store_test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The outbox's file on a real disk: what is written comes back after a reopen, in
// the order it was made; a damaged tail is cut with its bytes kept aside; records
// this program can't read stay in the file, through compactions, untouched.
class TestOutboxStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void recordsComeBackInOrder();
    void damagedTailIsCutAndKept();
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

std::unique_ptr<OutboxStore> TestOutboxStore::open(OutboxStore::Contents *contents)
{
    auto store = std::make_unique<OutboxStore>(m_folder->path());
    std::optional<OutboxStore::Contents> opened;
    store->open([&opened](const OutboxStore::Contents &result) { opened = result; });
    if (!QTest::qWaitFor([&opened] { return opened.has_value(); }, 10000))
        qFatal("the outbox did not open in time");
    *contents = *opened;
    return store;
}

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
    for (const OutboxRecord &record : made) {
        keys.append(store->nextKey());
        store->put(keys.last(), record, [&errors](const QString &error) { errors.append(error); });
    }
    QCOMPARE(keys, (QList<StoreKey>{StoreKey::integer(0), StoreKey::integer(1), StoreKey::integer(2)}));
    // The second change reached its back office; the third failed once more.
    store->remove(keys.at(1));
    OutboxRecord tried = made.at(2);
    tried.attempts = 4;
    bool written = false;
    store->put(keys.at(2), tried, [&written](const QString &) { written = true; });
    waitUntil(written);
    QCOMPARE(errors, QStringList(3, QString()));
    store.reset();

    store = open(&contents);
    QCOMPARE(contents.error, QString());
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

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Recovered the outbox %1: a frame of %2 bytes runs past the "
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
    QCOMPARE(key, StoreKey::integer(1));
    bool written = false;
    store->put(key, change("KOT-3", "Ready"), [&written](const QString &) { written = true; });
    waitUntil(written);
    store.reset();
    store = open(&contents);
    QCOMPARE(contents.records.size(), 2);
    QCOMPARE(contents.records.at(1).second.kotId, QStringLiteral("KOT-3"));
}

void TestOutboxStore::unreadRecordsStayInTheFile_data()
{
    QTest::addColumn<QByteArray>("frame");

    const QByteArray key7 = QByteArray::fromHex("0007000000");
    QTest::newRow("a value type of a later version") << sealedFrame(key7 + QByteArray::fromHex("2a03616263"));
    QTest::newRow("a number field that is not a number")
        << sealedFrame(key7 + QByteArray::fromHex("21010c04") + QByteArray::fromHex("03000000") + "two");
    QTest::newRow("a remembered account") << FrameCodec::encodeValue(StoreKey::integer(7), AccountFields{"a@b.c", ""});
    QTest::newRow("text") << FrameCodec::encodeValue(StoreKey::integer(7), QStringLiteral("note"));
    QTest::newRow("a record under a text key") << FrameCodec::encodeValue(StoreKey::text("x"), change("KOT-9", "Ready"));
}

void TestOutboxStore::unreadRecordsStayInTheFile()
{
    QFETCH(QByteArray, frame);
    const QByteArray good = changeFrame(0, change("KOT-1", "Ready"));
    QVERIFY(writeBytes(dataPath(), good + frame));

    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> store = open(&contents);
    QCOMPARE(contents.error, QString());
    QCOMPARE(contents.keptUnread, 1);
    QCOMPARE(contents.records.size(), 1);
    QCOMPARE(contents.records.at(0).first, StoreKey::integer(0));

    // Enough traffic for a compaction: the unread frame is copied as it is.
    QSignalSpy compacted(store.get(), &OutboxStore::compactionFinished);
    bool written = false;
    for (int round = 0; round < 70; ++round) {
        const StoreKey key = store->nextKey();
        store->put(key, change("KOT-2", "Ready"));
        store->remove(key, [&written](const QString &) { written = true; });
    }
    waitUntil(written);
    QTRY_COMPARE(compacted.size(), 1);
    QCOMPARE(compacted.at(0).at(0).toString(), QString());
    QCOMPARE(fileBytes(dataPath()), good + frame);
    store.reset();

    store = open(&contents);
    QCOMPARE(contents.keptUnread, 1);
    QCOMPARE(contents.records.size(), 1);
}

void TestOutboxStore::secondOpeningIsRefused()
{
    OutboxStore::Contents contents;
    std::unique_ptr<OutboxStore> first = open(&contents);
    QCOMPARE(contents.error, QString());

    OutboxStore::Contents refused;
    std::unique_ptr<OutboxStore> second = open(&refused);
    QCOMPARE(refused.error, QStringLiteral("Cannot open the outbox %1/outbox.lock: another process holds its lock")
                                .arg(m_folder->path()));
    QVERIFY(!second->isOpen());
    bool failed = false;
    second->put(StoreKey::integer(0), change("KOT-1", "Ready"), [&failed](const QString &error) {
        failed = !error.isEmpty();
    });
    QVERIFY(failed);
}

QTEST_GUILESS_MAIN(TestOutboxStore)
#include "tst_outbox_store.moc"
