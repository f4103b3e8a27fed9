// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios.h"

#include "bench_data.h"
#include "bench_table.h"
#include "controller/controller_registry.h"
#include "controller/home_controller.h"
#include "controller/outbox.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/masonry_layout.h"
#include "event_meter.h"
#include "live/live_channel.h"
#include "model/kot_model.h"
#include "model/order_list.h"
#include "network/answer_decoder.h"
#include "offline_store/outbox_store.h"
#include "proc_stats.h"
#include "screen/category_filter.h"
#include "screen/kot_tab.h"
#include "screen/main_window.h"
#include "screen/open_age_plot.h"
#include "screen/stats_page.h"
#include "screen/ticket_board.h"
#include "screen/ticket_card.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

const QSize kScreen(1920, 1080);
const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");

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

bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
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
    do {
        meter().reset();
        runFor(sliceMs);
    } while (nsToMs(meter().busyCpuNs()) > busyMs && clock.elapsed() < timeoutMs);
    meter().reset();
}

TicketCard *cardOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *card = qobject_cast<TicketCard *>(widget))
            return card;
    }
    return nullptr;
}

QString kotIdOf(const TicketCard *card)
{
    return card->ticket()->kotId.value_or(QString());
}

void fail(const char *what)
{
    std::fprintf(stderr, "bench: %s\n", what);
}

// The live board of the program in a window of its own, fed by the real controller.
class BoardRig
{
public:
    BoardRig()
    {
        m_controller = ControllerRegistry::put(std::make_unique<HomeController>());
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_tab = new KotTab;
        layout->addWidget(m_tab);
        m_window->resize(kScreen);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            fail("the board's window was not exposed");
    }
    ~BoardRig()
    {
        meter().setPaintHook({});
        m_window.reset();
        ControllerRegistry::clear();
    }

    HomeController *controller() const { return m_controller; }
    KotTab *tab() const { return m_tab; }
    TicketBoard *board() const { return m_tab->board(); }

    // One live fetch, to its end.
    bool refetch()
    {
        QSignalSpy settled(m_controller, &HomeController::operationSettled);
        m_controller->getSocketData();
        return runUntil(
            [&settled] {
                for (const QList<QVariant> &arguments : std::as_const(settled)) {
                    if (arguments.at(0).value<HomeController::Operation>() == HomeController::Operation::LiveFetch)
                        return true;
                }
                return false;
            },
            60000);
    }
    // Waits until the board holds a card for every ticket of the list.
    bool waitForCards()
    {
        return runUntil([this] { return board()->cards().size() == m_controller->kotList().size()
                                        && !board()->isBuilding(); },
                        120000);
    }
    // Fills the board with `count` cards from the back office and lets it settle.
    // The board shows one ticket per order, so the bulk tickets (some orders have
    // several) are topped up with orders of one ticket.
    bool load(BenchData &data, int count)
    {
        bool ok = data.fillTo(count) && refetch();
        while (ok && m_controller->kotList().size() < count) {
            for (qsizetype missing = count - m_controller->kotList().size(); ok && missing > 0; --missing)
                ok = !data.addOrder(false).isEmpty();
            ok = ok && refetch();
        }
        ok = ok && waitForCards() && m_controller->kotList().size() == count;
        if (!ok)
            fail(qPrintable(QStringLiteral("the board did not fill: %1 tickets in the list, %2 cards")
                                .arg(m_controller->kotList().size())
                                .arg(board()->cards().size())));
        waitQuiet();
        return ok;
    }

private:
    HomeController *m_controller = nullptr;
    std::unique_ptr<QWidget> m_window;
    KotTab *m_tab = nullptr;
};

// The UI thread's figures for a measurement window: the longest event delivery by
// CPU time and its wall time, and the CPU and wall time of all deliveries.
struct Window
{
    double longestCpuMs = 0;
    double longestMs = 0;
    double busyCpuMs = 0;
    double busyMs = 0;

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

// What a board without card reuse did on every change: every card built again, in
// one go, into the same masonry grid, then laid out and painted.
Window rebuildEveryCard(const TicketList &tickets)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *grid = new QWidget;
    auto *masonry = new MasonryLayout(grid);
    masonry->setContentsMargins(12, 12, 12, 12);
    masonry->setSpacing(12);
    masonry->setColumnCount(TicketBoard::columnsForWidth(kScreen.width(), 2));
    scroll->setWidget(grid);
    layout->addWidget(scroll);
    window.resize(kScreen);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        fail("the baseline window was not exposed");
    waitQuiet();

    bool painted = false;
    meter().setPaintHook([&painted](QWidget *widget) { painted = painted || cardOf(widget); });
    const CardLook look = CardLook::live();
    const CategoryFilter filter = CategoryFilter::fromPreferences();
    QTimer::singleShot(0, grid, [&] {
        for (const std::shared_ptr<OrderList> &ticket : tickets) {
            TicketCard::prepare(look, *ticket);
            auto *card = new TicketCard(ticket, look, filter, grid);
            masonry->addWidget(card);
            card->show();
        }
    });
    runUntil([&painted] { return painted; }, 120000);
    runFor(200);
    meter().setPaintHook({});
    return Window::now();
}

QString ratio(double measured, double baseline)
{
    return baseline > 0 ? QStringLiteral("%1×").arg(measured / baseline, 0, 'g', 3) : QString();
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
            QJsonValue value;
            QString error;
            AnswerDecoder::decode(kJsonType, body, value, error);
            const KotModel model = KotModel::fromJson(value.toObject());
            read << nsToMs(clock.nsecsElapsed());
            readCpu << nsToMs(ProcStats::threadCpuNs() - cpu);
            tickets = model.ticketCount();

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
        row.scenario = QStringLiteral("1 · read a live answer of %1 tickets (%2 KB): bytes → records")
                           .arg(count)
                           .arg(body.size() / 1024);
        row.measured = QStringLiteral("%1 (wall %2)").arg(BenchTable::ms(readMs), BenchTable::ms(BenchTable::median(read)));
        row.baseline = QStringLiteral("JSON parse alone %1 (%2 MB/s)")
                           .arg(BenchTable::ms(parseMs))
                           .arg(megabytes / (parseMs / 1000.0), 0, 'f', 0);
        row.ratio = ratio(readMs, parseMs);
        if (count == 1000) {
            row.budget = QStringLiteral("≤ 15 ms");
            row.pass = readMs <= 15;
        }
        table.add(row);
    }
}

void Scenarios::applyAnswer(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    {
        BoardRig filling;
        if (!filling.load(data, 300))
            return;
    }
    BoardRig rig;
    waitQuiet();

    // The first showing: an empty board receives 300 tickets.
    QElapsedTimer clock;
    clock.start();
    meter().reset();
    if (!rig.refetch() || !rig.waitForCards())
        return fail("the board did not fill");
    const double allBuiltMs = double(clock.elapsed());
    runFor(200);
    const Window first = Window::now();
    table.add({QStringLiteral("2a · empty board receives 300 tickets: longest UI stall; all cards in after"),
               QStringLiteral("≤ 16 ms"),
               QStringLiteral("%1; %2").arg(cpuAndWall(first.longestCpuMs, first.longestMs), BenchTable::ms(allBuiltMs)),
               {}, {}, first.longestCpuMs <= 16});
    waitQuiet();

    // One new ticket, 300 unchanged.
    QList<double> stalls;
    QList<double> stallsWall;
    for (int run = 0; run < 5; ++run) {
        const QString kotId = data.addOrder(false);
        waitQuiet();
        bool painted = false;
        meter().setPaintHook([&](QWidget *widget) {
            if (TicketCard *card = cardOf(widget); card && kotIdOf(card) == kotId)
                painted = true;
        });
        meter().reset();
        if (!rig.refetch() || !runUntil([&painted] { return painted; }, 30000))
            fail("the new card was not painted");
        runFor(200);
        stalls << Window::now().longestCpuMs;
        stallsWall << Window::now().longestMs;
        meter().setPaintHook({});
        waitQuiet();
    }
    QList<double> baseline;
    QList<double> baselineWall;
    for (int run = 0; run < 3; ++run) {
        const Window rebuilt = rebuildEveryCard(rig.controller()->kotList());
        baseline << rebuilt.longestCpuMs;
        baselineWall << rebuilt.longestMs;
    }
    const double stall = BenchTable::median(stalls);
    const double rebuilt = BenchTable::median(baseline);
    table.add({QStringLiteral("2 · new live answer on a board of 300 (1 new, 300 unchanged): longest UI stall"),
               QStringLiteral("≤ 16 ms"), cpuAndWall(stall, BenchTable::median(stallsWall)),
               QStringLiteral("every card rebuilt: %1").arg(cpuAndWall(rebuilt, BenchTable::median(baselineWall))),
               ratio(stall, rebuilt), stall <= 16});
}

void Scenarios::timerTick(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig;
    if (!rig.load(data, 300))
        return;
    QSignalSpy ticks(rig.controller(), &HomeController::kotTimerTicked);
    QList<double> busy;
    QList<double> busyWall;
    QHash<QString, QList<int>> paints;
    for (int run = 0; run < 10; ++run) {
        ticks.wait(2000);
        runFor(400);
        meter().reset();
        if (!ticks.wait(2000))
            fail("no tick");
        runFor(300);
        busy << Window::now().busyCpuMs;
        busyWall << Window::now().busyMs;
        for (auto it = meter().paints().cbegin(); it != meter().paints().cend(); ++it)
            paints[it.key()] << it.value();
    }
    QStringList painted;
    bool stripsOnly = true;
    for (auto it = paints.cbegin(); it != paints.cend(); ++it) {
        painted << QStringLiteral("%1 %2").arg(it.key()).arg(BenchTable::median(
                                                               QList<double>(it.value().cbegin(), it.value().cend())));
        stripsOnly = stripsOnly && it.key() == QLatin1String("TimerStrip");
    }
    painted.sort();
    QList<double> baseline;
    QList<double> baselineWall;
    for (int run = 0; run < 2; ++run) {
        const Window rebuilt = rebuildEveryCard(rig.controller()->kotList());
        baseline << rebuilt.busyCpuMs;
        baselineWall << rebuilt.busyMs;
    }
    const double tick = BenchTable::median(busy);
    const double rebuilt = BenchTable::median(baseline);
    table.add({QStringLiteral("3 · one timer tick, 300 tickets: UI-thread time; paints per tick by class"),
               QStringLiteral("≤ 2 ms, strips only"),
               QStringLiteral("%1; painted: %2")
                   .arg(cpuAndWall(tick, BenchTable::median(busyWall)), painted.join(QStringLiteral(", "))),
               QStringLiteral("every card rebuilt per tick: %1")
                   .arg(cpuAndWall(rebuilt, BenchTable::median(baselineWall))),
               ratio(tick, rebuilt), tick <= 2 && stripsOnly});
}

void Scenarios::idleCost(BenchTable &table)
{
    const int seconds = qEnvironmentVariableIsSet("KDS_BENCH_IDLE_SECONDS")
                            ? qEnvironmentVariableIntValue("KDS_BENCH_IDLE_SECONDS")
                            : 60;
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig;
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
    table.add({QStringLiteral("4 · idle: 50 ticking tickets, 1920×1080, %1 s: CPU of one core").arg(seconds),
               QStringLiteral("≤ 2 %"), QStringLiteral("%1 %").arg(many, 0, 'f', 2),
               QStringLiteral("3 tickets: %1 %").arg(few, 0, 'f', 2), ratio(many, few), many <= 2});
}

void Scenarios::newOrderLatency(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig;
    if (!rig.load(data, 300))
        return;
    if (!data.demo().waitForLiveConnections(BenchData::shop, 1, 1) || !rig.tab()->socket())
        return fail("the board has no live connection");

    qint64 newOrderAt = 0;
    QObject::connect(rig.tab()->socket(), &LiveChannel::newOrder, rig.tab(),
                     [&newOrderAt] { newOrderAt = ProcStats::monotonicNs(); });
    QHash<QString, qint64> firstPaint;
    meter().setPaintHook([&firstPaint](QWidget *widget) {
        if (TicketCard *card = cardOf(widget); card && !firstPaint.contains(kotIdOf(card)))
            firstPaint.insert(kotIdOf(card), ProcStats::monotonicNs());
    });
    QList<double> latencies;
    for (int run = 0; run < 7; ++run) {
        newOrderAt = 0;
        const QString kotId = data.addOrder(true);
        if (kotId.isEmpty() || !runUntil([&] { return firstPaint.contains(kotId); }, 30000) || newOrderAt == 0) {
            fail("the new order's card was not painted");
            continue;
        }
        latencies << nsToMs(firstPaint.value(kotId) - newOrderAt);
        waitQuiet();
    }
    meter().setPaintHook({});
    const double latency = BenchTable::median(latencies);
    table.add({QStringLiteral("5 · \"new-order\" received → new card painted, board of 300, loopback"),
               QStringLiteral("≤ 100 ms"), BenchTable::ms(latency), {}, {}, latency <= 100});
}

void Scenarios::coldStart(BenchTable &table)
{
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    {
        BoardRig filling;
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
    table.add({QStringLiteral("6a · process start → login screen painted"), QStringLiteral("≤ 300 ms"),
               BenchTable::ms(loginMs), {}, {}, loginMs > 0 && loginMs <= 300});
    table.add({QStringLiteral("6b · process start → board of 100 painted (stored login)"), QStringLiteral("≤ 1000 ms"),
               BenchTable::ms(boardMs), {}, {}, boardMs > 0 && boardMs <= 1000});
}

void Scenarios::memory(BenchTable &table)
{
    const int refreshes = qEnvironmentVariableIsSet("KDS_BENCH_REFRESHES")
                              ? qEnvironmentVariableIntValue("KDS_BENCH_REFRESHES")
                              : 1000;
    BenchData data;
    if (!data.isRunning())
        return fail(qPrintable(data.errorString()));
    BoardRig rig;
    if (!rig.load(data, 300))
        return;
    const qint64 loaded = ProcStats::residentKb();
    table.add({QStringLiteral("7a · resident set (VmRSS), 300 tickets on the board"), QStringLiteral("≤ 100 MB"),
               QStringLiteral("%1 MB").arg(double(loaded) / 1024, 0, 'f', 1), {}, {}, loaded <= 100 * 1024});

    // The controller's own tick, driven directly.
    auto *timer = const_cast<QTimer *>(rig.controller()->kotTimer());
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
    for (int refresh = 0; refresh < refreshes; ++refresh) {
        if (!rig.refetch()) {
            fail("a refresh did not settle");
            break;
        }
    }
    waitQuiet();
    const qint64 refreshed = ProcStats::residentKb();
    const double growth = double(refreshed - loaded) / 1024;
    table.add({QStringLiteral("7b · VmRSS growth over 10000 ticks + %1 live refreshes").arg(refreshes),
               QStringLiteral("≤ 5 MB"),
               QStringLiteral("%1 MB (after the ticks %2 MB)")
                   .arg(growth, 0, 'f', 2)
                   .arg(double(ticked - loaded) / 1024, 0, 'f', 2),
               {}, {}, growth <= 5});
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
    auto *controller = ControllerRegistry::put(std::make_unique<HomeController>());
    QSignalSpy settled(controller, &HomeController::operationSettled);
    controller->getTabBarLength(QStringLiteral("3"));
    controller->getSocketData();
    if (!runUntil([&settled] { return settled.size() >= 2; }, 60000)
        || controller->servedKotModel().ticketCount() != finished) {
        ControllerRegistry::clear();
        return fail("the served list did not arrive");
    }

    // The program's window; a stand-in for the home screen below the page.
    {
        MainWindow window(new QLabel(QStringLiteral("board")));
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
        for (int run = 0; run < 7; ++run) {
            QPointer<StatsPage> page;
            QElapsedTimer clock;
            qint64 cpuStart = 0;
            double wallMs = -1;
            double cpuMs = -1;
            meter().setPaintHook([&](QWidget *widget) {
                if (wallMs < 0 && page && (widget == page->openAgePlot() || page->openAgePlot()->isAncestorOf(widget))) {
                    wallMs = nsToMs(clock.nsecsElapsed());
                    cpuMs = nsToMs(ProcStats::threadCpuNs() - cpuStart);
                }
            });
            meter().reset();
            QTimer::singleShot(0, &window, [&] {
                clock.start();
                cpuStart = ProcStats::threadCpuNs();
                page = new StatsPage;
                window.pageStack()->push(page);
            });
            if (!runUntil([&wallMs] { return wallMs >= 0; }, 30000))
                fail("the page was not painted");
            // The page's own refetches of both lists come in and are read again.
            runUntil([&settled] { return settled.size() >= 2; }, 30000);
            runFor(300);
            settled.clear();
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
        table.add({QStringLiteral("8 · statistics page with %1 finished tickets: tap → first frame painted").arg(finished),
                   QStringLiteral("≤ 150 ms"),
                   QStringLiteral("%1; first open %2")
                       .arg(cpuAndWall(open, BenchTable::median(openWall)),
                            cpuAndWall(first, openWall.constFirst())),
                   {}, {}, open <= 150 && first <= 150});
        table.add({QStringLiteral("8a · the same: longest UI stall until both lists are fetched and shown again"),
                   {}, cpuAndWall(BenchTable::median(stalls), BenchTable::median(stallsWall)), {}, {}, std::nullopt});
    }
    ControllerRegistry::clear();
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
                items.append({ticket[QStringLiteral("kot_id")].toString(), ticket[QStringLiteral("order_id")].toString(),
                              item[QStringLiteral("item_id")].toString()});
        }
    }
    if (items.isEmpty())
        return fail("the tickets have no items");
    const QString folder = data.home().path() + QStringLiteral("/outbox-bench");
    constexpr int kMeasured = 200;
    constexpr int kWaiting = 1000;
    auto change = [&items](HomeController *controller, int index) {
        const Item &item = items.at(index % items.size());
        controller->updateStatus(item.kotId, item.itemId,
                                 (index / items.size()) % 2 ? QStringLiteral("Pending") : QStringLiteral("Ready"),
                                 BenchData::shop, item.orderId);
    };

    // Changes made one per delivery, as taps make them, with sending paused: what
    // recording a change and handing it to the write thread costs the UI thread,
    // measured from the first change to the last write's completion.
    double cost = 0;
    double longestCpu = 0;
    double longestWall = 0;
    {
        auto *outbox = ControllerRegistry::put(std::make_unique<Outbox>(std::make_unique<OutboxStore>(folder)));
        outbox->setSending(false);
        auto *controller = ControllerRegistry::put(std::make_unique<HomeController>());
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
    ControllerRegistry::clear();
    table.add({QStringLiteral("9 · a status change: UI-thread CPU to record it and hand it to the write thread "
                              "(%1 changes, sending paused); longest delivery %2")
                   .arg(kMeasured)
                   .arg(cpuAndWall(longestCpu, longestWall)),
               QStringLiteral("≤ 1 ms"), BenchTable::ms(cost), {}, {}, cost <= 1 && longestCpu <= 1});

    // A start with the changes of the run above waiting: the file loaded on the
    // write thread, every change and its notification sent to the demo back office.
    waitQuiet();
    meter().reset();
    QElapsedTimer clock;
    clock.start();
    auto *outbox = ControllerRegistry::put(std::make_unique<Outbox>(std::make_unique<OutboxStore>(folder)));
    ControllerRegistry::put(std::make_unique<HomeController>());
    qint64 loadedMs = -1;
    QObject::connect(outbox, &Outbox::loaded, outbox, [&] { loadedMs = clock.elapsed(); });
    const bool sent = runUntil([outbox] { return outbox->isLoaded() && outbox->size() == 0; }, 600000);
    const qint64 sentMs = clock.elapsed();
    const Window sending = Window::now();
    ControllerRegistry::clear();
    if (!sent)
        return fail("the waiting changes were not all sent");
    table.add({QStringLiteral("10 · %1 waiting changes at start-up: loaded (%2 ms) and sent with their notifications "
                              "(%3 ms): longest UI stall")
                   .arg(kWaiting)
                   .arg(loadedMs)
                   .arg(sentMs),
               QStringLiteral("≤ 16 ms"), cpuAndWall(sending.longestCpuMs, sending.longestMs), {}, {},
               sending.longestCpuMs <= 16});
}
