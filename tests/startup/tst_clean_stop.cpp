// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "offline_store/outbox_store.h"
#include "settings/login_preferences.h"
#include "startup/startup_sequence.h"
#include "startup/stop_signals.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/types.h>

// A service stop, a shutdown, Ctrl+C or a closed terminal ends the program the way
// closing its window does: through the event loop, with exit status 0 and the
// stores' writes complete on the disk.
class TestCleanStop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stopSignalEndsTheProgram_data();
    void stopSignalEndsTheProgram();
    void sigtermDuringAWriteKeepsIt();

private:
    std::unique_ptr<DemoBackOffice> m_demo;
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const char kQueueThenStopArgument[] = "--queue-then-stop";

OutboxRecord itemChange(const QString &backOffice)
{
    OutboxRecord record;
    record.kind = QStringLiteral("item");
    record.method = QStringLiteral("POST");
    record.url = backOffice + kUpdatePath
                 + QStringLiteral("?kot_id=K-1&order_id=O-3&item_id=I-7&item_status=2&shop_id=") + kShop;
    record.body = QStringLiteral("{}");
    record.kotId = QStringLiteral("K-1");
    record.orderId = QStringLiteral("O-3");
    record.itemId = QStringLiteral("I-7");
    record.shopId = kShop;
    record.word = QStringLiteral("Ready");
    record.label = QStringLiteral("Smash Burger");
    record.madeAtMs = 1'700'000'000'000;
    return record;
}

// What the outbox file in `folder` holds, read as the program reads it at start-up.
std::optional<OutboxStore::Contents> outboxContents(const QString &folder)
{
    OutboxStore store(folder);
    std::optional<OutboxStore::Contents> contents;
    store.open([&](const OutboxStore::Contents &opened) { contents = opened; });
    if (!QTest::qWaitFor([&] { return contents.has_value(); }, 10000))
        return std::nullopt;
    return contents;
}

// The stopping copy: it opens an outbox, asks for a write, and is sent SIGTERM
// before the event loop has turned once: the write is still waiting in the store.
int queueThenStop(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    StopSignals stopSignals;
    if (!stopSignals.error().isEmpty() || argc != 4)
        return 2;
    OutboxStore store(QString::fromLocal8Bit(argv[2]));
    store.open([&](const OutboxStore::Contents &contents) {
        if (!contents.error.isEmpty())
            QCoreApplication::exit(3);
        store.put(store.nextKey(), itemChange(QString::fromLocal8Bit(argv[3])));
        ::raise(SIGTERM);
    });
    return QCoreApplication::exec();
}

} // namespace

void TestCleanStop::initTestCase()
{
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestCleanStop::stopSignalEndsTheProgram_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("line");
    QTest::newRow("SIGTERM: service stop, shutdown") << int(SIGTERM) << "Stopping: SIGTERM received.";
    QTest::newRow("SIGINT: Ctrl+C") << int(SIGINT) << "Stopping: SIGINT received.";
    QTest::newRow("SIGHUP: terminal closed") << int(SIGHUP) << "Stopping: SIGHUP received.";
}

// The real program, signed in, with a change in its outbox that the back office
// holds unanswered: the signal ends it with status 0 and the change stays on the
// disk, whole, for the next start.
void TestCleanStop::stopSignalEndsTheProgram()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, line);

    TempHome home;
    QVERIFY(m_demo->reset());
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    const OutboxRecord change = itemChange(m_demo->backOfficeUrl());
    {
        QVERIFY(QDir().mkpath(dataFolder));
        OutboxStore store(dataFolder);
        bool opened = false;
        store.open([&](const OutboxStore::Contents &contents) { opened = contents.error.isEmpty(); });
        QTRY_VERIFY(opened);
        store.put(store.nextKey(), change);
    }
    QVERIFY(m_demo->addFault({{"endpoint", "update-order"}, {"kind", "never"}, {"count", 1000}}));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), m_demo->backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), m_demo->notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), m_demo->liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In a sanitizer build the leak check runs at exit too: a stop with a request still
    // out must leave nothing behind.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    // The change went out: the program is up, in its event loop, with the change open.
    const QJsonArray held = m_demo->waitForRequests({{"path", kUpdatePath}}, 1, 30000);
    QCOMPARE(held.size(), 1);

    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains(line + QLatin1Char('\n')), qPrintable(err));

    // The file reads whole, with the change still in it; nothing was cut off.
    const std::optional<OutboxStore::Contents> left = outboxContents(dataFolder);
    QVERIFY(left);
    QCOMPARE(left->error, QString());
    QVERIFY2(left->records.size() == 1, qPrintable(err));
    QCOMPARE(left->records.first().second.url, change.url);
    QCOMPARE(left->keptUnread, 0);
    QVERIFY(!QFileInfo::exists(dataFolder + QStringLiteral("/outbox.store.damaged")));
}

void TestCleanStop::sigtermDuringAWriteKeepsIt()
{
    TempHome home;
    const QString folder = home.path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(folder));
    QProcess stopping;
    stopping.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(kQueueThenStopArgument), folder, m_demo->backOfficeUrl()});
    QVERIFY(stopping.waitForFinished(20000));
    QCOMPARE(stopping.exitStatus(), QProcess::NormalExit);
    QCOMPARE(stopping.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(stopping.readAllStandardError()), QStringLiteral("Stopping: SIGTERM received.\n"));

    const std::optional<OutboxStore::Contents> left = outboxContents(folder);
    QVERIFY(left);
    QCOMPARE(left->error, QString());
    QCOMPARE(left->records.size(), 1);
    QCOMPARE(left->records.first().second, itemChange(m_demo->backOfficeUrl()));
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kQueueThenStopArgument) == 0)
        return queueThenStop(argc, argv);
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestCleanStop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clean_stop.moc"
