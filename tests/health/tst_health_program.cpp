// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "offline_store/outbox_store.h"
#include "settings/login_preferences.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/types.h>

// The real program started with --health-port against the demo back office, signed in
// with a change waiting, and asked as the restaurant's monitoring asks it: with curl,
// its metrics checked by promtool, the Prometheus tool that reads them.
class TestHealthProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void curlAndPromtool();
    void portTakenLeavesTheProgramRunning();

private:
    // Starts the program signed in to shop 42 with `arguments`; its stderr gathers in m_err.
    void start(const QStringList &arguments);
    bool waitForLine(const QString &line, int timeoutMs = 30000);
    void stopCleanly();
    // curl's answer to `method` on `url`: the body and the status code.
    struct Curl
    {
        int exitCode = -1;
        int status = 0;
        QByteArray body;
    };
    static Curl curl(const QString &url, const QString &method = QStringLiteral("GET"));
    static quint16 freePort();

    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<QProcess> m_program;
    QString m_err;
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const QString kItemName = QStringLiteral("Saffron Risotto Royale");

OutboxRecord itemChange(const QString &backOffice)
{
    OutboxRecord record;
    record.kind = QStringLiteral("item");
    record.method = QStringLiteral("POST");
    record.url = backOffice + kUpdatePath
                 + QStringLiteral("?kot_id=KOT-777&order_id=O-3&item_id=I-7&item_status=2&shop_id=") + kShop;
    record.body = QStringLiteral("{}");
    record.kotId = QStringLiteral("KOT-777");
    record.orderId = QStringLiteral("O-3");
    record.itemId = QStringLiteral("I-7");
    record.shopId = kShop;
    record.word = QStringLiteral("Ready");
    record.label = kItemName;
    record.madeAtMs = QDateTime::currentMSecsSinceEpoch();
    return record;
}

} // namespace

// A failed check here makes Qt Test pass over both tests, so a missing tool or a back office that
// didn't start is reported once, with its reason.
void TestHealthProgram::initTestCase()
{
    for (const char *tool : {"curl", "promtool"}) {
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: bash scripts/bootstrap.sh installs it").arg(tool)));
    }
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestHealthProgram::init()
{
    QVERIFY(m_demo->reset());
    m_home = std::make_unique<TempHome>();
    m_err.clear();
}

// Runs after a failed test too. A program that stopCleanly() never reached, or that outlasted its
// wait, is killed here so that it can't run on into the next test.
void TestHealthProgram::cleanup()
{
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished();
    }
    // The process goes before the home, because its outbox folder lies inside that home.
    m_program.reset();
    m_home.reset();
    QVERIFY(m_demo->clearFaults());
}

// Port 0 lets the system choose. The probe closes as the function returns, which frees the number
// for the program to bind; 0 comes back when listening fails.
quint16 TestHealthProgram::freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// The checks in here return from this function alone, so a caller has to look at
// currentTestFailed() before it goes on. The login, the stored change and the fault are all in
// place before the process starts, so the program meets them from its first moment.
void TestHealthProgram::start(const QStringList &arguments)
{
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
    // A change the back office holds unanswered: it waits in the outbox.
    const QString dataFolder = m_home->documentsPath() + QStringLiteral("/RavelmoorKDS");
    {
        // The inner scope ends the store's life before the program starts on the same folder.
        QVERIFY(QDir().mkpath(dataFolder));
        OutboxStore store(dataFolder);
        bool opened = false;
        // The contents come through a callback, which may run later, so the wait below keeps the
        // event loop turning. An error leaves opened false and the wait fails; nothing is put in a
        // store that didn't open.
        store.open([&](const OutboxStore::Contents &contents) { opened = contents.error.isEmpty(); });
        QTRY_VERIFY(opened);
        store.put(store.nextKey(), itemChange(m_demo->backOfficeUrl()));
    }
    QVERIFY(m_demo->addFault({{"endpoint", "update-order"}, {"kind", "never"}, {"count", 1000}}));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), m_demo->backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), m_demo->notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), m_demo->liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(environment);
    // Connected before the start so that early lines aren't missed. Each chunk is appended as it
    // comes, so a line split over two chunks is whole again in m_err.
    connect(m_program.get(), &QProcess::readyReadStandardError, this,
            [this] { m_err += QString::fromLocal8Bit(m_program->readAllStandardError()); });
    m_program->start(QStringLiteral(KDS_EXECUTABLE), arguments);
    QVERIFY(m_program->waitForStarted());
}

bool TestHealthProgram::waitForLine(const QString &line, int timeoutMs)
{
    // Searches everything gathered since init(), so a line printed before the call counts at once.
    // The newline asks for the end of the line: "live link: Live" isn't found in "live link:
    // Lively", nor in a line whose end hasn't arrived yet.
    return QTest::qWaitFor([&] { return m_err.contains(line + QLatin1Char('\n')); }, timeoutMs);
}

// SIGTERM has to lead to an ordinary exit with code 0. A program that left the signal to its
// default action would be reported as CrashExit and fail here.
void TestHealthProgram::stopCleanly()
{
    QCOMPARE(::kill(pid_t(m_program->processId()), SIGTERM), 0);
    QVERIFY(m_program->waitForFinished(20000));
    m_err += QString::fromLocal8Bit(m_program->readAllStandardError());
    QVERIFY2(m_program->exitStatus() == QProcess::NormalExit && m_program->exitCode() == 0, qPrintable(m_err));
}

// curl's own limit of 10 seconds comes before the 20 given to the process, so a server that
// doesn't answer shows up as curl's exit code. Without --fail, a 404 or 405 still gives exit code
// 0 with the status to read.
TestHealthProgram::Curl TestHealthProgram::curl(const QString &url, const QString &method)
{
    // The status code on a line of its own after the body.
    QProcess process;
    process.start(QStringLiteral("curl"),
                  {QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--max-time"),
                   QStringLiteral("10"), QStringLiteral("--request"), method, QStringLiteral("--write-out"),
                   QStringLiteral("\n%{http_code}"), url});
    Curl result;
    if (!process.waitForFinished(20000))
        return result;
    result.exitCode = process.exitCode();
    const QByteArray out = process.readAllStandardOutput();
    // The last newline is the one from --write-out. An output of "{}\n\n200" splits into the body
    // "{}\n" and the status 200, so newlines in the body do no harm. When no response came, curl
    // writes 000, which reads as 0.
    const qsizetype split = out.lastIndexOf('\n');
    result.body = out.left(split);
    result.status = out.mid(split + 1).toInt();
    return result;
}

void TestHealthProgram::curlAndPromtool()
{
    const quint16 port = freePort();
    QVERIFY(port != 0);
    start({QStringLiteral("--health-port"), QString::number(port)});
    if (QTest::currentTestFailed())
        return;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QVERIFY2(waitForLine(QStringLiteral("health: answering on %1/health and %1/metrics").arg(base)), qPrintable(m_err));
    // On the live board, its link up, with the change out and unanswered.
    QVERIFY2(waitForLine(QStringLiteral("live link: Live")), qPrintable(m_err));
    // The back office has the request but gives no answer, which is why the outbox still counts
    // one change below.
    QCOMPARE(m_demo->waitForRequests({{"path", kUpdatePath}}, 1, 20000).size(), 1);

    const Curl health = curl(base + QStringLiteral("/health"));
    QCOMPARE(health.exitCode, 0);
    QCOMPARE(health.status, 200);
    QJsonParseError parseError;
    const QJsonObject figures = QJsonDocument::fromJson(health.body, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(figures[QStringLiteral("healthy")].toBool(), true);
    QCOMPARE(figures[QStringLiteral("version")].toString(), QStringLiteral(KDS_VERSION));
    QCOMPARE(figures[QStringLiteral("liveLink")][QStringLiteral("state")].toString(), QStringLiteral("live"));
    QCOMPARE(figures[QStringLiteral("outbox")][QStringLiteral("changes")].toInt(), 1);
    // A missing figure reads as 0 and fails. The bound of 1048576 also catches a wrong unit: 200
    // MiB given in KiB would be 204800.
    QVERIFY(figures[QStringLiteral("residentMemoryBytes")].toDouble() > 1024 * 1024);
    QVERIFY(figures[QStringLiteral("lastLiveFetchAgeSeconds")].isDouble());

    // curl's answer piped into promtool, which names every line a scraper would trip on.
    QProcess fetch;
    QProcess check;
    fetch.setStandardOutputProcess(&check);
    check.setProcessChannelMode(QProcess::MergedChannels);
    fetch.start(QStringLiteral("curl"),
                {QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--fail"),
                 QStringLiteral("--max-time"), QStringLiteral("10"), base + QStringLiteral("/metrics")});
    check.start(QStringLiteral("promtool"), {QStringLiteral("check"), QStringLiteral("metrics")});
    QVERIFY(fetch.waitForFinished(20000));
    QCOMPARE(fetch.exitCode(), 0);
    QVERIFY(check.waitForFinished(20000));
    const QString verdict = QString::fromLocal8Bit(check.readAll());
    // Printed text counts as a failure even with exit code 0, and the merged channels bring in
    // what promtool writes to stderr.
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0 && verdict.trimmed().isEmpty(),
             qPrintable(verdict));

    const Curl metrics = curl(base + QStringLiteral("/metrics"));
    QCOMPARE(metrics.status, 200);
    // The newlines pin a whole line, so a value of 10 or a HELP line that names the metric doesn't
    // match.
    QVERIFY(metrics.body.contains("\nkds_outbox_changes 1\n"));
    QVERIFY(metrics.body.contains("\nkds_live_link_state{state=\"live\"} 1\n"));

    QCOMPARE(curl(base + QStringLiteral("/health"), QStringLiteral("POST")).status, 405);
    QCOMPARE(curl(base + QStringLiteral("/"), QStringLiteral("GET")).status, 404);

    // The waiting change's ticket and the back office's address stay out of both answers.
    for (const QString &text : {kItemName, QStringLiteral("KOT-777"), m_demo->backOfficeUrl(), kUpdatePath}) {
        QVERIFY2(!health.body.contains(text.toUtf8()), qPrintable(text));
        QVERIFY2(!metrics.body.contains(text.toUtf8()), qPrintable(text));
    }
    stopCleanly();
}

// The kitchen needs its board more than the monitoring its answers.
void TestHealthProgram::portTakenLeavesTheProgramRunning()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    start({QStringLiteral("--health-port"), QString::number(holder.serverPort())});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitForLine(QStringLiteral("health: cannot listen on 127.0.0.1:%1: The bound address is already in "
                                        "use; no health answers in this run")
                             .arg(holder.serverPort())),
             qPrintable(m_err));
    QVERIFY2(waitForLine(QStringLiteral("live link: Live")), qPrintable(m_err));
    QCOMPARE(m_demo->waitForRequests({{"path", kUpdatePath}}, 1, 20000).size(), 1);
    // By now the live link is up and the change is out, so the one health line is the refusal
    // above; an answering line as well would make it two.
    QCOMPARE(m_err.count(QStringLiteral("health: ")), 1);
    stopCleanly();
}

// A main of its own in place of a QTEST macro, so that the two startup calls run before the
// application object is made.
int main(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestHealthProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_health_program.moc"
