// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"
#include "fake_clock.h"
#include "health/health_probe.h"
#include "health/health_report.h"
#include "health/resident_memory.h"
#include "link_driver.h"
#include "offline_store/outbox_store.h"
#include "outbox_records.h"
#include "recording_http_server.h"
#include "settings/service_addresses.h"
#include "test_services.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The health figures as the probe reads them from a live-link status, an outbox and
// a clock the test moves, and the two answers written from them.
class TestHealthFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void linkStateAndVerdict_data();
    void linkStateAndVerdict();
    void outboxDepthAgeAndStuck();
    void unsavedChangesAreCounted();
    void uptimeAndMemory();
    void residentMemoryFromStatus_data();
    void residentMemoryFromStatus();
    void residentMemoryOfThisProcess();
    void jsonAnswer_data();
    void jsonAnswer();
    void metricsAnswer_data();
    void metricsAnswer();

private:
    // The probe keeps reading from `outbox`, so the outbox must outlive it: the tests declare the
    // outbox first.
    std::unique_ptr<HealthProbe> probeOf(const Outbox &outbox) const;
    Outbox::Timing timing()
    {
        // The clock is the one the test moves and the function always returns 0.0, so the timing
        // handed to the outbox is the same on every run.
        return {m_clock.get(), [] { return 0.0; }};
    }

    // Shared by the link driver, the outbox and the probe, so one advance() moves them together.
    // Declared first to be destroyed last, as the link driver holds a reference to it.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<LinkDriver> m_link;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<TestServices> m_services;
    // What the probe gets when it asks for the memory in use. A test may change it after the probe
    // is made; empty means that there is no figure.
    std::optional<qint64> m_memory;
};

// Lets the data tables carry whole sets of figures in a column.
Q_DECLARE_METATYPE(HealthFigures)

namespace {

using Event = LinkDriver::Event;
using State = LiveLinkStatus::State;

// Every figure with a value, as a running kitchen has them.
HealthFigures busyFigures()
{
    HealthFigures figures;
    figures.version = QStringLiteral("1.4.2");
    figures.linkState = State::Live;
    figures.linkStateSinceMs = 1765707582250; // 2025-12-14T10:19:42.250Z
    // Just short of 62 s, and must be given as 61: the answers round down. The fetch age of 4500
    // ms (4 s) and the uptime of 86400999 ms (86400 s) check the same.
    figures.linkStateForMs = 61999;
    figures.lastLiveFetchAgeMs = 4500;
    figures.outboxChanges = 3;
    figures.oldestChangeAgeMs = 725000;
    figures.stuckChanges = 1;
    figures.unsavedChanges = 2;
    figures.uptimeMs = 86400999;
    figures.residentMemoryBytes = 73400320;
    return figures;
}

// Just started, before the first fetch, nothing waiting, no memory figure.
HealthFigures freshFigures()
{
    // The figures not set here keep their defaults: the counts stay 0, while the ages and the
    // memory have no value.
    HealthFigures figures;
    figures.version = QStringLiteral("1.4.2");
    figures.linkState = State::Connecting;
    figures.linkStateSinceMs = 1765707582000;
    // Less than a second, so the answers give 0: a real zero, unlike the missing ages.
    figures.uptimeMs = 800;
    return figures;
}

QJsonObject jsonOf(const char *text)
{
    // Text that doesn't parse gives an empty object, which jsonAnswer() rejects before it
    // compares.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The exposition format's rules that a scraper relies on: each family's HELP and TYPE
// come once, before its samples, and the samples of a family stand together; every
// line ends with a newline. Empty when they hold, else what broke.
QString formatProblem(const QByteArray &text)
{
    if (!text.endsWith('\n'))
        return QStringLiteral("no newline at the end");
    // Narrower than the format itself: at most one label, a plain decimal number and no timestamp.
    // Inside the label's quotes a backslash may only stand before a quote, another backslash or an
    // n, so an unescaped character makes the line fail.
    static const QRegularExpression sample(
        QStringLiteral("^([a-zA-Z_:][a-zA-Z0-9_:]*)(\\{[a-z_]+=\"(?:[^\"\\\\\\n]|\\\\[\"\\\\n])*\"\\})? -?[0-9.]+$"));
    // Families that have ended, which must not start again; `current` is the one being read.
    QSet<QString> closed;
    QString current;
    bool helped = false;
    bool typed = false;
    // Cutting the last newline keeps split() from adding an empty line at the end. An empty line
    // anywhere else is still reported, as it is not a sample.
    for (const QByteArray &rawLine : text.chopped(1).split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        // The third word, which in "# HELP kds_healthy ..." is the family's name. Sample lines
        // don't use it.
        const QString name = line.section(QLatin1Char(' '), 2, 2);
        if (line.startsWith(QLatin1String("# HELP ")) || line.startsWith(QLatin1String("# TYPE "))) {
            // Another name ends the family before it. HELP and TYPE of one family share the name,
            // so the second of the two doesn't come in here.
            if (name != current) {
                if (closed.contains(name))
                    return QStringLiteral("family %1 comes twice").arg(name);
                closed.insert(current);
                current = name;
                // A new family needs a HELP and a TYPE of its own; the ones before don't count for
                // it.
                helped = typed = false;
            }
            (line.startsWith(QLatin1String("# HELP ")) ? helped : typed) = true;
            continue;
        }
        const QRegularExpressionMatch match = sample.match(line);
        if (!match.hasMatch())
            return QStringLiteral("not a sample: %1").arg(line);
        // Also catches a sample that has strayed into another family's lines, since its name then
        // differs from the current one.
        if (match.captured(1) != current || !helped || !typed)
            return QStringLiteral("sample without its HELP and TYPE: %1").arg(line);
    }
    return {};
}

} // namespace

void TestHealthFigures::init()
{
    // The clock comes first, as the link driver takes its start time from it. Replacing the clock
    // is possible because cleanup() has already removed the previous driver.
    m_clock = std::make_unique<FakeClock>();
    m_link = std::make_unique<LinkDriver>(*m_clock);
    m_backOffice = std::make_unique<RecordingHttpServer>();
    ServiceAddresses addresses;
    // Both addresses lead to the recording server, so what the outbox sends ends up in the test.
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    m_services = std::make_unique<TestServices>(addresses);
    // 50 MiB, which uptimeAndMemory() expects back unchanged.
    m_memory = 52428800;
}

void TestHealthFigures::cleanup()
{
    // The services go before the server they point to. The outboxes that use them are local to the
    // tests and gone by now.
    m_services.reset();
    m_backOffice.reset();
    m_link.reset();
}

std::unique_ptr<HealthProbe> TestHealthFigures::probeOf(const Outbox &outbox) const
{
    // The function captures the test object, not the value, so each read() sees what m_memory
    // holds at that moment.
    return std::make_unique<HealthProbe>(m_link->status(), outbox, *m_clock, QStringLiteral("1.4.2"),
                                         [this] { return m_memory; });
}

void TestHealthFigures::linkStateAndVerdict_data()
{
    // Each row is a script of link events, the time at which the probe is read, and what it must
    // then report. Times are in milliseconds from the start, the fetch age in whole seconds.
    QTest::addColumn<QList<LinkDriver::Step>>("steps");
    QTest::addColumn<qint64>("readAtMs");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("sinceMs"); // after the start
    QTest::addColumn<bool>("healthy");
    QTest::addColumn<qint64>("fetchAgeSeconds"); // -1: no fetch so far

    using Steps = QList<LinkDriver::Step>;
    // Fetched at 40 ms and connected at 60 ms. The rows built on this count their fetch age from
    // 40 and, while the link stays up, their live state from 60.
    const Steps live{{0, Event::Watch}, {40, Event::FetchOk}, {60, Event::Up}};

    // Three hours of connecting stay healthy, because nobody has asked for a link yet.
    QTest::newRow("sign-in screen: no board has opened a link")
        << Steps() << qint64(3 * 3600 * 1000) << "connecting" << qint64(0) << true << qint64(-1);
    // The last fetch is 90000 - 40 = 89960 ms old, given as 89 s.
    QTest::newRow("live") << live << qint64(90000) << "live" << qint64(60) << true << qint64(89);
    // The tick comes 29999 ms after the drop, one millisecond before the state would turn to
    // offline.
    QTest::newRow("reconnecting under 30 s: a blip pages no one")
        << live + Steps{{5000, Event::Down}, {34999, Event::Tick}} << qint64(34999) << "reconnecting" << qint64(5000)
        << true << qint64(34);
    // One millisecond later than in the row above, the tick makes it offline. The state then
    // counts from 35000, when it was entered, and not from the drop at 5000.
    QTest::newRow("offline from 30 s on") << live + Steps{{5000, Event::Down}, {35000, Event::Tick}} << qint64(95000)
                                          << "offline" << qint64(35000) << false << qint64(94);
    // The 30 s run from the opening at 0, not from the late signal at 5000. Offline is unhealthy
    // at once, here after a single second.
    QTest::newRow("first link never comes: offline 30 s after opening")
        << Steps{{0, Event::Watch}, {5000, Event::Late}, {30000, Event::Tick}} << qint64(31000) << "offline"
        << qint64(30000) << false << qint64(-1);
    // Read 29999 ms after the failure. Unlike offline, this state is healthy until it has lasted
    // 30 s.
    QTest::newRow("orders not loading under 30 s") << live + Steps{{1000, Event::FetchFailed}} << qint64(30999)
                                                   << "not_loading" << qint64(1000) << true << qint64(30);
    // The second failure doesn't start the count again: the state still dates from 1000, so at
    // 31000 it has lasted exactly 30 s, and that is already unhealthy.
    QTest::newRow("orders not loading for 30 s: the board misses orders")
        << live + Steps{{1000, Event::FetchFailed}, {20000, Event::FetchFailed}} << qint64(31000) << "not_loading"
        << qint64(1000) << false << qint64(30);
    // The successful fetch starts the live state anew at 40000, though the link itself never
    // dropped.
    QTest::newRow("a fetch that works again ends it")
        << live + Steps{{1000, Event::FetchFailed}, {40000, Event::FetchOk}} << qint64(41000) << "live" << qint64(40000)
        << true << qint64(1);
    // The fetch age grows to an hour as well, yet the verdict stays healthy: it doesn't follow
    // that age.
    QTest::newRow("paused for an hour: another board is on show on purpose")
        << live + Steps{{1000, Event::Gone}} << qint64(3601000) << "paused" << qint64(1000) << true << qint64(3600);
    // Live counts from the new link at 50100, while the fetch age still reaches back to the only
    // fetch, at 40: 52060 ms, given as 52 s.
    QTest::newRow("back from the pause") << live + Steps{{1000, Event::Gone}, {50000, Event::Watch}, {50100, Event::Up}}
                                         << qint64(52100) << "live" << qint64(50100) << true << qint64(52);
}

// The state, since when, and whether it counts as healthy: what /health's status
// code and every alert on it follow.
void TestHealthFigures::linkStateAndVerdict()
{
    QFETCH(QList<LinkDriver::Step>, steps);
    QFETCH(qint64, readAtMs);
    QFETCH(QString, state);
    QFETCH(qint64, sinceMs);
    QFETCH(bool, healthy);
    QFETCH(qint64, fetchAgeSeconds);

    // Taken before the script moves the clock, as the rows count from here while the probe reports
    // wall time.
    const qint64 startWallMs = m_clock->wall;
    Outbox outbox(nullptr, *m_services, timing());
    // Keeps the outbox from sending, since this test is about the link alone.
    outbox.setSending(false);
    const std::unique_ptr<HealthProbe> probe = probeOf(outbox);
    m_link->play(steps);
    // Moves the clock without a tick, so the status is not told of the time passed: the probe has
    // to work out the durations when it is read.
    m_link->moveTo(readAtMs);

    const HealthFigures figures = probe->read();
    QCOMPARE(HealthReport::stateName(figures.linkState), state);
    QCOMPARE(figures.linkStateSinceMs, startWallMs + sinceMs);
    QCOMPARE(figures.linkStateForMs, readAtMs - sinceMs);
    QCOMPARE(figures.healthy(), healthy);
    // Cut to whole seconds as in the answers, with -1 standing for no fetch.
    QCOMPARE(figures.lastLiveFetchAgeMs ? *figures.lastLiveFetchAgeMs / 1000 : -1, fetchAgeSeconds);
    // The same verdict and state must come through both answers, not just the figures.
    QCOMPARE(HealthReport::json(figures)[QStringLiteral("healthy")].toBool(), healthy);
    QVERIFY(HealthReport::metrics(figures).contains(
        QStringLiteral("\nkds_live_link_state{state=\"%1\"} 1\n").arg(state).toUtf8()));
}

// Depth, the oldest change's age and stuck changes, against a back office that keeps
// failing; each change's age counts from when the cook made it.
void TestHealthFigures::outboxDepthAgeAndStuck()
{
    // Every request is answered with 503, so no change is ever delivered.
    m_backOffice->setScript([](const RecordingHttpServer::Request &) {
        RecordingHttpServer::Answer answer;
        answer.status = 503;
        return answer;
    });
    Outbox outbox(nullptr, *m_services, timing());
    outbox.setStuckAfterMs(10 * 60 * 1000);
    const std::unique_ptr<HealthProbe> probe = probeOf(outbox);
    // The changes carry the recording server's addresses, because in this test they are really
    // sent.
    const BackOfficeUrls urls = m_services->access().urls();

    HealthFigures figures = probe->read();
    QCOMPARE(figures.outboxChanges, qsizetype(0));
    QVERIFY(!figures.oldestChangeAgeMs);

    outbox.add(itemUpdate(QStringLiteral("KOT-1"), QStringLiteral("1"), QStringLiteral("Ready"), urls));
    // The first attempt has to be made before the clock moves. Otherwise the change would start
    // failing later and not yet be stuck when the figures are read.
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    m_clock->advance(4 * 60 * 1000);
    outbox.add(itemUpdate(QStringLiteral("KOT-2"), QStringLiteral("1"), QStringLiteral("Ready"), urls));
    QTRY_COMPARE(outbox.entries().last().record.attempts, 1);
    // The first change is now 4 + 6 = 10 minutes old, the second 6.
    m_clock->advance(6 * 60 * 1000);

    figures = probe->read();
    QCOMPARE(figures.outboxChanges, qsizetype(2));
    // The age of the oldest change, not of the latest one or an average.
    QCOMPARE(figures.oldestChangeAgeMs.value_or(-1), qint64(10 * 60 * 1000));
    // Exactly ten minutes of failing already counts as stuck; the second change, at six, doesn't.
    QCOMPARE(figures.stuckChanges, qsizetype(1));
    // An outbox made without a store doesn't report its changes as unsaved.
    QCOMPARE(figures.unsavedChanges, qsizetype(0));

    // A wall clock set back never makes an age negative.
    m_clock->stepWall(-60 * 60 * 1000);
    QCOMPARE(probe->read().oldestChangeAgeMs.value_or(-1), qint64(0));
}

// A data folder the outbox can't use: its changes live in memory only, and a restart
// would lose them.
void TestHealthFigures::unsavedChangesAreCounted()
{
    QTemporaryDir home;
    // A plain file where the store expects a folder. Nothing can be created beneath it, whatever
    // rights the user running the test has, which a write-protected folder would not ensure.
    const QString notAFolder = home.filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    Outbox outbox(std::make_unique<OutboxStore>(notAFolder), *m_services, timing());
    // The change has to stay in the outbox to be counted, so it must not be sent.
    outbox.setSending(false);
    // Loading has to come to an end even though there is nothing it can read.
    QTRY_VERIFY(outbox.isLoaded());
    const std::unique_ptr<HealthProbe> probe = probeOf(outbox);
    outbox.add(itemUpdate(QStringLiteral("KOT-1"), QStringLiteral("1"), QStringLiteral("Ready")));
    // Polled, as the failed write may be reported only after add() has returned.
    QTRY_COMPARE(outbox.unsavedCount(), qsizetype(1));

    const HealthFigures figures = probe->read();
    QCOMPARE(figures.outboxChanges, qsizetype(1));
    QCOMPARE(figures.unsavedChanges, qsizetype(1));
    QCOMPARE(figures.stuckChanges, qsizetype(0));
}

void TestHealthFigures::uptimeAndMemory()
{
    Outbox outbox(nullptr, *m_services, timing());
    outbox.setSending(false);
    const std::unique_ptr<HealthProbe> probe = probeOf(outbox);
    // The clock hasn't moved since the probe was made.
    QCOMPARE(probe->read().uptimeMs, qint64(0));
    // The uptime runs on the steady clock: a step of the system time changes nothing.
    m_clock->advance(42999);
    // An hour back, far more than the 43 s that passed: an uptime taken from the wall clock would
    // come out wrong.
    m_clock->stepWall(-3600 * 1000);
    HealthFigures figures = probe->read();
    QCOMPARE(figures.uptimeMs, qint64(42999));
    QCOMPARE(figures.residentMemoryBytes.value_or(-1), qint64(52428800));

    // The probe already exists and must notice the missing figure at its next read.
    m_memory.reset();
    figures = probe->read();
    QVERIFY(!figures.residentMemoryBytes);
    // The key has to be there with a null: a missing key would read as undefined, for which
    // isNull() is false.
    QVERIFY(HealthReport::json(figures)[QStringLiteral("residentMemoryBytes")].isNull());
    QVERIFY(!HealthReport::metrics(figures).contains("kds_resident_memory_bytes"));
}

void TestHealthFigures::residentMemoryFromStatus_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<qint64>("bytes"); // -1: none

    // VmHWM here, like RssAnon in `tail`, is a memory figure with a similar name that must not be
    // taken for VmRSS.
    const QByteArray head = "Name:\travelmoor-kds\nUmask:\t0022\nState:\tS (sleeping)\nVmPeak:\t 1290648 kB\n"
                            "VmSize:\t 1224312 kB\nVmHWM:\t  143120 kB\n";
    const QByteArray tail = "RssAnon:\t   61204 kB\nThreads:\t12\n";
    // The kernel's kB are units of 1024 bytes: 131012 kB make 134156288 bytes.
    QTest::newRow("a program's status") << head + "VmRSS:\t  131012 kB\n" + tail << qint64(131012) * 1024;
    QTest::newRow("as the last line, without a newline") << head + "VmRSS:\t 7 kB" << qint64(7) * 1024;
    QTest::newRow("a kernel thread has none") << head + tail << qint64(-1);
    // A unit other than kB gives no figure, rather than one that is wrong by a factor.
    QTest::newRow("another unit") << head + "VmRSS:\t  131012 MB\n" + tail << qint64(-1);
    QTest::newRow("not a number") << head + "VmRSS:\t  lots kB\n" + tail << qint64(-1);
    QTest::newRow("negative") << head + "VmRSS:\t  -5 kB\n" + tail << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestHealthFigures::residentMemoryFromStatus()
{
    QFETCH(QByteArray, status);
    QFETCH(qint64, bytes);
    // No valid row expects -1, so it can stand for "no figure" here.
    QCOMPARE(ResidentMemory::fromStatus(status).value_or(-1), bytes);
}

void TestHealthFigures::residentMemoryOfThisProcess()
{
    // Asks the running system, where the rows above use written-out text.
    const std::optional<qint64> bytes = ResidentMemory::current();
    QVERIFY(bytes);
    // A Qt test program holds at least a megabyte and, here, far less than 16 GiB.
    QVERIFY2(*bytes > 1024 * 1024 && *bytes < qint64(16) * 1024 * 1024 * 1024, qPrintable(QString::number(*bytes)));
}

void TestHealthFigures::jsonAnswer_data()
{
    QTest::addColumn<HealthFigures>("figures");
    QTest::addColumn<QJsonObject>("expected");

    QTest::newRow("every figure") << busyFigures() << jsonOf(R"({
        "healthy": true,
        "version": "1.4.2",
        "liveLink": {"state": "live", "since": "2025-12-14T10:19:42.250Z", "seconds": 61},
        "lastLiveFetchAgeSeconds": 4,
        "outbox": {"changes": 3, "oldestChangeAgeSeconds": 725, "stuckChanges": 1, "unsavedChanges": 2},
        "uptimeSeconds": 86400,
        "residentMemoryBytes": 73400320
    })");
    QTest::newRow("nothing yet: null, not zero") << freshFigures() << jsonOf(R"({
        "healthy": true,
        "version": "1.4.2",
        "liveLink": {"state": "connecting", "since": "2025-12-14T10:19:42.000Z", "seconds": 0},
        "lastLiveFetchAgeSeconds": null,
        "outbox": {"changes": 0, "oldestChangeAgeSeconds": null, "stuckChanges": 0, "unsavedChanges": 0},
        "uptimeSeconds": 0,
        "residentMemoryBytes": null
    })");
    // Differs from the first row in its state alone, so the verdict must follow from that.
    HealthFigures offline = busyFigures();
    offline.linkState = State::Offline;
    QTest::newRow("offline") << offline << jsonOf(R"({
        "healthy": false,
        "version": "1.4.2",
        "liveLink": {"state": "offline", "since": "2025-12-14T10:19:42.250Z", "seconds": 61},
        "lastLiveFetchAgeSeconds": 4,
        "outbox": {"changes": 3, "oldestChangeAgeSeconds": 725, "stuckChanges": 1, "unsavedChanges": 2},
        "uptimeSeconds": 86400,
        "residentMemoryBytes": 73400320
    })");
}

void TestHealthFigures::jsonAnswer()
{
    QFETCH(HealthFigures, figures);
    QFETCH(QJsonObject, expected);
    // A slip in a row's JSON would leave an empty object; this names the row as the culprit, not
    // the report.
    QVERIFY(!expected.isEmpty());
    const QJsonObject json = HealthReport::json(figures);
    // Objects compare by key and value, so the order of the keys doesn't matter. A failure prints
    // the whole answer.
    QVERIFY2(json == expected, QJsonDocument(json).toJson().constData());
}

void TestHealthFigures::metricsAnswer_data()
{
    // A row gives either the whole text, or lines that must be there and names that must not. The
    // full text in the first row also fixes the order of the families and the wording of their
    // help.
    QTest::addColumn<HealthFigures>("figures");
    QTest::addColumn<QByteArray>("expected"); // the whole text, or empty
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("absent");

    QTest::newRow("every figure") << busyFigures()
                                  << QByteArray("# HELP kds_build_info The program's version, as a label; always 1.\n"
                                                "# TYPE kds_build_info gauge\n"
                                                "kds_build_info{version=\"1.4.2\"} 1\n"
                                                "# HELP kds_healthy 1 while GET /health answers 200, 0 while it "
                                                "answers 503.\n"
                                                "# TYPE kds_healthy gauge\n"
                                                "kds_healthy 1\n"
                                                "# HELP kds_live_link_state The live link's state: 1 for the state it "
                                                "is in, 0 for the others.\n"
                                                "# TYPE kds_live_link_state gauge\n"
                                                "kds_live_link_state{state=\"connecting\"} 0\n"
                                                "kds_live_link_state{state=\"live\"} 1\n"
                                                "kds_live_link_state{state=\"not_loading\"} 0\n"
                                                "kds_live_link_state{state=\"reconnecting\"} 0\n"
                                                "kds_live_link_state{state=\"offline\"} 0\n"
                                                "kds_live_link_state{state=\"paused\"} 0\n"
                                                "# HELP kds_live_link_state_since_timestamp_seconds When the live link "
                                                "entered its state, in seconds since the epoch.\n"
                                                "# TYPE kds_live_link_state_since_timestamp_seconds gauge\n"
                                                "kds_live_link_state_since_timestamp_seconds 1765707582.250\n"
                                                "# HELP kds_live_link_state_seconds How long the live link has been in "
                                                "its state.\n"
                                                "# TYPE kds_live_link_state_seconds gauge\n"
                                                "kds_live_link_state_seconds 61\n"
                                                "# HELP kds_live_fetch_age_seconds Time since the last successful "
                                                "fetch of the live list.\n"
                                                "# TYPE kds_live_fetch_age_seconds gauge\n"
                                                "kds_live_fetch_age_seconds 4\n"
                                                "# HELP kds_outbox_changes Changes the kitchen made that wait to be "
                                                "delivered.\n"
                                                "# TYPE kds_outbox_changes gauge\n"
                                                "kds_outbox_changes 3\n"
                                                "# HELP kds_outbox_oldest_change_age_seconds Time since the oldest "
                                                "waiting change was made.\n"
                                                "# TYPE kds_outbox_oldest_change_age_seconds gauge\n"
                                                "kds_outbox_oldest_change_age_seconds 725\n"
                                                "# HELP kds_outbox_stuck_changes Waiting changes that have failed for "
                                                "the stuck time or longer.\n"
                                                "# TYPE kds_outbox_stuck_changes gauge\n"
                                                "kds_outbox_stuck_changes 1\n"
                                                "# HELP kds_outbox_unsaved_changes Waiting changes that only memory "
                                                "holds: the disk did not take them.\n"
                                                "# TYPE kds_outbox_unsaved_changes gauge\n"
                                                "kds_outbox_unsaved_changes 2\n"
                                                "# HELP kds_uptime_seconds Time since the program started.\n"
                                                "# TYPE kds_uptime_seconds gauge\n"
                                                "kds_uptime_seconds 86400\n"
                                                "# HELP kds_resident_memory_bytes The program's resident memory.\n"
                                                "# TYPE kds_resident_memory_bytes gauge\n"
                                                "kds_resident_memory_bytes 73400320\n")
                                  << QByteArrayList() << QByteArrayList();
    // A scraper tells "no value yet" from 0 by the series being absent.
    QTest::newRow("nothing yet: absent, not zero")
        << freshFigures() << QByteArray()
        << QByteArrayList{"kds_outbox_changes 0", "kds_live_link_state{state=\"connecting\"} 1", "kds_uptime_seconds 0",
                          "kds_healthy 1"}
        << QByteArrayList{"kds_live_fetch_age_seconds", "kds_outbox_oldest_change_age_seconds",
                          "kds_resident_memory_bytes"};
    HealthFigures notLoading = busyFigures();
    notLoading.linkState = State::NotLoading;
    // Exactly at the limit, where the state begins to count as unhealthy.
    notLoading.linkStateForMs = HealthFigures::failingAfterMs;
    QTest::newRow("not loading for 30 s")
        << notLoading << QByteArray()
        << QByteArrayList{"kds_healthy 0", "kds_live_link_state{state=\"not_loading\"} 1",
                          "kds_live_link_state{state=\"live\"} 0", "kds_live_link_state_seconds 30"}
        << QByteArrayList();
    HealthFigures oddVersion = freshFigures();
    // Holds the three characters a label value must escape: quote, backslash and newline. Left as
    // it is, the newline would cut the sample in two.
    oddVersion.version = QStringLiteral("2.0 \"rc\\1\"\nbuild");
    QTest::newRow("version label escaped")
        << oddVersion << QByteArray() << QByteArrayList{"kds_build_info{version=\"2.0 \\\"rc\\\\1\\\"\\nbuild\"} 1"}
        << QByteArrayList();
}

void TestHealthFigures::metricsAnswer()
{
    QFETCH(HealthFigures, figures);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, absent);

    const QByteArray text = HealthReport::metrics(figures);
    // Every row passes the format check first, including those that look at a few lines only.
    QCOMPARE(formatProblem(text), QString());
    if (!expected.isEmpty())
        QCOMPARE(text, expected);
    // With a newline in front, the first line also stands between two newlines, and each line can
    // be looked for as a whole: "kds_outbox_changes 3" won't match "kds_outbox_changes 30".
    const QByteArray framed = '\n' + text;
    for (const QByteArray &line : lines)
        QVERIFY2(framed.contains('\n' + line + '\n'), line.constData());
    // Searched in the whole text, so an absent family may not leave its HELP or TYPE behind
    // either.
    for (const QByteArray &name : absent)
        QVERIFY2(!text.contains(name), name.constData());
}

// Nothing here needs a window, so the test runs without a display; the outbox and the recording
// server still get an event loop.
QTEST_GUILESS_MAIN(TestHealthFigures)
#include "tst_health_figures.moc"
