// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller_registry.h"
#include "controller/home_controller.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "screen/home_screen.h"
#include "screen/home_tab.h"
#include "screen/main_window.h"
#include "settings/current_shop_id.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "utils/app_utils.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using Operation = HomeController::Operation;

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

private:
    HomeScreen *openHome();
    bool hasConnections(int count) const { return m_demo->waitForLiveConnections(kShop, count, count); }
    // How many refreshes one "new-order" starts.
    int refreshesForOneNewOrder();

    static inline const QString kShop = QStringLiteral("42");
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<MainWindow> m_window;
};

namespace {
const QString kLivePath = QStringLiteral("/api/MenuMaster/GetPoskotForShop");
}

void TestHomeScreenLive::initTestCase()
{
    Typeface::load();
}

void TestHomeScreenLive::init()
{
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    ServiceAddresses::setCurrent(m_demo->addresses());
    setCurrentShopId(kShop);
}

void TestHomeScreenLive::cleanup()
{
    m_window.reset();
    ControllerRegistry::clear();
    m_demo.reset();
    m_home.reset();
}

HomeScreen *TestHomeScreenLive::openHome()
{
    auto *controller = ControllerRegistry::put(std::make_unique<HomeController>());
    QSignalSpy settled(controller, &HomeController::operationSettled);
    auto *home = new HomeScreen;
    m_window = std::make_unique<MainWindow>(home);
    m_window->resize(1600, 900);
    m_window->show();
    // The start-up's own live fetch is over before any event is counted.
    auto liveFetchSettled = [&settled] {
        for (const QList<QVariant> &arguments : std::as_const(settled)) {
            if (arguments.at(0).value<Operation>() == Operation::LiveFetch)
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor(liveFetchSettled, 10000))
        qWarning("the start-up live fetch did not settle");
    return home;
}

int TestHomeScreenLive::refreshesForOneNewOrder()
{
    HomeController *controller = ControllerRegistry::find<HomeController>();
    m_demo->clearRequests();
    if (m_demo->emitLive(kShop, QStringLiteral("new-order")) != 1)
        return -1;
    if (m_demo->waitForRequests({{QStringLiteral("path"), kLivePath}}, 1).size() != 1)
        return 0;
    // A second subscription would have asked in the same turn as the first; a later
    // request of another kind is the fence after which every such copy has arrived.
    controller->getTabBarLength(QStringLiteral("3"));
    m_demo->waitForRequests({{QStringLiteral("path"), QStringLiteral("/api/MenuMaster/GetPoskotOrderByStatus")}}, 1);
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
    QCOMPARE(refreshesForOneNewOrder(), 1);
}

QTEST_MAIN(TestHomeScreenLive)
#include "tst_home_screen_live.moc"
