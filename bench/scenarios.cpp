// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios.h"

#include "bench_data.h"
#include "bench_table.h"
#include "board_hooks.h"
#include "board_probe.h"
#include "controller/home_controller.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "controller/ticket_answer.h"
#include "custom_widgets/page_stack.h"
#include "event_meter.h"
#include "live/live_channel.h"
#include "live_board_settled.h"
#include "model/kot_model.h"
#include "model/order_list.h"
#include "network/answer_decoder.h"
#include "offline_store/outbox_store.h"
#include "old_design.h"
#include "proc_stats.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/served_page.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/stats/open_age_plot.h"
#include "screen/stats/stats_page.h"
#include "startup/app_root.h"
#include "test_pages.h"
#include "test_root.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

// Measures the kitchen display by driving its real controller, boards and pages against a demo
// back office, and adds the results to the table as rows. A scenario typically fills the shop,
// lets the screen settle, resets the event meter, triggers one action and reads a Window of
// UI-thread figures afterwards. The meter and the controller registry are shared by the whole
// process, so rigs live in blocks that end before the next one begins, and a reset belongs right
// before the measured work. Budgets for UI time are judged on CPU time, with wall time shown
// beside it. Failed preparations are reported on stderr and end the scenario.
const QSize kScreen(1920, 1080);
const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");

// Works only while the application object is an EventMeter, as main() makes it: instance() casts
// without checking the type.
EventMeter &meter()
{
    return *EventMeter::instance();
}

double nsToMs(qint64 ns)
{
    return double(ns) / 1e6;
}

// Runs the event loop for `ms` without the extra wake-ups of a polling wait.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition first, so one that already holds returns without running the loop. After
// that it is tested about every 5 ms, which is too coarse for short latencies: scenarios that need
// an exact moment record it in a signal handler or paint hook and use this only to wait for it.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is tested before the clock, so one that comes true during the last slice
        // still counts.
        if (clock.elapsed() > timeoutMs)
            return false;
        runFor(5);
    }
    return true;
}

// Waits until a slice of the event loop passes with (almost) nothing to do, so that
// a measurement starts from a settled screen. Resets the meter.
void waitQuiet(int sliceMs = 150, double busyMs = 3, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    // Each slice is judged alone because the meter is reset before it: with the defaults, 12 ms of
    // CPU time in 150 ms means another slice, 2 ms ends the wait. At least one slice runs.
    // Reaching the timeout only ends the waiting and reports nothing.
    do {
        meter().reset();
        runFor(sliceMs);
    } while (nsToMs(meter().busyCpuNs()) > busyMs && clock.elapsed() < timeoutMs);
    // Drops the last slice's figures, so a caller may start its measured action directly after
    // this wait.
    meter().reset();
}

// Only prints. It neither stops the scenario nor adds a row, so a caller that cannot go on writes
// `return fail(...)`, which is allowed because both return void.
void fail(const char *what)
{
    std::fprintf(stderr, "bench: %s\n", what);
}

// The old design's figure for a row, as the baseline column shows it.
QString oldFigure(const QString &row)
{
    const QString figure = OldDesign::figure(row);
    return figure.isEmpty() ? QStringLiteral("–") : figure;
}

// A page of the program (a board, the home screen) in a 1920×1080 window of its own,
// fed by the program's own parts, made afresh for each rig against the bench's back
// office, with a data folder of its own as the program has (where each list fetched
// is kept).
class Rig
{
public:
    explicit Rig(BenchData &data)
        : m_root(std::make_unique<AppRoot>(setupWithDataFolder(data)))
    {
        m_window = std::make_unique<QWidget>();
        m_layout = new QVBoxLayout(m_window.get());
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_window->resize(kScreen);
    }
    ~Rig()
    {
        meter().setPaintHook({});
        m_window.reset();
        m_root.reset();
    }

    AppRoot &root() const { return *m_root; }
    HomeController *controller() const { return &m_root->boards(); }
    LiveFeed *live() const { return &m_root->live(); }
    // Shows `page`, replacing the page on show.
    void show(QWidget *page)
    {
        delete m_page;
        m_page = page;
        m_layout->addWidget(page);
        if (!m_window->isVisible()) {
            m_window->show();
            if (!QTest::qWaitForWindowExposed(m_window.get()))
                fail("the window was not exposed");
        }
    }
    QWidget *page() const { return m_page; }
    TicketBoard *board() const { return m_page ? m_page->findChild<TicketBoard *>() : nullptr; }

    // One live fetch, to its end.
    bool refetch()
    {
        QSignalSpy settled(live(), &LiveFeed::fetchSettled);
        live()->refresh();
        return runUntil([&settled] { return !settled.isEmpty(); }, 60000);
    }
    // One fetch of a status into currentKotModel and its count, to their ends.
    bool fetchStatus(const QString &statusId)
    {
        QSignalSpy settled(controller(), &HomeController::operationSettled);
        controller()->getData(statusId);
        return runUntil(
            [&settled] {
                return settledOnce(settled, HomeController::Operation::BoardFetch)
                       && settledOnce(settled, HomeController::Operation::CountFetch);
            },
            60000);
    }
    // Waits until the board on show holds `count` cards, all in place.
    bool waitForCards(qsizetype count, int timeoutMs = 180000)
    {
        return runUntil(
            [this, count] {
                return board() && BoardHooks::cardCount(board()) == count && BoardHooks::settled(board());
            },
            timeoutMs);
    }

private:
    AppRoot::Setup setupWithDataFolder(BenchData &data)
    {
        AppRoot::Setup setup = testSetup(data.demo().addresses(), BenchData::shop);
        setup.dataFolder = m_dataFolder.path();
        return setup;
    }
    static bool settledOnce(const QSignalSpy &settled, HomeController::Operation operation)
    {
        for (const QList<QVariant> &arguments : settled) {
            if (arguments.at(0).value<HomeController::Operation>() == operation)
                return true;
        }
        return false;
    }

    QTemporaryDir m_dataFolder;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<QWidget> m_window;
    QVBoxLayout *m_layout = nullptr;
    // The window owns the page once it is in the layout; this pointer only follows it and becomes
    // null when the page is deleted.
    QPointer<QWidget> m_page;
};

// The live board in its own window.
// With `expo`, the expo's board of every station in its place.
class BoardRig : public Rig
{
public:
    explicit BoardRig(BenchData &data, bool expo = false)
        : Rig(data)
        , m_expo(expo)
    {
        show(newLiveBoard());
    }
    QWidget *newLiveBoard() const
    {
        if (m_expo)
            return new ExpoTab(root().live(), root().actions(), root().kitchen(), BenchData::stations());
        return new KotTab(root().live(), root().actions(), root().kitchen());
    }
    KotTab *tab() const { return qobject_cast<KotTab *>(page()); }

    // Fills the board with `count` cards from the back office and lets it settle.
    // The board shows one ticket per order, so the bulk tickets (some orders have
    // several) are topped up with orders of one ticket.
    bool load(BenchData &data, int count)
    {
        // The board fetches by itself when its link comes up; a list counted before
        // that fetch is over would be an older one.
        runUntil([this] { return liveBoardSettled(live(), page()); }, 10000);
        // The back office may hold more already (orders topped up for an earlier board).
        bool ok = (data.ticketCount() >= count || data.fillTo(count)) && refetch();
        while (ok && live()->tickets().size() < count) {
            for (qsizetype missing = count - live()->tickets().size(); ok && missing > 0; --missing)
                ok = !data.addOrder(false).isEmpty();
            ok = ok && refetch();
        }
        ok = ok && waitForCards(live()->tickets().size()) && live()->tickets().size() == count;
        if (!ok)
            fail(qPrintable(QStringLiteral("the board did not fill: %1 tickets in the list, %2 cards")
                                .arg(live()->tickets().size())
                                .arg(board() ? BoardHooks::cardCount(board()) : -1)));
        waitQuiet();
        return ok;
    }

private:
    bool m_expo = false;
};

// The UI thread's figures for a measurement window: the longest event delivery by
// CPU time and its wall time, and the CPU and wall time of all deliveries.
struct Window
{
    double longestCpuMs = 0;
    double longestMs = 0;
    double busyCpuMs = 0;
    double busyMs = 0;

    // Reads the meter without resetting it, so repeated calls describe the same, still growing
    // window. The two longest figures are separate maxima and may come from different deliveries:
    // one with 9 ms CPU and 10 ms wall and another with 2 ms CPU and 15 ms wall give 9 and 15.
    static Window now()
    {
        return {nsToMs(meter().mostCpuNs()), nsToMs(meter().longestNs()), nsToMs(meter().busyCpuNs()),
                nsToMs(meter().busyNs())};
    }
};

// "3.1 ms (wall 9.8 ms)": CPU time first, as the budget is judged on it.
QString cpuAndWall(double cpuMs, double wallMs)
{
    return QStringLiteral("%1 (wall %2)").arg(BenchTable::ms(cpuMs), BenchTable::ms(wallMs));
}

QString ratio(double measured, double baseline)
{
    // Three significant digits: 3 ms against 2 ms gives "1.5×". A baseline of zero gives an empty
    // string, which the table prints as a dash, instead of a division by zero.
    return baseline > 0 ? QStringLiteral("%1×").arg(measured / baseline, 0, 'g', 3) : QString();
}

// The first paint of each card, by "kot_id", in CLOCK_MONOTONIC nanoseconds.
class PaintWatch
{
public:
    // A board has room for one watch, so a second PaintWatch on the same board would silence the
    // first. The callback captures `this`, so the object must stay where it is until its
    // destructor removes the watch.
    explicit PaintWatch(TicketBoard *board)
        : m_board(board)
    {
        BoardHooks::watchPaints(board, [this](const QStringList &kotIds) {
            // One reading for the whole paint: all cards painted together get the same time.
            const qint64 now = ProcStats::monotonicNs();
            for (const QString &kotId : kotIds) {
                // Later repaints of a card must not move its time, or a latency would include
                // them.
                if (!m_first.contains(kotId))
                    m_first.insert(kotId, now);
            }
            if (!kotIds.isEmpty() && m_any == 0)
                m_any = now;
        });
    }
    // An empty function ends the watch. Scenarios declare the watch after the rig, so it is
    // destroyed while the board still exists.
    ~PaintWatch() { BoardHooks::watchPaints(m_board, {}); }

    bool painted(const QString &kotId) const { return m_first.contains(kotId); }
    // Gives 0 for a card not painted yet, so ask painted() first.
    qint64 firstPaint(const QString &kotId) const { return m_first.value(kotId); }
    // When a card was first painted at all; 0 before.
    qint64 anyPaint() const { return m_any; }
    void clear()
    {
        m_first.clear();
        m_any = 0;
    }

private:
    QPointer<TicketBoard> m_board;
    QHash<QString, qint64> m_first;
    qint64 m_any = 0;
};

// An empty board receiving a list of `count` tickets: when its first screenful was
// painted, after asking and after the list was taken in, the longest stall, and when
// every card was in. `filled` is false when the board did not fill in time.
struct FirstShowing
{
    bool filled = false;
    double firstScreenMs = 0;
    double firstAfterListMs = 0;
    double allInMs = 0;
    Window first;
};

FirstShowing showFirstList(BenchData &data, int count, bool expo)
{
    FirstShowing showing;
    // No settling first: the board fetches by itself once its link is up, and the first
    // list it takes in, whoever asked, is the one measured.
    BoardRig rig(data, expo);
    PaintWatch watch(rig.board());
    qint64 listAt = 0;
    QObject::connect(rig.live(), &LiveFeed::listChanged, rig.page(), [&listAt] {
        if (listAt == 0)
            listAt = ProcStats::monotonicNs();
    });
    const qint64 askedAt = ProcStats::monotonicNs();
    meter().reset();
    rig.live()->refresh();
    if (!runUntil([&watch] { return watch.anyPaint() > 0; }, 60000) || !rig.waitForCards(count))
        return showing;
    showing.allInMs = nsToMs(ProcStats::monotonicNs() - askedAt);
    runFor(200);
    showing.first = Window::now();
    showing.firstScreenMs = nsToMs(watch.anyPaint() - askedAt);
    showing.firstAfterListMs = nsToMs(watch.anyPaint() - listAt);
    showing.filled = true;
    return showing;
}

// Five new tickets, each fetched onto `rig`'s full board: the median of each one's
// longest UI stall, by CPU and by wall time. The new tickets' ids go to `added`.
struct NewTicketStalls
{
    double cpuMs = 0;
    double wallMs = 0;
};

NewTicketStalls newTicketStalls(BenchData &data, BoardRig &rig, QStringList *added = nullptr)
{
    QList<double> stalls;
    QList<double> stallsWall;
    for (int run = 0; run < 5; ++run) {
        const QString kotId = data.addOrder(false);
        if (added)
            *added << kotId;
        waitQuiet();
        PaintWatch watch(rig.board());
        meter().reset();
        if (!rig.refetch() || !runUntil([&] { return watch.painted(kotId); }, 30000))
            fail("the new card was not painted");
        runFor(200);
        stalls << Window::now().longestCpuMs;
        stallsWall << Window::now().longestMs;
        waitQuiet();
    }
    return {BenchTable::median(stalls), BenchTable::median(stallsWall)};
}

} // namespace

void Scenarios::readAnswer(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    for (const int count : {1, 50, 300, 1000}) {
        data.fillTo(count);
        const QByteArray body = data.liveAnswer();
        const int runs = count >= 300 ? 15 : 50;
        QList<double> read;
        QList<double> readCpu;
        QList<double> parse;
        QList<double> parseCpu;
        qsizetype tickets = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            qint64 cpu = ProcStats::threadCpuNs();
            // What the controller's reading thread runs on an answer.
            const TicketAnswer answer = TicketAnswer::read(kJsonType, body);
            read << nsToMs(clock.nsecsElapsed());
            readCpu << nsToMs(ProcStats::threadCpuNs() - cpu);
            tickets = answer.model.ticketCount();

            clock.start();
            cpu = ProcStats::threadCpuNs();
            const QJsonDocument document = QJsonDocument::fromJson(body);
            parse << nsToMs(clock.nsecsElapsed());
            parseCpu << nsToMs(ProcStats::threadCpuNs() - cpu);
            Q_UNUSED(document);
        }
        if (tickets != count)
            fail("the answer did not hold the tickets loaded");
        const double readMs = BenchTable::median(readCpu);
        const double parseMs = BenchTable::median(parseCpu);
        const double megabytes = double(body.size()) / (1024.0 * 1024.0);
        BenchRow row;
        row.scenario =
            QStringLiteral("1 · read a live answer of %1 tickets (%2 KB) on the reading thread: bytes → records")
                .arg(count)
                .arg(body.size() / 1024);
        row.measured =
            QStringLiteral("%1 (wall %2)").arg(BenchTable::ms(readMs), BenchTable::ms(BenchTable::median(read)));
        row.baseline = QStringLiteral("JSON parse alone %1 (%2 MB/s)")
                           .arg(BenchTable::ms(parseMs))
                           .arg(megabytes / (parseMs / 1000.0), 0, 'f', 0);
        row.ratio = ratio(readMs, parseMs);
        if (count == 1000) {
            row.budget = QStringLiteral("≤ 2× parse");
            row.pass = readMs <= 2 * parseMs;
        }
        table.add(row);
    }

    // What the screen's thread spends on a live refresh of 1000 tickets: the request,
    // the answer's arrival, taking the records in. No board watches the list.
    Rig rig(data);
    QList<double> busy;
    QList<double> busyWall;
    QList<double> longest;
    for (int run = 0; run < 7; ++run) {
        waitQuiet();
        if (!rig.refetch())
            fail("a refresh did not settle");
        busy << Window::now().busyCpuMs;
        busyWall << Window::now().busyMs;
        longest << Window::now().longestCpuMs;
    }
    if (rig.live()->tickets().isEmpty())
        fail("the live list did not hold the tickets loaded");
    const double uiMs = BenchTable::median(busy);
    table.add({QStringLiteral("1b · live refresh of 1000 tickets, no board: UI-thread time (longest delivery)"),
               QStringLiteral("≤ 2 ms"),
               QStringLiteral("%1 (%2)").arg(cpuAndWall(uiMs, BenchTable::median(busyWall)),
                                             BenchTable::ms(BenchTable::median(longest))),
               oldFigure(QStringLiteral("1b")),
               {},
               uiMs <= 2});
}

void Scenarios::applyAnswer(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    for (const int count : {300, 1000}) {
        const bool big = count == 1000;
        {
            BoardRig filling(data);
            if (!filling.load(data, count))
                return;
        }

        // The first showing: an empty board receives the list.
        const FirstShowing showing = showFirstList(data, count, false);
        if (!showing.filled)
            return fail("the board did not fill");
        const double firstScreenMs = showing.firstScreenMs;
        const double firstAfterListMs = showing.firstAfterListMs;
        const double allInMs = showing.allInMs;
        const Window first = showing.first;
        if (!big) {
            table.add(
                {QStringLiteral("2a · empty board receives 300 tickets: longest UI stall; all cards in after"),
                 QStringLiteral("≤ 16 ms"),
                 QStringLiteral("%1; %2").arg(cpuAndWall(first.longestCpuMs, first.longestMs), BenchTable::ms(allInMs)),
                 oldFigure(QStringLiteral("2a")),
                 {},
                 first.longestCpuMs <= 16});
        } else {
            // Every card can be reached at once: a jump to the end right after the first
            // screenful paints the last card.
            QString reach = QStringLiteral("–");
            {
                BoardRig rig(data);
                PaintWatch watch(rig.board());
                rig.live()->refresh();
                if (runUntil([&watch] { return watch.anyPaint() > 0; }, 60000)) {
                    const QString last = rig.live()->tickets().last()->kotId.value_or(QString());
                    QScrollBar *bar = BoardHooks::scrollArea(rig.board())->verticalScrollBar();
                    const qint64 jumpedAt = ProcStats::monotonicNs();
                    meter().reset();
                    bar->setValue(bar->maximum());
                    if (runUntil(
                            [&] {
                                bar->setValue(bar->maximum());
                                return watch.painted(last);
                            },
                            180000))
                        reach = QStringLiteral("%1 (longest stall %2)")
                                    .arg(BenchTable::ms(nsToMs(watch.firstPaint(last) - jumpedAt)),
                                         BenchTable::ms(Window::now().longestCpuMs));
                }
            }
            table.add({QStringLiteral("8a · empty board receives 1000 tickets: first screenful painted after the "
                                      "answer (after asking) / longest UI stall; all placed after; last card "
                                      "painted after a jump to the end"),
                       QStringLiteral("≤ 100 ms / ≤ 16 ms"),
                       QStringLiteral("%1 (%2) / %3; %4; %5")
                           .arg(BenchTable::ms(firstAfterListMs), BenchTable::ms(firstScreenMs),
                                cpuAndWall(first.longestCpuMs, first.longestMs), BenchTable::ms(allInMs), reach),
                       oldFigure(QStringLiteral("8a")),
                       {},
                       firstAfterListMs <= 100 && first.longestCpuMs <= 16});
        }

        // One new ticket on a full board.
        BoardRig rig(data);
        if (!rig.load(data, count))
            return;
        const NewTicketStalls stalls = newTicketStalls(data, rig);
        const double stall = stalls.cpuMs;
        const double budget = big ? 8 : 16;
        table.add(
            {big ? QStringLiteral("8b · one new ticket on a board of 1000: longest UI stall")
                 : QStringLiteral("2 · new live answer on a board of 300 (1 new, 300 unchanged): longest UI stall"),
             QStringLiteral("≤ %1 ms").arg(budget),
             cpuAndWall(stall, stalls.wallMs),
             oldFigure(big ? QStringLiteral("8b") : QStringLiteral("2")),
             {},
             stall <= budget});
    }
}

void Scenarios::timerTick(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    for (const int count : {300, 1000}) {
        BoardRig rig(data);
        if (!rig.load(data, count))
            return;
        QSignalSpy ticks(rig.live(), &LiveFeed::timersAdvanced);
        QList<double> busy;
        QList<double> busyWall;
        bool stripsOnly = true;
        QString what;
        for (int run = 0; run < 10; ++run) {
            ticks.wait(2000);
            runFor(400);
            QList<std::pair<QWidget *, QRegion>> paints;
            meter().setPaintHook([&paints](QWidget *widget, const QRegion &region) {
                paints.append({widget, region});
            });
            meter().reset();
            if (!ticks.wait(2000))
                fail("no tick");
            runFor(300);
            meter().setPaintHook({});
            busy << Window::now().busyCpuMs;
            busyWall << Window::now().busyMs;
            stripsOnly = BoardHooks::onlyStripsPainted(rig.board(), paints, what) && stripsOnly;
        }
        const double tick = BenchTable::median(busy);
        const bool big = count == 1000;
        const double budget = big ? 1 : 2;
        table.add({QStringLiteral("%1 · one timer tick, %2 tickets: UI-thread time; what it painted")
                       .arg(big ? QStringLiteral("8e") : QStringLiteral("3"))
                       .arg(count),
                   QStringLiteral("≤ %1 ms, strips in view only").arg(budget),
                   QStringLiteral("%1; %2").arg(cpuAndWall(tick, BenchTable::median(busyWall)), what),
                   oldFigure(big ? QStringLiteral("8e") : QStringLiteral("3")),
                   {},
                   tick <= budget && stripsOnly});
    }
}

void Scenarios::idleCost(BenchTable &table)
{
    const int seconds = qEnvironmentVariableIsSet("KDS_BENCH_IDLE_SECONDS")
                            ? qEnvironmentVariableIntValue("KDS_BENCH_IDLE_SECONDS")
                            : 60;
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig(data);
    const auto cpuShare = [seconds] {
        const double before = ProcStats::cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        runFor(seconds * 1000);
        return 100.0 * (ProcStats::cpuSeconds() - before) / (double(clock.elapsed()) / 1000.0);
    };
    if (!rig.load(data, 3))
        return;
    const double few = cpuShare();
    if (!rig.load(data, 50))
        return;
    const double many = cpuShare();
    table.add(
        {QStringLiteral("4 · idle: 50 ticking tickets, 1920×1080, %1 s: CPU of one core (3 tickets)").arg(seconds),
         QStringLiteral("≤ 2 %"),
         QStringLiteral("%1 % (%2 %)").arg(many, 0, 'f', 2).arg(few, 0, 'f', 2),
         oldFigure(QStringLiteral("4")),
         {},
         many <= 2});
}

void Scenarios::newOrderLatency(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    for (const int count : {300, 1000}) {
        BoardRig rig(data);
        if (!rig.load(data, count))
            return;
        if (!data.demo().waitForLiveConnections(BenchData::shop, 1, 1) || !rig.tab()->socket())
            return fail("the board has no live connection");

        qint64 newOrderAt = 0;
        qint64 listAt = 0;
        QObject::connect(rig.tab()->socket(), &LiveChannel::newOrder, rig.tab(),
                         [&newOrderAt] { newOrderAt = ProcStats::monotonicNs(); });
        QObject::connect(rig.live(), &LiveFeed::listChanged, rig.tab(),
                         [&listAt] { listAt = ProcStats::monotonicNs(); });
        PaintWatch watch(rig.board());
        QList<double> latencies;
        QList<double> toList;
        for (int run = 0; run < 7; ++run) {
            newOrderAt = 0;
            const QString kotId = data.addOrder(true);
            if (kotId.isEmpty() || !runUntil([&] { return watch.painted(kotId); }, 30000) || newOrderAt == 0) {
                fail("the new order's card was not painted");
                continue;
            }
            latencies << nsToMs(watch.firstPaint(kotId) - newOrderAt);
            toList << nsToMs(listAt - newOrderAt);
            waitQuiet();
        }
        // The back office's own part: the same list fetched alone, start to end.
        QList<double> answers;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer clock;
            clock.start();
            data.liveAnswer();
            answers << double(clock.nsecsElapsed()) / 1e6;
        }
        const double latency = BenchTable::median(latencies);
        const bool big = count == 1000;
        const double budget = big ? 50 : 100;
        table.add({QStringLiteral("%1 · \"new-order\" received → new card painted, board of %2, loopback")
                       .arg(big ? QStringLiteral("8c") : QStringLiteral("5"))
                       .arg(count),
                   QStringLiteral("≤ %1 ms").arg(budget),
                   QStringLiteral("%1 (list taken in after %2; the list alone takes %3 to fetch)")
                       .arg(BenchTable::ms(latency), BenchTable::ms(BenchTable::median(toList)),
                            BenchTable::ms(BenchTable::median(answers))),
                   oldFigure(big ? QStringLiteral("8c") : QStringLiteral("5")),
                   {},
                   latency <= budget});
    }
}

void Scenarios::coldStart(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    {
        BoardRig filling(data);
        if (!filling.load(data, 100))
            return;
    }
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/kds_bench_startup");

    const auto launch = [&](const QString &mode, const QString &home) -> double {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), data.demo().backOfficeUrl());
        environment.insert(QStringLiteral("KDS_NOTIFY_URL"), data.demo().notifyUrl());
        environment.insert(QStringLiteral("KDS_LIVE_URL"), data.demo().liveUrl());
        environment.insert(QStringLiteral("KDS_BENCH_PROBE"), mode);
        environment.insert(QStringLiteral("KDS_BENCH_TICKETS"), QStringLiteral("100"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const qint64 started = ProcStats::monotonicNs();
        process.start(probe, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            fail(qPrintable(QStringLiteral("the start-up probe (%1) failed").arg(mode)));
            process.kill();
            process.waitForFinished();
            return -1;
        }
        const QList<QByteArray> line = process.readAllStandardOutput().trimmed().split(' ');
        return line.value(0) == "painted" ? nsToMs(line.value(1).toLongLong() - started) : -1;
    };

    QTemporaryDir loginHome;
    QTemporaryDir boardHome;
    launch(QStringLiteral("prepare"), boardHome.path());
    // One start of each first: the very first start of a machine also makes the data folder.
    launch(QStringLiteral("login"), loginHome.path());
    launch(QStringLiteral("board"), boardHome.path());
    QList<double> login;
    QList<double> board;
    for (int run = 0; run < 7; ++run) {
        login << launch(QStringLiteral("login"), loginHome.path());
        board << launch(QStringLiteral("board"), boardHome.path());
    }
    const double loginMs = BenchTable::median(login);
    const double boardMs = BenchTable::median(board);
    table.add({QStringLiteral("6a · process start → login screen painted"),
               QStringLiteral("≤ 300 ms"),
               BenchTable::ms(loginMs),
               oldFigure(QStringLiteral("6a")),
               {},
               loginMs > 0 && loginMs <= 300});
    table.add({QStringLiteral("6b · process start → board of 100 painted (stored login)"),
               QStringLiteral("≤ 1000 ms"),
               BenchTable::ms(boardMs),
               oldFigure(QStringLiteral("6b")),
               {},
               boardMs > 0 && boardMs <= 1000});
}

namespace {

// Shared by both memory scenarios; the variable shortens them, and the warm-up of the big one
// shrinks along with it.
int refreshesToRun()
{
    return qEnvironmentVariableIsSet("KDS_BENCH_REFRESHES") ? qEnvironmentVariableIntValue("KDS_BENCH_REFRESHES")
                                                            : 1000;
}

// Runs `count` live refreshes to their ends; false when one did not settle.
bool refresh(Rig &rig, int count)
{
    for (int run = 0; run < count; ++run) {
        if (!rig.refetch()) {
            fail("a refresh did not settle");
            return false;
        }
    }
    return true;
}

QString megabytes(qint64 kilobytes)
{
    // Divides by 1024: 102400 kB is printed as "100.0 MB".
    return QStringLiteral("%1 MB").arg(double(kilobytes) / 1024, 0, 'f', 1);
}

} // namespace

void Scenarios::memory(BenchTable &table)
{
    const int refreshes = refreshesToRun();
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig(data);
    if (!rig.load(data, 300))
        return;
    const qint64 loaded = ProcStats::residentKb();
    table.add({QStringLiteral("7a · resident set (VmRSS), 300 tickets on the board"),
               QStringLiteral("≤ 100 MB"),
               megabytes(loaded),
               oldFigure(QStringLiteral("7a")),
               {},
               loaded <= 100 * 1024});

    // The controller's own tick, driven directly.
    auto *timer = const_cast<QTimer *>(rig.live()->tickTimer());
    for (int tick = 0; tick < 10000; ++tick) {
        if (!QMetaObject::invokeMethod(timer, "timeout")) {
            fail("cannot drive the tick");
            break;
        }
        if (tick % 100 == 0)
            QCoreApplication::processEvents();
    }
    waitQuiet();
    const qint64 ticked = ProcStats::residentKb();
    refresh(rig, refreshes);
    waitQuiet();
    const qint64 refreshed = ProcStats::residentKb();
    const double growth = double(refreshed - loaded) / 1024;
    table.add({QStringLiteral("7b · VmRSS growth over 10000 ticks + %1 live refreshes").arg(refreshes),
               QStringLiteral("≤ 5 MB"),
               QStringLiteral("%1 MB (after the ticks %2 MB)")
                   .arg(growth, 0, 'f', 2)
                   .arg(double(ticked - loaded) / 1024, 0, 'f', 2),
               oldFigure(QStringLiteral("7b")),
               {},
               growth <= 5});
}

void Scenarios::scrolling(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig(data);
    if (!rig.load(data, 1000))
        return;
    QScrollBar *bar = BoardHooks::scrollArea(rig.board())->verticalScrollBar();
    // A quick wheel: two notches (of 3 lines of 20 pixels) per step, top to bottom. Each
    // step is one event, as a wheel's is, and what it makes the board do (placing,
    // painting) runs in the events after it: a frame is all of them.
    constexpr int kStep = 120;
    QList<double> frames;
    QList<double> framesWall;
    waitQuiet();
    for (int value = kStep; value <= bar->maximum() + kStep; value += kStep) {
        meter().reset();
        QTimer::singleShot(0, bar, [bar, value] { bar->setValue(value); });
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        frames << Window::now().busyCpuMs;
        framesWall << Window::now().busyMs;
        if (value > bar->maximum())
            break;
    }
    const double longest = frames.isEmpty() ? 0 : *std::max_element(frames.cbegin(), frames.cend());
    const double longestWall = framesWall.isEmpty() ? 0 : *std::max_element(framesWall.cbegin(), framesWall.cend());
    table.add(
        {QStringLiteral("8d · scrolling a board of 1000 top to bottom (%1 steps of %2 px): longest frame (median)")
             .arg(frames.size())
             .arg(kStep),
         QStringLiteral("≤ 8 ms"),
         QStringLiteral("%1 (%2)").arg(cpuAndWall(longest, longestWall), BenchTable::ms(BenchTable::median(frames))),
         oldFigure(QStringLiteral("8d")),
         {},
         longest <= 8});
}

void Scenarios::bigMemory(BenchTable &table)
{
    const int refreshes = refreshesToRun();
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig(data);
    if (!rig.load(data, 1000))
        return;
    // 1000 finished tickets as well: the "Served KOT" count and board hold them.
    if (data.demo()
            .loadTickets(BenchData::shop, 1000, QStringLiteral("served"), false)
            .value(QStringLiteral("created"))
            .toInt()
        != 1000)
        return fail("the served tickets were not made");
    if (!rig.fetchStatus(QStringLiteral("3")) || rig.controller()->currentKotModel().ticketCount() < 1000)
        return fail("the served list did not arrive");
    waitQuiet();
    const qint64 liveShown = ProcStats::residentKb();
    // The home screen shows one board at a time: now the served one, of 1000.
    rig.show(new ServedPage(3, *rig.controller(), rig.root().kitchen()));
    if (!rig.waitForCards(rig.controller()->currentKotModel().ticketCount()))
        return fail("the served board did not fill");
    waitQuiet();
    const qint64 servedShown = ProcStats::residentKb();
    const qint64 most = qMax(liveShown, servedShown);
    table.add(
        {QStringLiteral("9a · VmRSS with 1000 live and 1000 served tickets (live board shown; served board shown)"),
         QStringLiteral("≤ 80 MB"),
         QStringLiteral("%1 (%2; %3)").arg(megabytes(most), megabytes(liveShown), megabytes(servedShown)),
         oldFigure(QStringLiteral("9a")),
         {},
         most <= 80 * 1024});

    // Live refreshes on the live board of 1000, after a warm-up.
    rig.show(rig.newLiveBoard());
    if (!rig.waitForCards(rig.live()->tickets().size()))
        return fail("the live board did not fill again");
    refresh(rig, qMax(1, refreshes / 10));
    waitQuiet();
    const qint64 warm = ProcStats::residentKb();
    refresh(rig, refreshes);
    waitQuiet();
    const double growth = double(ProcStats::residentKb() - warm) / 1024;
    table.add({QStringLiteral("9b · VmRSS growth over %1 live refreshes of 1000 tickets after %2 to warm up")
                   .arg(refreshes)
                   .arg(qMax(1, refreshes / 10)),
               QStringLiteral("≤ 1 MB"),
               QStringLiteral("%1 MB").arg(growth, 0, 'f', 2),
               oldFigure(QStringLiteral("9b")),
               {},
               growth <= 1});
}

namespace {

// The heap the allocator has handed out and not had back, in kilobytes: what the
// program holds, without the free memory the allocator keeps for later.
qint64 heapInUseKb()
{
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd) / 1024;
}

// The home screen's counts fetched as it fetches them (at its start and at every tap
// on a tab), `times` over, each to its end.
bool fetchCounts(Rig &rig, HomeScreen *home, int times)
{
    for (int run = 0; run < times; ++run) {
        QSignalSpy settled(rig.controller(), &HomeController::operationSettled);
        home->setTabBarLength();
        if (!runUntil([&settled] { return settled.size() >= 4; }, 60000))
            return false;
    }
    return true;
}

} // namespace

void Scenarios::finishedMemory(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    constexpr int kFewer = 1000;
    constexpr int kMore = 5000;
    // A service's open tickets on the live board, and its finished ones over a day.
    const auto loadFinished = [&data](int count) {
        return data.demo()
                   .loadTickets(BenchData::shop, count, QStringLiteral("served"), false, 12 * 60)
                   .value(QStringLiteral("created"))
                   .toInt()
               == count;
    };
    // KDS_BENCH_HEAP_STOP=fewer|more ends the process at that measuring point, for a heap
    // profiler: what it then counts as never freed is what the program holds there.
    const QString heapStop = qEnvironmentVariable("KDS_BENCH_HEAP_STOP");
    const auto stopForHeapProfile = [&data, &heapStop](const char *point) {
        if (heapStop != QLatin1String(point))
            return;
        data.demo().stop();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    if (!data.fillTo(100) || !loadFinished(kFewer))
        return fail("the tickets were not made");
    Rig rig(data);
    auto *home = new HomeScreen(homeParts(rig.root()));
    rig.show(home);
    const auto servedCount = [&rig] {
        const auto &served = rig.controller()->servedTickets();
        return served ? served->size() : -1;
    };
    if (!runUntil([&] { return liveBoardSettled(rig.live(), home->board()); }, 10000)
        || !rig.waitForCards(rig.live()->tickets().size()))
        return fail("the live board did not fill");
    // The counts fetched a few times over, as taps on the tabs do all day, so that
    // what is measured is what the program holds between fetches, not a first fetch.
    constexpr int kFetches = 3;
    if (!fetchCounts(rig, home, kFetches) || servedCount() != kFewer)
        return fail("the served count did not arrive");
    waitQuiet();
    const qint64 fewerRss = ProcStats::residentKb();
    const qint64 fewerHeap = heapInUseKb();
    stopForHeapProfile("fewer");

    if (!loadFinished(kMore - kFewer) || !fetchCounts(rig, home, kFetches) || servedCount() != kMore)
        return fail("the larger served list did not arrive");
    waitQuiet();
    const qint64 moreRss = ProcStats::residentKb();
    const qint64 moreHeap = heapInUseKb();
    stopForHeapProfile("more");
    const double perTicket = double(moreRss - fewerRss) / (kMore - kFewer);
    const double heapPerTicket = double(moreHeap - fewerHeap) / (kMore - kFewer);
    const qsizetype liveCards = rig.live()->tickets().size();
    table.add({QStringLiteral("9c · memory per finished ticket: VmRSS with %1 and with %2 on the served list, the "
                              "home screen with a live board of %3 on show; difference / %4 (heap in use)")
                   .arg(kFewer)
                   .arg(kMore)
                   .arg(liveCards)
                   .arg(kMore - kFewer),
               QStringLiteral("≤ 5 KB"),
               QStringLiteral("%1 KB (%2 → %3; %4 KB)")
                   .arg(perTicket, 0, 'f', 2)
                   .arg(megabytes(fewerRss), megabytes(moreRss))
                   .arg(heapPerTicket, 0, 'f', 2),
               {},
               {},
               perTicket <= 5});

    // A cook's look at the served board and back: what the board held goes with it, and
    // a few seconds later the pages it took.
    home->selectTab(1);
    const auto served = [home] { return qobject_cast<ServedPage *>(home->board()); };
    if (!runUntil(
            [&] {
                return served() && rig.controller()->currentKotModel().ticketCount() == kMore
                       && BoardHooks::cardCount(served()->board()) == kMore && BoardHooks::settled(served()->board());
            },
            180000))
        return fail("the served board did not fill");
    home->selectTab(0);
    if (!runUntil([&] { return liveBoardSettled(rig.live(), home->board()); }, 10000)
        || !rig.waitForCards(rig.live()->tickets().size()))
        return fail("the live board did not come back");
    runFor(3000);
    waitQuiet();
    const qint64 backRss = ProcStats::residentKb();
    const qint64 backHeap = heapInUseKb();
    table.add({QStringLiteral("9d · the same, 3 s after the served board of %1 was shown and left for the live "
                              "board: VmRSS (heap in use) against 9c's")
                   .arg(kMore),
               {},
               QStringLiteral("%1 (%2%3 MB; heap %4%5 MB)")
                   .arg(megabytes(backRss), backRss >= moreRss ? QStringLiteral("+") : QString())
                   .arg(double(backRss - moreRss) / 1024, 0, 'f', 1)
                   .arg(backHeap >= moreHeap ? QStringLiteral("+") : QString())
                   .arg(double(backHeap - moreHeap) / 1024, 0, 'f', 1),
               {},
               {},
               std::nullopt});
}

void Scenarios::switchBoards(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    if (!data.fillTo(20)
        || data.demo()
                   .loadTickets(BenchData::shop, 1000, QStringLiteral("served"), false)
                   .value(QStringLiteral("created"))
                   .toInt()
               != 1000
        || data.demo()
                   .loadTickets(BenchData::shop, 100, QStringLiteral("cancelled"), false)
                   .value(QStringLiteral("created"))
                   .toInt()
               != 100)
        return fail("the tickets were not made");
    Rig rig(data);
    auto *home = new HomeScreen(homeParts(rig.root()));
    rig.show(home);
    const auto served = [home] { return qobject_cast<ServedPage *>(home->board()); };
    // The tabs as the cook taps them: "Served KOT" (1), "Cancel KOT" (3).
    const auto showTab = [&](int index, int statusId) {
        home->selectTab(index);
        return runUntil(
            [&] {
                const qsizetype expected = rig.controller()->currentKotModel().ticketCount();
                return served() && served()->statusId() == statusId && expected > 0
                       && BoardHooks::cardCount(served()->board()) == expected
                       && BoardHooks::settled(served()->board());
            },
            180000);
    };
    if (!showTab(1, 3))
        return fail("the served board did not fill");
    QList<double> stalls;
    QList<double> stallsWall;
    for (int run = 0; run < 3; ++run) {
        waitQuiet();
        meter().reset();
        if (!showTab(3, 5) || !showTab(1, 3))
            return fail("switching did not settle");
        runFor(200);
        stalls << Window::now().longestCpuMs;
        stallsWall << Window::now().longestMs;
    }
    const double stall = BenchTable::median(stalls);
    table.add(
        {QStringLiteral("10 · switching Served → Cancel KOT (100) → Served with 1000 served tickets: longest stall"),
         QStringLiteral("≤ 16 ms"),
         cpuAndWall(stall, BenchTable::median(stallsWall)),
         oldFigure(QStringLiteral("10")),
         {},
         stall <= 16});
}

void Scenarios::statsPage(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    // 100 tickets on the live board and 1000 finished ones over a twelve-hour service.
    const int finished = 1000;
    const QJsonObject loaded =
        data.demo().loadTickets(BenchData::shop, finished, QStringLiteral("served"), false, 12 * 60);
    if (!data.fillTo(100) || loaded.value(QStringLiteral("created")).toInt() != finished)
        return fail("the tickets did not load");
    AppRoot root(testSetup(data.demo().addresses(), BenchData::shop));
    HomeController *controller = &root.boards();
    // Both lists' ends: the served count and the live list.
    QSignalSpy settled(controller, &HomeController::operationSettled);
    QSignalSpy liveSettled(&root.live(), &LiveFeed::fetchSettled);
    const auto bothIn = [&settled, &liveSettled] { return settled.size() + liveSettled.size() >= 2; };
    controller->getTabBarLength(QStringLiteral("3"));
    root.live().refresh();
    if (!runUntil(bothIn, 60000) || !controller->servedTickets() || controller->servedTickets()->size() != finished)
        return fail("the served list did not arrive");

    // The program's window; a stand-in for the home screen below the page.
    {
        MainWindow window(new QLabel(QStringLiteral("board")), root.kitchen());
        window.resize(kScreen);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            fail("the window was not exposed");
        waitQuiet();
        // From the tap (the page made and pushed in one delivery, as a click does) to
        // the first paint of its last plot, which closes the page's first frame.
        QList<double> openCpu;
        QList<double> openWall;
        QList<double> stalls;
        QList<double> stallsWall;
        settled.clear();
        liveSettled.clear();
        for (int run = 0; run < 7; ++run) {
            QPointer<StatsPage> page;
            QElapsedTimer clock;
            qint64 cpuStart = 0;
            double wallMs = -1;
            double cpuMs = -1;
            meter().setPaintHook([&](QWidget *widget, const QRegion &) {
                if (wallMs < 0 && page
                    && (widget == page->openAgePlot() || page->openAgePlot()->isAncestorOf(widget))) {
                    wallMs = nsToMs(clock.nsecsElapsed());
                    cpuMs = nsToMs(ProcStats::threadCpuNs() - cpuStart);
                }
            });
            meter().reset();
            QTimer::singleShot(0, &window, [&] {
                clock.start();
                cpuStart = ProcStats::threadCpuNs();
                page = new StatsPage(root.live(), root.boards(), root.kitchen(), root.dataFolder());
                window.pageStack()->push(page);
            });
            if (!runUntil([&wallMs] { return wallMs >= 0; }, 30000))
                fail("the page was not painted");
            // The page's own refetches of both lists come in and are read again.
            runUntil(bothIn, 30000);
            runFor(300);
            settled.clear();
            liveSettled.clear();
            openWall << wallMs;
            openCpu << cpuMs;
            stalls << Window::now().longestCpuMs;
            stallsWall << Window::now().longestMs;
            meter().setPaintHook({});
            window.pageStack()->popTop(true);
            waitQuiet();
        }
        const double first = openCpu.constFirst();
        const double open = BenchTable::median(openCpu);
        table.add(
            {QStringLiteral("11 · statistics page with %1 finished tickets: tap → first frame painted").arg(finished),
             QStringLiteral("≤ 150 ms"),
             QStringLiteral("%1; first open %2")
                 .arg(cpuAndWall(open, BenchTable::median(openWall)), cpuAndWall(first, openWall.constFirst())),
             {},
             {},
             open <= 150 && first <= 150});
        table.add({QStringLiteral("11a · the same: longest UI stall until both lists are fetched and shown again"),
                   {},
                   cpuAndWall(BenchTable::median(stalls), BenchTable::median(stallsWall)),
                   {},
                   {},
                   std::nullopt});
    }
}

void Scenarios::outbox(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    if (!data.fillTo(100))
        return fail("the tickets did not load");
    // Every item of the open tickets, to make changes of.
    struct Item
    {
        QString kotId, orderId, itemId;
    };
    QList<Item> items;
    for (const QJsonValue &ticket : data.demo().tickets(BenchData::shop, QStringLiteral("open"))) {
        for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
            for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
                items.append({ticket[QStringLiteral("kot_id")].toString(),
                              ticket[QStringLiteral("order_id")].toString(),
                              item[QStringLiteral("item_id")].toString()});
        }
    }
    if (items.isEmpty())
        return fail("the tickets have no items");
    const QString folder = data.home().path() + QStringLiteral("/outbox-bench");
    constexpr int kMeasured = 200;
    constexpr int kWaiting = 1000;
    auto change = [&items](KitchenChanges *changes, int index) {
        const Item &item = items.at(index % items.size());
        changes->updateStatus(item.kotId, item.itemId,
                              (index / items.size()) % 2 ? ItemStatus::Pending : ItemStatus::Ready, BenchData::shop,
                              item.orderId);
    };
    // The program's parts with the outbox's file in `folder`.
    const auto setupWithFile = [&data, &folder] {
        AppRoot::Setup setup = testSetup(data.demo().addresses(), BenchData::shop);
        setup.dataFolder = folder;
        return setup;
    };

    // Changes made one per delivery, as taps make them, with sending paused: what
    // recording a change and handing it to the write thread costs the UI thread,
    // measured from the first change to the last write's completion.
    double cost = 0;
    double longestCpu = 0;
    double longestWall = 0;
    {
        AppRoot root(setupWithFile());
        Outbox *outbox = &root.outbox();
        outbox->setSending(false);
        KitchenChanges *controller = &root.changes();
        if (!runUntil([outbox] { return outbox->isLoaded(); }, 30000))
            return fail("the outbox did not open");
        waitQuiet();
        meter().reset();
        for (int index = 0; index < kMeasured; ++index) {
            QTimer::singleShot(0, controller, [&change, controller, index] { change(controller, index); });
            runFor(5);
        }
        runFor(200);
        const Window made = Window::now();
        cost = made.busyCpuMs / kMeasured;
        longestCpu = made.longestCpuMs;
        longestWall = made.longestMs;
        // Topped up to the waiting changes of the next start.
        for (int index = outbox->size(); index < kWaiting; ++index)
            change(controller, index);
        waitQuiet();
        if (outbox->size() != kWaiting)
            fail("the outbox does not hold the changes");
    }
    table.add({QStringLiteral("12 · a status change: UI-thread CPU to record it and hand it to the write thread "
                              "(%1 changes, sending paused); longest delivery %2")
                   .arg(kMeasured)
                   .arg(cpuAndWall(longestCpu, longestWall)),
               QStringLiteral("≤ 1 ms"),
               BenchTable::ms(cost),
               {},
               {},
               cost <= 1 && longestCpu <= 1});

    // A start with the changes of the run above waiting: the file loaded on the
    // write thread, every change and its notification sent to the demo back office.
    waitQuiet();
    meter().reset();
    QElapsedTimer clock;
    clock.start();
    auto root = std::make_unique<AppRoot>(setupWithFile());
    Outbox *outbox = &root->outbox();
    qint64 loadedMs = -1;
    QObject::connect(outbox, &Outbox::loaded, outbox, [&] { loadedMs = clock.elapsed(); });
    const bool sent = runUntil([outbox] { return outbox->isLoaded() && outbox->size() == 0; }, 600000);
    const qint64 sentMs = clock.elapsed();
    const Window sending = Window::now();
    root.reset();
    if (!sent)
        return fail("the waiting changes were not all sent");
    table.add({QStringLiteral("13 · %1 waiting changes at start-up: loaded (%2 ms) and sent with their notifications "
                              "(%3 ms): longest UI stall")
                   .arg(kWaiting)
                   .arg(loadedMs)
                   .arg(sentMs),
               QStringLiteral("≤ 16 ms"),
               cpuAndWall(sending.longestCpuMs, sending.longestMs),
               {},
               {},
               sending.longestCpuMs <= 16});
}

void Scenarios::expoBoard(BenchTable &table)
{
    // The expo's board of every station holds the whole shop: the live board's budgets
    // for a board of 1000 (rows 8a and 8b) hold for it too.
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    constexpr int count = 1000;
    {
        BoardRig filling(data, true);
        if (!filling.load(data, count))
            return;
    }

    const FirstShowing showing = showFirstList(data, count, true);
    if (!showing.filled)
        return fail("the expo board did not fill");
    const double firstAfterListMs = showing.firstAfterListMs;
    const double firstScreenMs = showing.firstScreenMs;
    const double allInMs = showing.allInMs;
    const Window first = showing.first;
    table.add({QStringLiteral("8f · empty expo board receives 1000 tickets: first screenful painted after the list is "
                              "taken in (after asking) / longest UI stall; all placed after"),
               QStringLiteral("≤ 100 ms / ≤ 16 ms"),
               QStringLiteral("%1 (%2) / %3; %4")
                   .arg(BenchTable::ms(firstAfterListMs), BenchTable::ms(firstScreenMs),
                        cpuAndWall(first.longestCpuMs, first.longestMs), BenchTable::ms(allInMs)),
               QStringLiteral("–"),
               {},
               firstAfterListMs <= 100 && first.longestCpuMs <= 16});

    BoardRig rig(data, true);
    if (!rig.load(data, count))
        return;
    // One new ticket, as on the live board.
    QStringList added;
    const NewTicketStalls newTicket = newTicketStalls(data, rig, &added);
    table.add({QStringLiteral("8g · one new ticket on an expo board of 1000: longest UI stall"),
               QStringLiteral("≤ 8 ms"),
               cpuAndWall(newTicket.cpuMs, newTicket.wallMs),
               QStringLiteral("–"),
               {},
               newTicket.cpuMs <= 8});

    // The stations finish a ticket's items: it turns all ready and moves to the front.
    QList<double> stalls;
    QList<double> stallsWall;
    for (const QString &kotId : std::as_const(added)) {
        std::shared_ptr<OrderList> ticket;
        for (const auto &listed : rig.live()->tickets()) {
            if (listed->kotId == kotId)
                ticket = listed;
        }
        if (!ticket || !data.markAllReady(*ticket))
            return fail("the stations' marks did not reach the back office");
        waitQuiet();
        meter().reset();
        // Behind the tickets that were all ready before it, in front of every other.
        const auto atFront = [&] {
            const int card = BoardProbe::cardOf(rig.board(), kotId);
            if (card < 0 || !ExpoRules::allReady(*BoardProbe::ticketAt(rig.board(), card)))
                return false;
            for (int before = 0; before < card; ++before) {
                if (!ExpoRules::allReady(*BoardProbe::ticketAt(rig.board(), before)))
                    return false;
            }
            return true;
        };
        if (!rig.refetch() || !runUntil(atFront, 30000))
            return fail("the all-ready ticket did not come to the front");
        runFor(200);
        stalls << Window::now().longestCpuMs;
        stallsWall << Window::now().longestMs;
        waitQuiet();
    }
    table.add({QStringLiteral("8h · a ticket of an expo board of 1000 turns all ready and moves to the front: "
                              "longest UI stall"),
               QStringLiteral("≤ 8 ms"),
               cpuAndWall(BenchTable::median(stalls), BenchTable::median(stallsWall)),
               QStringLiteral("–"),
               {},
               BenchTable::median(stalls) <= 8});
}
