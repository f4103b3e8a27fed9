// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/kept_list_store.h"

#include "small_mount.h"
#include "store_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(KeptList)

// The boards' last lists on a real disk: a list comes back byte for byte for the
// shop and terminal it was kept for and for no one else; the newest list replaces
// the last whole, a failed write leaves the last one as it was; the files are the
// user's alone; a damaged file is named in one line and not shown; removing them
// leaves nothing.
class TestKeptListStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void listComesBackAsKept_data();
    void listComesBackAsKept();
    void newestListReplacesTheLast();
    void filesAreTheUsersAlone();
    void anotherShopOrTerminalGetsNothing_data();
    void anotherShopOrTerminalGetsNothing();
    void damagedFileIsIgnored_data();
    void damagedFileIsIgnored();
    void nothingKeptIsNoNews();
    void removeAllLeavesNothing();
    void failedWriteLeavesTheLastList();

private:
    // What the store gives back for `board`, `shop` and `terminal`, once it answered.
    static std::optional<KeptList> recalled(KeptListStore &store, const QString &board,
                                            const QString &shop = QStringLiteral("42"),
                                            const QString &terminal = QStringLiteral("Grill"));
    // Keeps `list` as `board`'s and waits until it is on the disk (or failed).
    static QString keptWhole(KeptListStore &store, const QString &board, const KeptList &list);
    // Holds the store's thread until release(): it waits to read a pipe nobody writes.
    void holdThread(KeptListStore &store);
    void releaseThread();

    QString m_pipe;

    std::unique_ptr<QTemporaryDir> m_data;
};

namespace {

KeptList listOf(const QByteArray &body, const QString &shop = QStringLiteral("42"),
                const QString &terminal = QStringLiteral("Grill"))
{
    return KeptList{shop, terminal, 1765707582318, QByteArrayLiteral("application/json; charset=utf-8"), body};
}

const QByteArray kTwoTickets =
    R"({"success":true,"data":{"order_list":[{"kot_id":"KOT-201","order_id":"1041"},{"kot_id":"KOT-202","order_id":"1042"}]}})";

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

void TestKeptListStore::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
}

std::optional<KeptList> TestKeptListStore::recalled(KeptListStore &store, const QString &board, const QString &shop,
                                                    const QString &terminal)
{
    bool answered = false;
    std::optional<KeptList> list;
    store.recall(board, shop, terminal, [&](const std::optional<KeptList> &kept) {
        answered = true;
        list = kept;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        qFatal("the kept list store did not answer");
    return list;
}

void TestKeptListStore::holdThread(KeptListStore &store)
{
    QVERIFY(QDir().mkpath(store.folder()));
    m_pipe = store.pathOf(QStringLiteral("held"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
    // Opening the pipe to read it waits for a writer: the thread is held there.
    store.recall(QStringLiteral("held"), QStringLiteral("42"), QStringLiteral("Grill"),
                 [](const std::optional<KeptList> &) {});
}

void TestKeptListStore::releaseThread()
{
    // The reading end is open once a writer can open without waiting; closing it
    // again gives the reader an empty file, which it names and ignores.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Kept list %1 ignored: it is not a kept list").arg(m_pipe)));
    const QByteArray name = QFile::encodeName(m_pipe);
    int writer = -1;
    // A loaded machine may take its time to start the thread.
    QVERIFY(QTest::qWaitFor(
        [&] {
            writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            return writer >= 0;
        },
        60000));
    ::close(writer);
}

QString TestKeptListStore::keptWhole(KeptListStore &store, const QString &board, const KeptList &list)
{
    QSignalSpy written(&store, &KeptListStore::written);
    store.keep(board, list);
    if (!written.wait(10000))
        qFatal("the kept list was not written");
    return written.last().at(1).toString();
}

void TestKeptListStore::listComesBackAsKept_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<KeptList>("list");
    QTest::newRow("the live board") << "live" << listOf(kTwoTickets);
    QTest::newRow("a status's tab") << "status-3" << listOf(kTwoTickets);
    QTest::newRow("an empty answer") << "live" << listOf(QByteArray());
    // The body is kept as bytes: line ends, a NUL and bytes that are no UTF-8 stay.
    QTest::newRow("any bytes") << "live" << listOf(QByteArray("{\n\"a\":\r\n1}\0\xff\xfe\n", 14));
    QTest::newRow("a shop without terminals") << "live" << listOf(kTwoTickets, QStringLiteral("HB-07"), QString());
    QTest::newRow("names beyond ASCII") << "live"
                                        << listOf(kTwoTickets, QStringLiteral("Café \"Nord\"\n"),
                                                  QStringLiteral("Pâtisserie ☕"));
}

void TestKeptListStore::listComesBackAsKept()
{
    QFETCH(QString, board);
    QFETCH(KeptList, list);
    {
        KeptListStore store(m_data->path());
        QCOMPARE(keptWhole(store, board, list), QString());
    }
    // Another store on the folder, as after a restart.
    KeptListStore store(m_data->path());
    const std::optional<KeptList> back = recalled(store, board, list.shopId, list.terminal);
    QVERIFY(back);
    QCOMPARE(*back, list);
    QVERIFY(!recalled(store, board == QLatin1String("live") ? QStringLiteral("status-1") : QStringLiteral("live"),
                      list.shopId, list.terminal));
}

void TestKeptListStore::newestListReplacesTheLast()
{
    KeptListStore store(m_data->path());
    QCOMPARE(keptWhole(store, QStringLiteral("live"), listOf("first")), QString());
    // Lists handed over while the disk is busy: only the newest is written.
    QSignalSpy written(&store, &KeptListStore::written);
    holdThread(store);
    for (int list = 2; list <= 50; ++list) {
        KeptList next = listOf(QByteArray(20000, 'x') + QByteArray::number(list));
        next.fetchedAtMs += list;
        store.keep(QStringLiteral("live"), next);
    }
    releaseThread();
    QVERIFY(written.wait(10000));
    store.waitForIdle();
    QCoreApplication::processEvents();
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first().at(1).toString(), QString());
    const std::optional<KeptList> back = recalled(store, QStringLiteral("live"));
    QVERIFY(back);
    QCOMPARE(back->body, QByteArray(20000, 'x') + "50");
    QCOMPARE(back->fetchedAtMs, listOf({}).fetchedAtMs + 50);
    // Nothing but the lists themselves: no passing file stays behind.
    QVERIFY(QFile::remove(m_pipe));
    QCOMPARE(namesIn(store.folder()), QStringList{QStringLiteral("live.list")});
}

void TestKeptListStore::filesAreTheUsersAlone()
{
    // Whatever the process's mask would allow.
    const mode_t mask = ::umask(0);
    KeptListStore store(m_data->path());
    const QString error = keptWhole(store, QStringLiteral("live"), listOf(kTwoTickets));
    ::umask(mask);
    QCOMPARE(error, QString());
    QCOMPARE(store.folder(), m_data->path() + QStringLiteral("/kept-lists"));
    QCOMPARE(modeOf(store.folder()), mode_t(0700));
    QCOMPARE(modeOf(store.pathOf(QStringLiteral("live"))), mode_t(0600));
}

void TestKeptListStore::anotherShopOrTerminalGetsNothing_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("terminal");
    QTest::newRow("another shop") << "43"
                                  << "Grill";
    QTest::newRow("another terminal") << "42"
                                      << "Bar";
    QTest::newRow("no terminal") << "42"
                                 << "";
    QTest::newRow("a shop id that only looks the same") << "42 "
                                                        << "Grill";
}

void TestKeptListStore::anotherShopOrTerminalGetsNothing()
{
    QFETCH(QString, shop);
    QFETCH(QString, terminal);
    KeptListStore store(m_data->path());
    QCOMPARE(keptWhole(store, QStringLiteral("live"), listOf(kTwoTickets)), QString());
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Kept list %1 ignored: it was kept for shop \"42\", terminal "
                                                   "\"Grill\"")
                                        .arg(store.pathOf(QStringLiteral("live")))));
    QVERIFY(!recalled(store, QStringLiteral("live"), shop, terminal));
    // The list stays for its own shop and terminal.
    QVERIFY(recalled(store, QStringLiteral("live")));
}

void TestKeptListStore::damagedFileIsIgnored_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("reason");
    // Each damage is done to the bytes of a whole kept list.
    QTest::newRow("cut short in the list") << QByteArray("cut:10") << "it holds";
    QTest::newRow("cut short in the header") << QByteArray("cut-header") << "its header is cut short";
    QTest::newRow("a byte of the list changed") << QByteArray("flip") << "its checksum does not match";
    QTest::newRow("bytes after the list") << QByteArray("append") << "it holds";
    QTest::newRow("another file's first line") << QByteArray("first-line") << "it is not a kept list";
    QTest::newRow("a header that is no JSON") << QByteArray("header") << "its header can't be read";
    QTest::newRow("an empty file") << QByteArray("empty") << "it is not a kept list";
}

void TestKeptListStore::damagedFileIsIgnored()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, reason);
    KeptListStore store(m_data->path());
    QCOMPARE(keptWhole(store, QStringLiteral("live"), listOf(kTwoTickets)), QString());
    const QString path = store.pathOf(QStringLiteral("live"));
    QByteArray bytes = fileBytes(path);
    const qsizetype headerEnd = bytes.indexOf('\n', bytes.indexOf('\n') + 1);
    QVERIFY(headerEnd > 0);
    if (damage.startsWith("cut:"))
        bytes.chop(damage.mid(4).toInt());
    else if (damage == "cut-header")
        bytes.truncate(headerEnd - 3);
    else if (damage == "flip")
        bytes[bytes.size() - 20] = bytes[bytes.size() - 20] ^ 0x01;
    else if (damage == "append")
        bytes.append("]}");
    else if (damage == "first-line")
        bytes.replace(0, 12, "RavelmoorKDX");
    else if (damage == "header")
        bytes.replace(headerEnd - 1, 1, ",");
    else if (damage == "empty")
        bytes.clear();
    QVERIFY(writeBytes(path, bytes));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kept list %1 ignored: %2")
                                                              .arg(QRegularExpression::escape(path),
                                                                   QRegularExpression::escape(reason))));
    QVERIFY(!recalled(store, QStringLiteral("live")));
    // Left as it is, and the next list takes its place.
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(keptWhole(store, QStringLiteral("live"), listOf(kTwoTickets)), QString());
    QVERIFY(recalled(store, QStringLiteral("live")));
}

void TestKeptListStore::nothingKeptIsNoNews()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    KeptListStore store(m_data->path());
    QVERIFY(!recalled(store, QStringLiteral("live")));
    QVERIFY(!QFileInfo::exists(store.folder()));
}

void TestKeptListStore::removeAllLeavesNothing()
{
    KeptListStore store(m_data->path());
    QCOMPARE(keptWhole(store, QStringLiteral("live"), listOf(kTwoTickets)), QString());
    QCOMPARE(keptWhole(store, QStringLiteral("status-3"), listOf(kTwoTickets)), QString());
    // What a crash left under a passing name goes too.
    QVERIFY(writeBytes(store.folder() + QStringLiteral("/.status-1.list.partial"), "half a li"));
    QCOMPARE(namesIn(store.folder()).size(), 3);

    // A list handed over just before and not written yet is never written after.
    QSignalSpy written(&store, &KeptListStore::written);
    holdThread(store);
    store.keep(QStringLiteral("status-5"), listOf(kTwoTickets));
    store.removeAll();
    releaseThread();
    store.waitForIdle();
    QCOMPARE(namesIn(store.folder()), QStringList());
    QVERIFY(!recalled(store, QStringLiteral("live")));
    QVERIFY(!recalled(store, QStringLiteral("status-5")));
    QCoreApplication::processEvents();
    QCOMPARE(written.size(), 0);
}

void TestKeptListStore::failedWriteLeavesTheLastList()
{
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root, as the test command runs");
    SmallMount disk(64 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.error()));
    KeptListStore store(disk.path());
    const KeptList small = listOf(kTwoTickets);
    QCOMPARE(keptWhole(store, QStringLiteral("live"), small), QString());

    // A list the disk has no room for: the write fails, in one line, and the last list
    // is still there, whole, with nothing left beside it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The list of the board live can't be kept in "
                                                                         ".*kept-lists: ")));
    const QString error = keptWhole(store, QStringLiteral("live"), listOf(QByteArray(128 * 1024, 'x')));
    QVERIFY(!error.isEmpty());
    QVERIFY(recalled(store, QStringLiteral("live")) == small);
    QCOMPARE(namesIn(store.folder()), QStringList{QStringLiteral("live.list")});
    // Failing again says nothing more; a list that fits is kept again.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY(!keptWhole(store, QStringLiteral("live"), listOf(QByteArray(128 * 1024, 'y'))).isEmpty());
    const KeptList next = listOf(kTwoTickets + " ");
    QCOMPARE(keptWhole(store, QStringLiteral("live"), next), QString());
    QVERIFY(recalled(store, QStringLiteral("live")) == next);
}

QTEST_GUILESS_MAIN(TestKeptListStore)
#include "tst_kept_list_store.moc"
