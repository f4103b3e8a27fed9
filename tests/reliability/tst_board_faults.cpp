// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/home_controller.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "fault_kinds.h"
#include "live_board_settled.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/pending_tab.h"
#include "screen/boards/served_page.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "stall_watch.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

using Outcome = Settled::Outcome;

// Whose end a settled record tells: the live feed's fetches, the other boards'
// fetches and the kitchen's changes, in one log so that rows can count across them.
enum class Operation { LiveFetch, BoardFetch, CountFetch, ItemUpdate, TicketUpdate, EndTime };

// Every request the home screen sends, answered badly by the demo back office in
// each way it can go wrong, through the real screens: nothing crashes, the boards
// keep what the controller promises to keep, the console says what it says, the
// user-interface thread never stalls, and the next good answer puts things right.
class TestBoardFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listFetchFaults_data();
    void listFetchFaults();
    void actionFaults_data();
    void actionFaults();

private:
    int settled(Operation operation, const QString &statusId, Outcome outcome) const;
    int settledAll(Operation operation, const QString &statusId) const;
    // Taps a tab; returns how many list fetches (getData calls) the tap started.
    int tapTab(int index);
    // Waits for a live list newer than the `before`-th applied one.
    void waitForLiveList(int before);
    int liveListsApplied() const { return settled(Operation::LiveFetch, {}, Outcome::Applied); }
    static int readyItems(const OrderList &ticket);
    // A request to `path` met the fault `kind` ("never": it is being held).
    bool hasFaultedRequest(const QString &path, const QString &kind) const;
    // The live board's card of this ticket, or -1.
    int cardOf(const QString &kotId) const;
    KotTab *liveBoard() const { return qobject_cast<KotTab *>(m_home->board()); }
    QJsonObject storedTicket(const QString &kotId) const;

    std::unique_ptr<TempHome> m_tempHome;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_home = nullptr;
    HomeController *m_controller = nullptr;
    LiveFeed *m_live = nullptr;
    struct SettledRecord
    {
        Operation operation;
        QString statusId; // the fetched status; empty for the live list and changes
        Outcome outcome;
    };
    QList<SettledRecord> m_settled;
    StallWatch m_stall;
    qint64 m_longestStall = 0;
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const QString kEndTimePath = QStringLiteral("/api/MenuMaster/updatePoskotEndTime");
const QString kNotifyPath = QStringLiteral("/api/v1/order");

int faultStatus(const FaultKind &kind)
{
    return kind.fault[QStringLiteral("kind")].toString() == QLatin1String("status")
               ? kind.fault[QStringLiteral("status")].toInt()
               : 0;
}

// A change the back office answers with a 4xx is dropped; with a 5xx it is sent again.
bool isRefusal(const FaultKind &kind)
{
    return faultStatus(kind) >= 400 && faultStatus(kind) <= 499;
}

bool isRetried(const FaultKind &kind)
{
    return faultStatus(kind) >= 500;
}
const QString kLivePath = QStringLiteral("/api/MenuMaster/GetPoskotForShop");

// The lines this screen's failures may print; any of them unasked for fails the row.
const QRegularExpression kFailureLines(QStringLiteral("^(getSocketData error|erroe :|socket |shared prefs error)"));

QString buttonText(KotTab *live, int card)
{
    return live && card >= 0 ? BoardProbe::buttonText(live->board(), card) : QString();
}

// The row, among the card's selectors, of one showing "Pending"; -1 when none does.
int pendingRow(KotTab *live, int card)
{
    const QList<CardRun> selectors = BoardProbe::runs(live->board(), card, {CardPart::StatusSelector});
    for (int row = 0; row < selectors.size(); ++row) {
        if (selectors.at(row).text == QLatin1String("Pending"))
            return row;
    }
    return -1;
}

// The live-list line for a failed fetch, by fault kind.
QString liveLine(const QString &kind)
{
    if (kind == QLatin1String("500") || kind == QLatin1String("404"))
        return QStringLiteral("^getSocketData error: the server answered with status %1$").arg(kind);
    if (kind == QLatin1String("malformed"))
        return QStringLiteral("^getSocketData error: the answer is not valid JSON \\(.+\\)$");
    if (kind == QLatin1String("wrong-type"))
        return QStringLiteral("^getSocketData error: \"quantity\" must be a string, not a number$");
    return QStringLiteral("^getSocketData error: the answer is not a JSON object$");
}

} // namespace

void TestBoardFaults::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_tempHome = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    // Finishes are sent at once; taking one back has its own tests.
    m_root->kitchen().setUndoSeconds(0);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));

    // No terminal chosen: every category shows, so board cards match the lists.
    m_controller = &m_root->boards();
    m_live = &m_root->live();
    connect(m_live, &LiveFeed::fetchSettled, this, [this](Outcome outcome) {
        m_settled.append({Operation::LiveFetch, QString(), outcome});
    });
    connect(m_controller, &HomeController::operationSettled, this,
            [this](HomeController::Operation operation, const QString &statusId, Outcome outcome) {
                m_settled.append(
                    {operation == HomeController::Operation::BoardFetch ? Operation::BoardFetch : Operation::CountFetch,
                     statusId, outcome});
            });
    connect(&m_root->changes(), &KitchenChanges::changeSettled, this,
            [this](KitchenChanges::Change change, Outcome outcome) {
                const Operation operation = change == KitchenChanges::Change::Item     ? Operation::ItemUpdate
                                            : change == KitchenChanges::Change::Ticket ? Operation::TicketUpdate
                                                                                       : Operation::EndTime;
                m_settled.append({operation, QString(), outcome});
            });
    QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : ");
    m_home = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_home, m_root->kitchen());
    m_window->resize(1600, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(liveListsApplied() >= 1);
    QTRY_VERIFY(liveBoardSettled(m_live, m_home->board()));
    for (const char *status : {"3", "1", "5", "4"})
        QTRY_COMPARE(settled(Operation::CountFetch, status, Outcome::Applied), 1);
    QVERIFY(m_demo->waitForLiveConnections(kShop, 1, 1));
    QVERIFY(!m_live->tickets().isEmpty());
    QVERIFY(!m_controller->pendingKotList().isEmpty());
}

void TestBoardFaults::cleanupTestCase()
{
    qInfo("longest UI-thread stall over all rows: %lld ms", m_longestStall);
    m_window.reset();
    m_pages.reset();
    m_root.reset();
    m_demo.reset();
    m_tempHome.reset();
}

void TestBoardFaults::init()
{
    QVERIFY(m_demo->clearFaults());
    QVERIFY(m_demo->clearRequests());
    QTest::failOnWarning(kFailureLines);
}

void TestBoardFaults::cleanup()
{
    m_stall.stop();
    m_demo->clearFaults();
    // A change the row left waiting for its retry (a notification a 5xx turned back,
    // say) goes out now, and not into the next row's requests.
    m_root->outbox().sendNow();
    QTRY_COMPARE(m_root->outbox().size(), 0);
    // Back to the live board, with its connection, for the next row.
    if (m_home->selectedTab() != 0) {
        const QString live = QStringLiteral("0");
        const int before = settledAll(Operation::BoardFetch, live) + settledAll(Operation::CountFetch, live);
        QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : ");
        const int fetches = tapTab(0);
        QTRY_COMPARE(settledAll(Operation::BoardFetch, live) + settledAll(Operation::CountFetch, live),
                     before + 2 * fetches);
        // The board's link came up again, and with it a fetch of the live list.
        QTRY_VERIFY(liveBoardSettled(m_live, m_home->board()));
    }
    QVERIFY(m_demo->waitForLiveConnections(kShop, 1, 1));
}

int TestBoardFaults::settled(Operation operation, const QString &statusId, Outcome outcome) const
{
    return int(std::count_if(m_settled.cbegin(), m_settled.cend(), [&](const SettledRecord &record) {
        return record.operation == operation && record.statusId == statusId && record.outcome == outcome;
    }));
}

int TestBoardFaults::settledAll(Operation operation, const QString &statusId) const
{
    return settled(operation, statusId, Outcome::Applied) + settled(operation, statusId, Outcome::Failed)
           + settled(operation, statusId, Outcome::Stale);
}

int TestBoardFaults::tapTab(int index)
{
    // Each list fetch empties the finished board first, which announces it at once.
    QSignalSpy fetches(m_controller, &HomeController::currentKotModelChanged);
    QTest::mouseClick(m_home->tabAt(index), Qt::LeftButton);
    return int(fetches.size());
}

void TestBoardFaults::waitForLiveList(int before)
{
    QTRY_VERIFY(liveListsApplied() > before);
}

int TestBoardFaults::readyItems(const OrderList &ticket)
{
    int ready = 0;
    for (const SectionData &section : ticket.sectionData.value_or(QList<SectionData>())) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>()))
            ready += item.status == ItemStatus::Ready;
    }
    return ready;
}

bool TestBoardFaults::hasFaultedRequest(const QString &path, const QString &kind) const
{
    for (const QJsonValue &entry : m_demo->requests({{QStringLiteral("path"), path}})) {
        if (entry[QStringLiteral("fault")].toString() == kind)
            return true;
    }
    return false;
}

int TestBoardFaults::cardOf(const QString &kotId) const
{
    return liveBoard() ? BoardProbe::cardOf(liveBoard()->board(), kotId) : -1;
}

QJsonObject TestBoardFaults::storedTicket(const QString &kotId) const
{
    for (const QJsonValue &ticket : m_demo->tickets(kShop)) {
        if (ticket[QStringLiteral("kot_id")].toString() == kotId)
            return ticket.toObject();
    }
    return {};
}

void TestBoardFaults::listFetchFaults_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("match");
    QTest::addColumn<int>("tab"); // the tab tapped; -1: a "new-order" on the live board
    QTest::addColumn<QString>("statusId");
    QTest::addColumn<FaultKind>("kind");
    QTest::addColumn<QString>("line"); // empty: no console line

    struct Target
    {
        const char *name;
        const char *endpoint;
        const char *match;
        int tab;
        const char *statusId;
    };
    const Target targets[] = {
        {"live list", "live-orders", "", -1, ""},
        {"status 0 (KOT tab tapped again)", "orders-by-status", "status_id=0", 0, "0"},
        {"status 3 (Served KOT)", "orders-by-status", "status_id=3", 1, "3"},
        {"status 1 (Pending KOT)", "orders-by-status", "status_id=1", 2, "1"},
        {"status 5 (Cancel KOT)", "cancelled-orders", "", 3, "5"},
        {"status 4 (Cancel Items)", "orders-by-status", "status_id=4", 4, "4"},
    };
    for (const Target &target : targets) {
        for (const FaultKind &kind : faultKinds()) {
            QTest::addRow("%s, %s", target.name, qPrintable(kind.name))
                << QString::fromLatin1(target.endpoint) << QString::fromLatin1(target.match) << target.tab
                << QString::fromLatin1(target.statusId) << kind
                << (target.tab < 0 && !kind.never ? liveLine(kind.name) : QString());
        }
    }
}

void TestBoardFaults::listFetchFaults()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, match);
    QFETCH(int, tab);
    QFETCH(QString, statusId);
    QFETCH(FaultKind, kind);
    QFETCH(QString, line);

    const TicketList liveBefore = m_live->tickets();
    const TicketList pendingBefore = m_controller->pendingKotList();
    QList<std::optional<QString>> countsBefore;
    for (int status : {3, 4, 5})
        countsBefore << m_home->getTabBarLength(status);
    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
    const int liveFailedBefore = settled(Operation::LiveFetch, {}, Outcome::Failed);
    const int liveAppliedBefore = liveListsApplied();
    const int fetchesBefore = settledAll(Operation::BoardFetch, statusId) + settledAll(Operation::CountFetch, statusId);
    const int boardFailedBefore = settled(Operation::BoardFetch, statusId, Outcome::Failed);
    const int countFailedBefore = settled(Operation::CountFetch, statusId, Outcome::Failed);
    const int boardAppliedBefore = settled(Operation::BoardFetch, statusId, Outcome::Applied);
    const int countAppliedBefore = settled(Operation::CountFetch, statusId, Outcome::Applied);

    QVERIFY(m_demo->addFault(faultFor(kind, endpoint, match)));
    m_stall.start();
    // Live: one request per "new-order". A tab: each list fetch asks for the list and
    // for its count, both under the fault.
    int requests = 1;
    if (tab < 0) {
        QCOMPARE(m_demo->emitLive(kShop, QStringLiteral("new-order")), 1);
    } else {
        requests = 2 * tapTab(tab);
        QVERIFY(requests >= 2);
    }
    auto faulted = [&] {
        int count = 0;
        for (const QJsonValue &entry : m_demo->requests({{QStringLiteral("service"), QStringLiteral("backoffice")}}))
            count += !entry[QStringLiteral("fault")].isNull();
        return count;
    };
    QTRY_COMPARE(faulted(), requests);

    auto checkKept = [&] {
        // The live and pending lists are the very records they were.
        QCOMPARE(m_live->tickets(), liveBefore);
        QCOMPARE(m_controller->pendingKotList(), pendingBefore);
        QList<std::optional<QString>> counts;
        for (int status : {3, 4, 5})
            counts << m_home->getTabBarLength(status);
        QCOMPARE(counts, countsBefore);
        if (auto *live = qobject_cast<KotTab *>(m_home->board())) {
            QTRY_COMPARE(BoardProbe::cardCount(live->board()), liveBefore.size());
        } else if (auto *pending = qobject_cast<PendingTab *>(m_home->board())) {
            QTRY_COMPARE(BoardProbe::cardCount(pending->board()), pendingBefore.size());
        } else {
            auto *finished = qobject_cast<ServedPage *>(m_home->board());
            QVERIFY(finished);
            QCOMPARE(finished->statusId(), statusId.toInt());
            // Emptied when the tab was tapped; a failed answer leaves it so.
            QVERIFY(!m_controller->currentKotModel().tickets());
            QVERIFY(finished->board()->showsNoData());
        }
    };

    const DemoBackOffice::Filter backOffice{{QStringLiteral("service"), QStringLiteral("backoffice")}};
    if (kind.never) {
        // Held: the screen goes on meanwhile, with what it had.
        checkKept();
        // Cleared well inside the request time-out. When the connection drops without
        // an answer, Qt sends each request once more by itself; answered now, it is
        // taken in (a board answer that lands after a newer one as stale).
        QVERIFY(m_demo->clearFaults());
        // Now and then, on a loaded machine, Qt gives a held request up instead of
        // sending it again: it then fails like any lost answer, and is not sent again.
        int givenUp = 0;
        if (tab < 0) {
            QTRY_COMPARE(liveListsApplied(), liveAppliedBefore + 1);
        } else {
            QTRY_COMPARE(settledAll(Operation::BoardFetch, statusId) + settledAll(Operation::CountFetch, statusId),
                         fetchesBefore + requests);
            const int boardGivenUp = settled(Operation::BoardFetch, statusId, Outcome::Failed) - boardFailedBefore;
            const int countGivenUp = settled(Operation::CountFetch, statusId, Outcome::Failed) - countFailedBefore;
            givenUp = boardGivenUp + countGivenUp;
            if (givenUp > 0)
                qInfo("%s: %d held request(s) given up by Qt", QTest::currentDataTag(), givenUp);
            QVERIFY(givenUp <= requests);
            QVERIFY(settled(Operation::BoardFetch, statusId, Outcome::Applied) > boardAppliedBefore
                    || boardGivenUp > 0);
            QCOMPARE(settled(Operation::CountFetch, statusId, Outcome::Applied),
                     countAppliedBefore + requests / 2 - countGivenUp);
        }
        QCOMPARE(settled(Operation::LiveFetch, {}, Outcome::Failed), liveFailedBefore);
        QCOMPARE(m_demo->requests(backOffice).size(), 2 * requests - givenUp);
    } else {
        // Every fetch of the window ends, and fails.
        if (tab < 0) {
            QTRY_COMPARE(settled(Operation::LiveFetch, {}, Outcome::Failed), liveFailedBefore + 1);
        } else {
            QTRY_COMPARE(settledAll(Operation::BoardFetch, statusId) + settledAll(Operation::CountFetch, statusId),
                         fetchesBefore + requests);
            QCOMPARE(settled(Operation::BoardFetch, statusId, Outcome::Applied), boardAppliedBefore);
            QCOMPARE(settled(Operation::CountFetch, statusId, Outcome::Applied), countAppliedBefore);
        }
        QCOMPARE(m_demo->requests(backOffice).size(), requests);
        for (const QJsonValue &entry : m_demo->requests(backOffice))
            QCOMPARE(entry[QStringLiteral("fault")].toString(), kind.fault[QStringLiteral("kind")].toString());
        checkKept();
    }
    m_stall.stop();

    // The next good answer puts the board right.
    QVERIFY(m_demo->clearFaults());
    if (tab < 0) {
        const int lists = liveListsApplied();
        const QString kotId = m_demo->createOrder({{"shop_id", kShop}})[QStringLiteral("kot_ids")][0].toString();
        QVERIFY(!kotId.isEmpty());
        waitForLiveList(lists);
        QTRY_VERIFY(cardOf(kotId) >= 0);
        QTRY_COMPARE(BoardProbe::cardCount(liveBoard()->board()), m_live->tickets().size());
    } else {
        const int applied =
            settled(tab == 2 ? Operation::CountFetch : Operation::BoardFetch, statusId, Outcome::Applied);
        tapTab(tab);
        QTRY_VERIFY(settled(tab == 2 ? Operation::CountFetch : Operation::BoardFetch, statusId, Outcome::Applied)
                    > applied);
        if (auto *finished = qobject_cast<ServedPage *>(m_home->board())) {
            QVERIFY(m_controller->currentKotModel().ticketCount() > 0);
            QTRY_VERIFY(!finished->board()->showsNoData());
            QTRY_COMPARE(BoardProbe::cardCount(finished->board()), m_controller->currentKotModel().ticketCount());
        } else if (auto *pending = qobject_cast<PendingTab *>(m_home->board())) {
            QVERIFY(!m_controller->pendingKotList().isEmpty());
            QTRY_COMPARE(BoardProbe::cardCount(pending->board()), m_controller->pendingKotList().size());
        } else {
            QVERIFY(m_controller->currentKotModel().tickets());
        }
    }
    qInfo("%s: longest UI-thread stall %lld ms", QTest::currentDataTag(), m_stall.longestStallMs());
    m_longestStall = qMax(m_longestStall, m_stall.longestStallMs());
    QVERIFY(m_stall.longestStallMs() < StallWatch::limitMs);
}

void TestBoardFaults::actionFaults_data()
{
    QTest::addColumn<QString>("action"); // "item", "ticket", "end time", "notify"
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("match");
    QTest::addColumn<FaultKind>("kind");
    QTest::addColumn<bool>("applied"); // the operation's outcome as the controller reports it
    QTest::addColumn<QString>("line");

    for (const FaultKind &kind : faultKinds()) {
        // Changes don't read the answer: only a refusal (a 4xx) fails them for good.
        // A 5xx is sent again until the back office takes it; a request held without an
        // answer goes again once its connection drops, and is answered.
        const bool refused = isRefusal(kind);
        const QString refusalLine =
            refused
                ? QStringLiteral("^\\S+: the back office refused the change \\(%1\\), which is dropped").arg(kind.name)
                : QString();
        QTest::addRow("item status (selector), %s", qPrintable(kind.name)) << "item"
                                                                           << "update-order"
                                                                           << "" << kind << !refused << refusalLine;
        QTest::addRow("ticket stage (button), %s", qPrintable(kind.name))
            << "ticket"
            << "update-order"
            << "item_id=&" << kind << !refused << refusalLine;
        QTest::addRow("end time (finish), %s", qPrintable(kind.name)) << "end time"
                                                                      << "end-time"
                                                                      << "" << kind << !refused << refusalLine;
        QString notifyLine;
        if (!kind.carriedOut && !kind.never)
            notifyLine = QStringLiteral("^erroe : the server answered with status %1$").arg(kind.name);
        QTest::addRow("notification, %s", qPrintable(kind.name)) << "notify"
                                                                 << "notify"
                                                                 << "" << kind << true << notifyLine;
    }
}

void TestBoardFaults::actionFaults()
{
    QFETCH(QString, action);
    QFETCH(QString, endpoint);
    QFETCH(QString, match);
    QFETCH(FaultKind, kind);
    QFETCH(bool, applied);
    QFETCH(QString, line);

    // Fresh seed tickets on the board; their records are the board's. The seed brings
    // back tickets finished in earlier rows, which the board keeps off for a while (the
    // back office is slow to take them off, as far as the board can tell): a new order
    // makes sure there is work to do.
    int lists = liveListsApplied();
    QVERIFY(m_demo->reset(true));
    waitForLiveList(lists);
    lists = liveListsApplied();
    QVERIFY(!m_demo->createOrder({{"shop_id", kShop}})[QStringLiteral("kot_ids")][0].toString().isEmpty());
    waitForLiveList(lists);
    QVERIFY(m_demo->clearRequests());
    TicketBoard *board = liveBoard()->board();
    int card = -1;
    for (int candidate = 0; candidate < BoardProbe::cardCount(board) && card < 0; ++candidate) {
        if (buttonText(liveBoard(), candidate) == QLatin1String("Pending") && pendingRow(liveBoard(), candidate) >= 0)
            card = candidate;
    }
    QVERIFY2(card >= 0, "no pending ticket on the board");
    const std::shared_ptr<OrderList> ticket = BoardProbe::ticketAt(board, card);
    const QString kotId = *ticket->kotId;
    const int readyBefore = readyItems(*ticket);
    auto storedReady = [&] {
        int ready = 0;
        for (const QJsonValue &section : storedTicket(kotId)[QStringLiteral("sectionData")].toArray()) {
            for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
                ready += item[QStringLiteral("item_status")].toString() == QLatin1String("Ready");
        }
        return ready;
    };
    const int storedReadyBefore = storedReady();
    auto tapButton = [&] { BoardProbe::tap(board, cardOf(kotId)); };
    auto chooseReadyForAPendingItem = [&] {
        const int row = pendingRow(liveBoard(), cardOf(kotId));
        QVERIFY(row >= 0);
        QVERIFY(BoardProbe::choose(board, cardOf(kotId), row, QStringLiteral("Ready")));
    };
    if (action == QLatin1String("end time")) {
        // Ready first, so that the next tap finishes the ticket without asking.
        const int before = settled(Operation::TicketUpdate, {}, Outcome::Applied);
        tapButton();
        QTRY_COMPARE(settled(Operation::TicketUpdate, {}, Outcome::Applied), before + 1);
        QTRY_COMPARE(buttonText(liveBoard(), cardOf(kotId)), QStringLiteral("Complete"));
    }

    const Operation operation = action == QLatin1String("ticket")     ? Operation::TicketUpdate
                                : action == QLatin1String("end time") ? Operation::EndTime
                                                                      : Operation::ItemUpdate;
    const int outcomeBefore = settled(operation, {}, applied ? Outcome::Applied : Outcome::Failed);
    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
    QVERIFY(m_demo->addFault(faultFor(kind, endpoint, match)));
    QVERIFY(m_demo->clearRequests());
    m_stall.start();
    if (action == QLatin1String("ticket") || action == QLatin1String("end time"))
        tapButton();
    else
        chooseReadyForAPendingItem();

    // What the cook sees is the change, at once, whatever the back office does.
    auto checkBoard = [&] {
        if (action == QLatin1String("end time")) {
            QCOMPARE(ticket->stage, TicketStage::Finish);
            QVERIFY(ticket->isTimerStopped);
        } else {
            QTRY_COMPARE(buttonText(liveBoard(), cardOf(kotId)), QStringLiteral("Complete"));
            if (action == QLatin1String("ticket"))
                QVERIFY(readyItems(*ticket) > readyBefore);
            else
                QCOMPARE(readyItems(*ticket), readyBefore + 1);
            bool shown = false;
            for (const CardRun &selector : BoardProbe::runs(board, cardOf(kotId), {CardPart::StatusSelector}))
                shown |= selector.text == QLatin1String("Ready");
            QVERIFY(shown);
        }
    };
    const QString faultedPath = endpoint == QLatin1String("end-time") ? kEndTimePath
                                : endpoint == QLatin1String("notify") ? kNotifyPath
                                                                      : kUpdatePath;
    if (kind.never || isRetried(kind)) {
        QTRY_VERIFY(hasFaultedRequest(faultedPath, kind.fault[QStringLiteral("kind")].toString()));
        checkBoard();
        QVERIFY(m_demo->clearFaults());
    }
    QTRY_COMPARE(settled(operation, {}, applied ? Outcome::Applied : Outcome::Failed), outcomeBefore + 1);
    checkBoard();
    if (action == QLatin1String("end time"))
        QTRY_VERIFY(cardOf(kotId) < 0); // finished tickets leave the board all the same

    // The back office holds the change only when it acted on it; the notification
    // follows a stored change only.
    if (action == QLatin1String("item") || action == QLatin1String("notify")) {
        const bool stored = action == QLatin1String("notify") || !isRefusal(kind);
        QCOMPARE(storedReady(), storedReadyBefore + (stored ? 1 : 0));
        if (applied)
            QTRY_COMPARE(m_demo->requests({{QStringLiteral("path"), kNotifyPath}}).size(),
                         action == QLatin1String("notify") && kind.never ? 2 : 1);
        else
            QCOMPARE(m_demo->requests({{QStringLiteral("path"), kNotifyPath}}).size(), 0);
    }
    if (action == QLatin1String("notify")) {
        // The notification's own end, failed or not, is the last thing to wait for.
        QTRY_VERIFY(
            !m_demo->requests({{QStringLiteral("path"), kNotifyPath}}).last()[QStringLiteral("status")].isNull());
    }
    m_stall.stop();

    // Once the back office answers again, the next change goes through and is announced.
    QVERIFY(m_demo->clearFaults());
    QVERIFY(m_demo->clearRequests());
    const int itemsApplied = settled(Operation::ItemUpdate, {}, Outcome::Applied);
    int next = -1;
    for (int candidate = 0; candidate < BoardProbe::cardCount(board); ++candidate) {
        if (BoardProbe::ticketAt(board, candidate)->kotId != kotId
            && !BoardProbe::runs(board, candidate, {CardPart::StatusSelector}).isEmpty())
            next = candidate;
    }
    QVERIFY(next >= 0);
    const QString nextOrder = BoardProbe::ticketAt(board, next)->orderId.value_or(QString());
    StatusSelector *selector = BoardProbe::openSelector(board, next, 0);
    QVERIFY(selector);
    const int last = selector->count() - 1;
    selector->setCurrentIndex(last);
    Q_EMIT selector->activated(last);
    selector->hidePopup();
    QTRY_VERIFY(settled(Operation::ItemUpdate, {}, Outcome::Applied) > itemsApplied);
    // Notifications of the row's own updates may still be arriving; look for this one.
    auto announced = [&] {
        for (const QJsonValue &entry : m_demo->requests({{QStringLiteral("path"), kNotifyPath}})) {
            if (entry[QStringLiteral("body")].toString().contains(QStringLiteral("\"orderId\":\"%1\"").arg(nextOrder))
                && entry[QStringLiteral("status")].toInt() == 200)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(announced());

    qInfo("%s: longest UI-thread stall %lld ms", QTest::currentDataTag(), m_stall.longestStallMs());
    m_longestStall = qMax(m_longestStall, m_stall.longestStallMs());
    QVERIFY(m_stall.longestStallMs() < StallWatch::limitMs);
}

QTEST_MAIN(TestBoardFaults)
#include "tst_board_faults.moc"
