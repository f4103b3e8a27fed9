// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/home_controller.h"
#include "controller/live_feed.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live_board_settled.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/served_page.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/service_addresses.h"
#include "stall_watch.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Outcome = Settled::Outcome;

// The live board while its links go wrong: the live server dropping connections
// again and again, the live server stopped and started on the same port, and the
// whole back office going away and coming back on the same ports. Each time the
// board keeps its tickets, reconnects by itself, and a new order afterwards still
// reaches it.
class TestLiveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void repeatedDrops_data();
    void repeatedDrops();
    void liveServerStopsAndStarts();
    void backOfficeRestarts();

private:
    void openHome();
    bool connections(int count) const { return m_demo->waitForLiveConnections(kShop, count, count, 15000); }
    // How many fetches of the live list, or of a finished board, ended so.
    int liveFetches(Outcome outcome) const;
    int boardFetches(Outcome outcome) const;
    // Creates an order and waits until its first ticket shows on the live board.
    void newOrderReachesTheBoard();
    KotTab *liveBoard() const { return qobject_cast<KotTab *>(m_home->board()); }
    void reportStall();

    static inline const QString kShop = QStringLiteral("42");
    std::unique_ptr<TempHome> m_tempHome;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_home = nullptr;
    HomeController *m_controller = nullptr;
    LiveFeed *m_live = nullptr;
    std::unique_ptr<QSignalSpy> m_liveSettled;
    std::unique_ptr<QSignalSpy> m_boardsSettled;
    StallWatch m_stall;
};

void TestLiveFaults::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestLiveFaults::init()
{
    m_tempHome = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(erroe :|shared prefs error)")));
    openHome();
}

void TestLiveFaults::cleanup()
{
    m_stall.stop();
    m_window.reset();
    m_pages.reset();
    m_liveSettled.reset();
    m_boardsSettled.reset();
    m_root.reset();
    m_demo.reset();
    m_tempHome.reset();
}

void TestLiveFaults::openHome()
{
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_controller = &m_root->boards();
    m_live = &m_root->live();
    m_liveSettled = std::make_unique<QSignalSpy>(m_live, &LiveFeed::fetchSettled);
    m_boardsSettled = std::make_unique<QSignalSpy>(m_controller, &HomeController::operationSettled);
    QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : ");
    m_home = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_home, m_root->kitchen());
    m_window->resize(1600, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(liveFetches(Outcome::Applied) >= 1);
    QTRY_VERIFY(liveBoardSettled(m_live, m_home->board()));
    QVERIFY(connections(1));
    QTRY_VERIFY(BoardProbe::cardCount(liveBoard()->board()) > 0);
}

int TestLiveFaults::boardFetches(Outcome outcome) const
{
    int count = 0;
    for (const QList<QVariant> &arguments : std::as_const(*m_boardsSettled)) {
        count += arguments.at(0).value<HomeController::Operation>() == HomeController::Operation::BoardFetch
                 && arguments.at(2).value<Outcome>() == outcome;
    }
    return count;
}

int TestLiveFaults::liveFetches(Outcome outcome) const
{
    int count = 0;
    for (const QList<QVariant> &arguments : std::as_const(*m_liveSettled))
        count += arguments.at(0).value<Outcome>() == outcome;
    return count;
}

void TestLiveFaults::newOrderReachesTheBoard()
{
    const QJsonObject order = m_demo->createOrder({{"shop_id", kShop}});
    const QString kotId = order[QStringLiteral("kot_ids")][0].toString();
    QVERIFY2(!kotId.isEmpty(), "the order was not created");
    QCOMPARE(order[QStringLiteral("notified_sockets")].toInt(), 1);
    QTRY_VERIFY(BoardProbe::cardOf(liveBoard()->board(), kotId) >= 0);
}

void TestLiveFaults::reportStall()
{
    m_stall.stop();
    qInfo("%s%s%s: longest UI-thread stall %lld ms", QTest::currentTestFunction(), QTest::currentDataTag() ? ", " : "",
          QTest::currentDataTag() ? QTest::currentDataTag() : "", m_stall.longestStallMs());
    QVERIFY(m_stall.longestStallMs() < StallWatch::limitMs);
}

void TestLiveFaults::repeatedDrops_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("closed by the server") << "close";
    QTest::newRow("TCP cut without a goodbye") << "terminate";
}

void TestLiveFaults::repeatedDrops()
{
    QFETCH(QString, mode);
    m_stall.start();
    for (int drop = 0; drop < 3; ++drop) {
        const TicketList before = m_live->tickets();
        const int fetched = liveFetches(Outcome::Applied);
        QCOMPARE(m_demo->dropLiveConnections(mode), 1);
        QVERIFY(connections(0));
        // The tickets stay on the board while the link is down.
        QCOMPARE(m_live->tickets(), before);
        QTRY_COMPARE(BoardProbe::cardCount(liveBoard()->board()), before.size());
        QVERIFY2(connections(1), qPrintable(QStringLiteral("no reconnection after drop %1").arg(drop + 1)));
        // Back, the board catches up with what it may have missed.
        QTRY_VERIFY(liveFetches(Outcome::Applied) > fetched);
        QTRY_VERIFY(liveBoardSettled(m_live, m_home->board()));
    }
    newOrderReachesTheBoard();
    reportStall();
}

void TestLiveFaults::liveServerStopsAndStarts()
{
    const TicketList before = m_live->tickets();
    m_stall.start();
    QVERIFY(m_demo->stopLive());
    QVERIFY(connections(0));
    // Reconnection attempts fail meanwhile and may say so; the board stays as it was.
    QTRY_VERIFY(liveBoard()->socket() && liveBoard()->socket()->state() != SocketIoClient::State::Connected);
    QCOMPARE(m_live->tickets(), before);
    QTRY_COMPARE(BoardProbe::cardCount(liveBoard()->board()), before.size());
    QVERIFY(m_demo->startLive());
    QVERIFY(connections(1));
    newOrderReachesTheBoard();
    reportStall();
}

void TestLiveFaults::backOfficeRestarts()
{
    const TicketList before = m_live->tickets();
    const QStringList samePorts{
        QStringLiteral("--backoffice-port"), m_demo->backOfficeUrl().section(QLatin1Char(':'), -1),
        QStringLiteral("--notify-port"),     m_demo->notifyUrl().section(QLatin1Char(':'), -1),
        QStringLiteral("--live-port"),       m_demo->liveUrl().section(QLatin1Char(':'), -1)};
    // Stopping and starting the node process blocks this thread; only the program's
    // own time is measured.
    m_demo.reset();
    m_stall.start();

    // Down: a new-order refresh and a tab tap both fail, and the board keeps its tickets.
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: Connection refused");
    m_live->refresh();
    QTRY_COMPARE(liveFetches(Outcome::Failed), 1);
    QCOMPARE(m_live->tickets(), before);
    QTRY_COMPARE(BoardProbe::cardCount(liveBoard()->board()), before.size());
    QTest::mouseClick(m_home->tabAt(1), Qt::LeftButton);
    auto *served = qobject_cast<ServedPage *>(m_home->board());
    QVERIFY(served);
    QTRY_VERIFY(boardFetches(Outcome::Failed) >= 1);
    QVERIFY(served->board()->showsNoData());

    // Back on the same ports (later options win over the wrapper's own).
    m_stall.stop();
    DemoBackOffice::Options options;
    options.extraArguments = samePorts;
    m_demo = std::make_unique<DemoBackOffice>(options);
    m_stall.resume();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    QCOMPARE(m_demo->addresses().backOffice, m_root->services().addresses().backOffice);
    QCOMPARE(m_demo->addresses().live, m_root->services().addresses().live);

    // The finished board fills again on the next tap, the live board reconnects by itself.
    const int applied = boardFetches(Outcome::Applied);
    QTest::mouseClick(m_home->tabAt(1), Qt::LeftButton);
    QTRY_VERIFY(boardFetches(Outcome::Applied) > applied);
    QTRY_VERIFY(!served->board()->showsNoData());
    QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : ");
    QTest::mouseClick(m_home->tabAt(0), Qt::LeftButton);
    QVERIFY(connections(1));
    newOrderReachesTheBoard();
    reportStall();
}

QTEST_MAIN(TestLiveFaults)
#include "tst_live_faults.moc"
