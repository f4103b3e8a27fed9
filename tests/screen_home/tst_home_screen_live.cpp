// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/live_feed.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live_board_settled.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

// The home screen's live connection, counted by the demo back office: however the
// tabs are switched or the link is lost, the shop has one connection while the live
// board is on show, none otherwise, and each "new-order" brings one refresh.
class TestHomeScreenLive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void oneConnectionWhileTheLiveBoardShows();
    void oneRefreshPerNewOrder_data();
    void oneRefreshPerNewOrder();
    void boardCatchesUp_data();
    void boardCatchesUp();
    void reconnectRightAfterAReturnFetchesOncePerSecond();

private:
    HomeScreen *openHome();
    bool hasConnections(int count) const { return m_demo->waitForLiveConnections(kShop, count, count); }
    // How many refreshes one "new-order" starts; -1 when the event could not be sent,
    // -2 when the request that fences off late copies never came.
    int refreshesForOneNewOrder();
    // Creates an order that no live connection hears of; returns its id.
    QString createUnheardOrder();
    bool showsOrder(const QString &orderId) const;
    QString liveCaption() const { return m_homeScreen->tabAt(0)->caption(); }
    bool liveFetchSeen() const;
    bool boardSettled() const { return liveBoardSettled(&m_root->live(), m_homeScreen->board()); }

    static inline const QString kShop = QStringLiteral("42");
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_homeScreen = nullptr;
    std::unique_ptr<QSignalSpy> m_settled;
};

namespace {
const QString kLivePath = QStringLiteral("/api/MenuMaster/GetPoskotForShop");
} // namespace

void TestHomeScreenLive::initTestCase()
{
    Typeface::load();
}

void TestHomeScreenLive::init()
{
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestHomeScreenLive::cleanup()
{
    m_window.reset();
    m_pages.reset();
    m_settled.reset();
    m_root.reset();
    m_demo.reset();
    m_home.reset();
}

HomeScreen *TestHomeScreenLive::openHome()
{
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_settled = std::make_unique<QSignalSpy>(&m_root->live(), &LiveFeed::fetchSettled);
    m_homeScreen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_homeScreen, m_root->kitchen());
    m_window->resize(1600, 900);
    m_window->show();
    // The start-up's own live fetch and those that follow the link's coming up are
    // over before any event is counted.
    if (!QTest::qWaitFor([this] { return liveFetchSeen() && boardSettled(); }, 10000))
        qWarning("the start-up live fetches did not settle");
    return m_homeScreen;
}

bool TestHomeScreenLive::liveFetchSeen() const
{
    return !m_settled->isEmpty();
}

QString TestHomeScreenLive::createUnheardOrder()
{
    const QJsonObject created = m_demo->createOrder({{QStringLiteral("shop_id"), kShop}});
    if (created.value(QStringLiteral("notified_sockets")).toInt() != 0)
        return {};
    return created.value(QStringLiteral("order_id")).toString();
}

bool TestHomeScreenLive::showsOrder(const QString &orderId) const
{
    const TicketList &tickets = m_root->live().tickets();
    return std::any_of(tickets.begin(), tickets.end(),
                       [&](const auto &ticket) { return ticket->orderId.value_or(QString()) == orderId; });
}

int TestHomeScreenLive::refreshesForOneNewOrder()
{
    HomeController *controller = &m_root->boards();
    m_demo->clearRequests();
    if (m_demo->emitLive(kShop, QStringLiteral("new-order")) != 1)
        return -1;
    if (m_demo->waitForRequests({{QStringLiteral("path"), kLivePath}}, 1).size() != 1)
        return 0;
    // A second subscription would have asked in the same turn as the first; a later
    // request of another kind is the fence after which every such copy has arrived.
    controller->getTabBarLength(QStringLiteral("3"));
    // Without the fence no count can be trusted: a copy may still be on its way.
    if (m_demo->waitForRequests({{QStringLiteral("path"), QStringLiteral("/api/MenuMaster/GetPoskotOrderByStatus")}}, 1)
            .size()
        != 1)
        return -2;
    return int(m_demo->requests({{QStringLiteral("path"), kLivePath}}).size());
}

void TestHomeScreenLive::oneConnectionWhileTheLiveBoardShows()
{
    HomeScreen *home = openHome();
    QVERIFY(hasConnections(1));

    // Away from "KOT" and back, through each other kind of board.
    for (const int tab : {2, 1, 3, 0, 4, 0, 0}) {
        QTest::mouseClick(home->tabAt(tab), Qt::LeftButton);
        QVERIFY2(hasConnections(tab == 0 ? 1 : 0), qPrintable(QStringLiteral("after tab %1").arg(tab)));
    }

    // Covered by another page, the board lets its connection go, and takes it up again.
    AppUtils::goToNextWithClearAllPage(home, new QLabel(QStringLiteral("another page")));
    QVERIFY(hasConnections(0));
    m_window->pageStack()->popTop(true);
    QVERIFY(hasConnections(1));
}

void TestHomeScreenLive::oneRefreshPerNewOrder_data()
{
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<bool>("switchTabs");

    QTest::newRow("first connection") << false << false;
    QTest::newRow("after a reconnect") << true << false;
    QTest::newRow("after leaving KOT and coming back") << false << true;
}

void TestHomeScreenLive::oneRefreshPerNewOrder()
{
    QFETCH(bool, reconnect);
    QFETCH(bool, switchTabs);

    HomeScreen *home = openHome();
    QVERIFY(hasConnections(1));
    if (reconnect) {
        QCOMPARE(m_demo->dropLiveConnections(QStringLiteral("close")), 1);
        QVERIFY(hasConnections(0));
        QVERIFY(hasConnections(1));
    }
    if (switchTabs) {
        QTest::mouseClick(home->tabAt(2), Qt::LeftButton);
        QVERIFY(hasConnections(0));
        QTest::mouseClick(home->tabAt(0), Qt::LeftButton);
        QVERIFY(hasConnections(1));
    }
    // The link that came up again brought its own catch-up fetch.
    QTRY_VERIFY(boardSettled());
    QCOMPARE(refreshesForOneNewOrder(), 1);
}

void TestHomeScreenLive::boardCatchesUp_data()
{
    QTest::addColumn<bool>("stopLiveServer"); // else: leave the board for another tab
    QTest::newRow("back from another tab") << false;
    QTest::newRow("live server stopped and started") << true;
}

void TestHomeScreenLive::boardCatchesUp()
{
    QFETCH(bool, stopLiveServer);
    HomeScreen *home = openHome();
    QVERIFY(hasConnections(1));
    const int before = int(m_root->live().tickets().size());
    QCOMPARE(liveCaption(), QStringLiteral("KOT  (%1)").arg(before));

    if (stopLiveServer)
        QVERIFY(m_demo->stopLive());
    else
        QTest::mouseClick(home->tabAt(1), Qt::LeftButton);
    QVERIFY(hasConnections(0));
    const QString orderId = createUnheardOrder();
    QVERIFY(!orderId.isEmpty());
    QVERIFY(m_demo->clearRequests());
    if (stopLiveServer)
        QVERIFY(m_demo->startLive());
    else
        QTest::mouseClick(home->tabAt(0), Qt::LeftButton);

    // No event tells of the order: the board's coming back, or its link's, fetches it.
    QTRY_VERIFY_WITH_TIMEOUT(showsOrder(orderId), 10000);
    QCOMPARE(liveCaption(), QStringLiteral("KOT  (%1)").arg(before + 1));
    QVERIFY(hasConnections(1));
    // One fetch for that moment, not one per trigger.
    QCOMPARE(m_demo->waitForRequests({{QStringLiteral("path"), kLivePath}}, 2, 1500).size(), 1);
}

void TestHomeScreenLive::reconnectRightAfterAReturnFetchesOncePerSecond()
{
    HomeScreen *home = openHome();
    QTest::mouseClick(home->tabAt(2), Qt::LeftButton);
    QVERIFY(hasConnections(0));
    QVERIFY(m_demo->clearRequests());
    QTest::mouseClick(home->tabAt(0), Qt::LeftButton);
    QVERIFY(hasConnections(1));
    // The link drops at once; an order made while it is down is heard by nobody.
    QCOMPARE(m_demo->dropLiveConnections(QStringLiteral("close")), 1);
    const QString orderId = createUnheardOrder();
    QVERIFY(!orderId.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(showsOrder(orderId), 10000);
    QTRY_VERIFY(boardSettled());
    // One fetch or two (the second when the first link came up within a second of the
    // last fetch), but never two within the same second.
    const QJsonArray fetches = m_demo->requests({{QStringLiteral("path"), kLivePath}});
    QVERIFY(fetches.size() == 1 || fetches.size() == 2);
    for (qsizetype i = 1; i < fetches.size(); ++i) {
        const qint64 apart = qint64(fetches.at(i)[QStringLiteral("time_ms")].toDouble()
                                    - fetches.at(i - 1)[QStringLiteral("time_ms")].toDouble());
        QVERIFY2(apart >= 950, qPrintable(QStringLiteral("%1 ms apart").arg(apart)));
    }
}

QTEST_MAIN(TestHomeScreenLive)
#include "tst_home_screen_live.moc"
