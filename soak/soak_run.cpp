// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak_run.h"

#include "back_office_process.h"
#include "control_client.h"
#include "cook.h"
#include "fault_schedule.h"
#include "gap_report.h"
#include "process_probe.h"
#include "soak_report.h"
#include "stall_meter.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>
#include <atomic>

namespace {

// Drives one soak run from start() to finished(). start() opens the output files, then sets the
// cook, the faults and the timers going; each sample gathers the process figures, the cook's
// counts, the stalls and the last polled state of the back office into a CSV row. Polls answer
// through callbacks, so restarting and finishing do their work in the continuation handed to
// pollBackOffice(). The finished-ticket count is carried over restarts by m_servedBank and
// m_backOfficeLife. finish() turns the samples into the summary and emits the exit status.
const QString kShop = QStringLiteral("42");
constexpr int kPollMs = 10000;
// How long the live server stays stopped when a restart is only stood in for.
constexpr int kLiveStandInMs = 10000;

// Atomic, so countConsoleLine() can be called from any thread while the run reads the total.
std::atomic<qint64> g_consoleLines{0};

} // namespace

// Static and counted for the whole process, so lines printed before start() are part of the total
// and of the first sample.
void SoakRun::countConsoleLine()
{
    ++g_consoleLines;
}

// Only wires things up; the timers run from start() on. m_control must stay declared before
// m_faults, which is built with it. A random seed of 0 is replaced by the current time.
SoakRun::SoakRun(const SoakOptions &options, MainWindow *window, LiveFeed &live, BackOfficeProcess *process,
                 const QString &backOfficeUrl, const DeliveryLog &deliveries, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_process(process)
    , m_control(new ControlClient(this))
    , m_stalls(new StallMeter(this))
    , m_gaps(std::make_unique<GapReport>(deliveries))
    , m_cook(new Cook(window, live,
                      options.randomSeed ? options.randomSeed : quint32(QDateTime::currentMSecsSinceEpoch()),
                      options.actionEveryMs, this))
    , m_faults(new FaultSchedule(m_control, options.faultEverySeconds, this))
{
    m_control->setBaseUrl(backOfficeUrl);
    connect(&m_sampleTimer, &QTimer::timeout, this, &SoakRun::takeSample);
    // A lambda, because pollBackOffice() has a parameter and timeout has no value for it.
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { pollBackOffice(); });
    connect(&m_restartTimer, &QTimer::timeout, this, &SoakRun::restartBackOffice);
    m_endTimer.setSingleShot(true);
    connect(&m_endTimer, &QTimer::timeout, this, &SoakRun::finish);
    if (m_process) {
        // Ends the pause set by restartBackOffice() and records the restart next to the injected
        // faults. A failed start only counts and warns, without lifting the pause here.
        connect(m_process, &BackOfficeProcess::started, this, [this] {
            m_faults->record(QStringLiteral("back-office restart"), 200);
            m_faults->setPaused(false);
        });
        connect(m_process, &BackOfficeProcess::failed, this, [this](const QString &reason) {
            ++m_restartFailures;
            qWarning("soak: %s", qPrintable(reason));
        });
    }
}

// Defined here because destroying m_gaps needs the complete GapReport, which the header only
// declares.
SoakRun::~SoakRun() = default;

// Both files are opened before anything is started, so an error return leaves no timer running.
QString SoakRun::start()
{
    // The result isn't checked: if the folder can't be made, opening the CSV below fails and
    // reports it.
    QDir().mkpath(m_options.outDir);
    m_csv.setFileName(m_options.outDir + QStringLiteral("/samples.csv"));
    if (!m_csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("Cannot write %1: %2").arg(m_csv.fileName(), m_csv.errorString());
    m_csv.write((Sample::csvHeader() + QLatin1Char('\n')).toUtf8());
    m_csv.flush();
    if (const QString error = m_gaps->open(m_options.outDir + QStringLiteral("/stalls.md"), m_options.stallReportMs);
        !error.isEmpty())
        return error;
    // The handler stamps each gap with the seconds since the start of the run, so m_clock has to
    // be started before m_stalls.
    m_stalls->setLongGapHandler(m_options.stallReportMs, [this](const StallMeter::Gap &gap) {
        m_gaps->add(gap, double(m_clock.elapsed()) / 1000.0);
    });

    m_startedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    m_clock.start();
    m_stalls->start();
    m_cook->start();
    m_faults->start();
    m_sampleTimer.start(m_options.sampleSeconds * 1000);
    m_pollTimer.start(kPollMs);
    if (m_options.restartEverySeconds > 0)
        m_restartTimer.start(m_options.restartEverySeconds * 1000);
    // Minutes may be fractional: 0.5 gives 30000 ms.
    m_endTimer.start(qint64(m_options.durationMinutes * 60000));
    // Until a poll has been answered, the samples carry -1 for the live connections, open and
    // finished tickets.
    pollBackOffice();
    takeSample();
    return {};
}

// Asks for /state and keeps what it says about kShop. `then` runs after any answer, good, failed
// or outdated, so a back office that is down can't hold up a restart or the end of the run.
void SoakRun::pollBackOffice(std::function<void()> then)
{
    m_control->get(QStringLiteral("/state"),
                   [this, life = m_backOfficeLife, then = std::move(then)](int status, const QJsonValue &body) {
                       // An answer to a request sent before a restart has an older life number and
                       // is dropped; its counts would mix with those already banked. It falls
                       // through both branches.
                       if (status == 200 && life == m_backOfficeLife) {
                           m_liveConnections = body[QStringLiteral("live")][QStringLiteral("connections")].toInt(-1);
                           for (const QJsonValue &shop : body[QStringLiteral("shops")].toArray()) {
                               if (shop[QStringLiteral("shop_id")].toString() != kShop)
                                   continue;
                               m_open = shop[QStringLiteral("tickets")][QStringLiteral("open")].toInt(-1);
                               m_served = shop[QStringLiteral("tickets")][QStringLiteral("served")].toInt(-1);
                               // The first known count becomes the baseline that is subtracted
                               // from later ones. It stays fixed, as each restart brings back the
                               // same seed.
                               if (m_seedServed < 0)
                                   m_seedServed = m_served;
                           }
                       } else if (status != 200) {
                           // Only the connections become unknown; the ticket counts keep their
                           // last values.
                           m_liveConnections = -1;
                       }
                       if (then)
                           then();
                   });
}

void SoakRun::restartBackOffice()
{
    if (!m_process) {
        // No process of ours: the live server goes away for a while and the next
        // list requests hang, which is what a restart looks like from the kitchen.
        m_control->post(QStringLiteral("/live/stop"), {}, [this](int status, const QJsonValue &) {
            m_faults->record(QStringLiteral("back-office restart stand-in"), status);
        });
        // The fault is armed at once, while the live server is being stopped.
        m_control->post(QStringLiteral("/faults"), {{QStringLiteral("endpoint"), QStringLiteral("live-orders")},
                                                    {QStringLiteral("kind"), QStringLiteral("never")},
                                                    {QStringLiteral("count"), 2}});
        // With `this` as context the call is dropped if the run is destroyed first.
        QTimer::singleShot(kLiveStandInMs, this, [this] { m_control->post(QStringLiteral("/live/start")); });
        ++m_restarts;
        return;
    }
    // Keeps faults away from a process that is going down; the started signal lifts the pause.
    m_faults->setPaused(true);
    // The last word on what this life of the back office finished, then the restart
    // brings back the seed.
    pollBackOffice([this] {
        // Example: with a seed of 12 and 40 finished, 28 go into the bank. Setting m_served back
        // to 12 makes the next sample 28 + 12 - 12 = 28, so the total neither drops nor counts
        // twice. If the new life then reaches 17, the sample shows 33.
        if (m_served >= 0 && m_seedServed >= 0)
            m_servedBank += m_served - m_seedServed;
        m_served = m_seedServed;
        // Raised before the restart, so polls still under way are ignored when they answer.
        ++m_backOfficeLife;
        ++m_restarts;
        m_process->restart();
    });
}

// Builds one row from the current state, with the back-office figures as old as the last good
// poll.
void SoakRun::takeSample()
{
    const ProcessProbe probe = ProcessProbe::read();
    Sample sample;
    sample.elapsedSeconds = double(m_clock.elapsed()) / 1000.0;
    sample.rssKb = probe.rssKb;
    sample.fds = probe.fds;
    sample.sockets = probe.sockets;
    sample.ticketsOnBoard = m_cook->ticketsOnBoard();
    sample.ordersSeen = m_cook->ordersSeen();
    sample.actions = m_cook->counts().actions();
    sample.itemMoves = m_cook->counts().itemMoves;
    sample.ticketTaps = m_cook->counts().ticketTaps;
    sample.faults = m_faults->injected();
    sample.restarts = m_restarts;
    // Reading this maximum also resets it, so it must be taken exactly once per sample.
    sample.stallMs = m_stalls->takeIntervalMax();
    // The interval value can include a gap that is still running, which overallMax() doesn't know
    // until the next tick.
    sample.stallMaxMs = std::max(m_stalls->overallMax(), sample.stallMs);
    const qint64 console = g_consoleLines.load();
    // Lines since the previous sample, not the total: 120 now and 100 before give 20.
    sample.consoleLines = console - m_consoleAtLastSample;
    m_consoleAtLastSample = console;
    sample.liveConnections = m_liveConnections;
    sample.demoOpen = m_open;
    sample.demoServed = m_served >= 0 && m_seedServed >= 0 ? m_servedBank + m_served - m_seedServed : -1;
    m_samples.append(sample);
    m_csv.write((sample.csvLine() + QLatin1Char('\n')).toUtf8());
    // Flushed row by row, so the samples taken so far stay in the file if the program dies.
    m_csv.flush();
}

// Has no full stop, since the report puts one after it.
QString SoakRun::cookLine() const
{
    const Cook::Counts &c = m_cook->counts();
    return QStringLiteral("%1 steps, %2 actions (%3 item moves, %4 ticket taps, %5 questions answered yes, %6 no, "
                          "%7 tab switches), %8 idle steps, %9 missed clicks")
        .arg(c.steps)
        .arg(c.actions())
        .arg(c.itemMoves)
        .arg(c.ticketTaps)
        .arg(c.confirmed)
        .arg(c.declined)
        .arg(c.tabSwitches)
        .arg(c.idle)
        .arg(c.missed);
}

// Stops whatever would still change the counts, then does the rest once the last poll is answered.
// The stall meter isn't stopped, so ticks during that wait still count.
void SoakRun::finish()
{
    m_cook->stop();
    m_faults->stop();
    m_restartTimer.stop();
    m_pollTimer.stop();
    m_sampleTimer.stop();
    // A last look at the back office, so that the final sample counts every ticket.
    pollBackOffice([this] {
        takeSample();
        m_csv.close();

        SoakReport report(m_samples);
        SoakReport::Extras extras;
        extras.startedAt = m_startedAt;
        extras.plannedMinutes = m_options.durationMinutes;
        extras.sampleSeconds = m_options.sampleSeconds;
        extras.faultEverySeconds = m_options.faultEverySeconds;
        extras.restartEverySeconds = m_options.restartEverySeconds;
        extras.stallP50 = m_stalls->percentile(0.5);
        extras.stallP90 = m_stalls->percentile(0.9);
        extras.stallP99 = m_stalls->percentile(0.99);
        extras.stallP999 = m_stalls->percentile(0.999);
        extras.stallMax = m_stalls->overallMax();
        extras.gaps = m_stalls->gapCount();
        extras.gaps100 = m_stalls->gapsAtLeast(100);
        extras.gaps500 = m_stalls->gapsAtLeast(500);
        extras.gaps1000 = m_stalls->gapsAtLeast(1000);
        extras.longGapMs = m_options.stallReportMs;
        extras.longGaps = m_gaps->count();
        extras.longGapsWaitedForCpu = m_gaps->waitedForCpu();
        // The report lists at most this many gaps; stalls.md has them all.
        extras.worstGaps = m_gaps->worst(5);
        extras.cookLine = cookLine();
        extras.faultsRefused = m_faults->refused();
        extras.faultsByKind = m_faults->byKind();
        extras.consoleLines = g_consoleLines.load();
        extras.backOfficeNote = m_process ? QStringLiteral("started by the driver; %1 restarts on the same ports, %2 "
                                                           "start failures.")
                                                .arg(m_restarts)
                                                .arg(m_restartFailures)
                                          : QStringLiteral("given by address; %1 restarts stood in for by live-server "
                                                           "stops and held requests.")
                                                .arg(m_restarts);
        const QString text = report.markdown(extras);
        QFile summary(m_options.outDir + QStringLiteral("/summary.md"));
        // If the file can't be opened, the text still reaches standard output.
        if (summary.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            summary.write(text.toUtf8());
        QTextStream(stdout) << text;
        // Emitted last, when the summary is written, because the receiver may end the program.
        Q_EMIT finished(report.descriptorsGrow() ? exitDescriptorsGrow : 0);
    });
}
