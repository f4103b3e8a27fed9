// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/kitchen_actions.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "fake_clock.h"
#include "recording_http_server.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/home/kept_list_band.h"
#include "screen/home/logout_dialog.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"
#include "ticket_json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>

// A restart while the back office can't be reached: each board opens with the list
// it last fetched, a red band under the header says when that was, the cook works on
// it as usual, and the first lists the back office sends again take the kept ones'
// places, the band with them. A kept list of another terminal, or a damaged one, is
// never shown; a logout leaves none behind.
class TestKeptBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void boardOpensWithItsKeptList_data();
    void boardOpensWithItsKeptList();
    void waitingChangesLieOverTheKeptAndTheFreshList();
    void aFailureAfterAFreshListShowsNoBand();
    void keptListNotShown_data();
    void keptListNotShown();
    void logoutRemovesTheKeptLists();

private:
    using Answer = RecordingHttpServer::Answer;

    // A run of the program on the test's data folder, signed in to `shop`, its home
    // screen up.
    HomeScreen *start(const QString &shop = QStringLiteral("42"));
    void stop();
    // One run while the back office answers: every board's list is kept.
    void runOnceWithTheBackOffice();
    KeptListBand *band() const { return m_homeScreen->keptListBand(); }
    static void tap(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString dataFolder() const { return m_home->documentsPath() + QStringLiteral("/RavelmoorKDS"); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    // Down: every request is answered 503.
    bool m_down = false;
    // Refuses the cook's changes (they wait in the outbox) while the lists come.
    bool m_changesRefused = false;
    QHash<QByteArray, QByteArray> m_bodies;
    ServiceAddresses m_addresses;
    FakeClock m_clock;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_homeScreen = nullptr;
};

namespace {

const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";
const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";

QByteArray statusTarget(int statusId)
{
    return "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=" + QByteArray::number(statusId);
}

// `count` tickets of distinct orders, `first` the first ticket's number, one pending
// item each.
QByteArray tickets(int count, int first = 1)
{
    QJsonArray list;
    for (int i = first; i < first + count; ++i) {
        list.append(TicketJson(QStringLiteral("K-%1").arg(i))
                        .orderId(QString::number(100 + i))
                        .kotStatus("Pending")
                        .section(TicketJson::Section("Grill").item(
                            TicketJson::Item(QString::number(i)).name("Burger").quantity("1").status("Pending"))));
    }
    return TicketJson::answer(list);
}

// The wall clock of the first run: what the band names.
const QDateTime kFetchedAt(QDate(2025, 12, 14), QTime(9, 41, 30));
const QString kBandText = QStringLiteral("Offline \u2014 showing the board as it was at 09:41");

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

void TestKeptBoard::initTestCase()
{
    Typeface::load();
}

void TestKeptBoard::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_down = false;
    m_changesRefused = false;
    m_bodies.clear();
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer;
        if (m_down || (m_changesRefused && request.path() == kUpdatePath)) {
            answer.status = 503;
            return answer;
        }
        answer.body = m_bodies.value(request.target, "{}");
        return answer;
    });
    m_addresses.backOffice = m_backOffice->baseUrl();
    m_addresses.notify = m_backOffice->baseUrl();
    m_addresses.live = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    QVERIFY(writeTextFile(m_home->configPath("Ravelmoor/RavelmoorKDS.ini"),
                          "[General]\nisLogin=true\nshopId=42\nterminalName=Grill\n"));
    QVERIFY(QDir().mkpath(dataFolder()));
    m_clock.wall = kFetchedAt.toMSecsSinceEpoch();
}

void TestKeptBoard::cleanup()
{
    stop();
    m_backOffice.reset();
    m_home.reset();
}

HomeScreen *TestKeptBoard::start(const QString &shop)
{
    AppRoot::Setup setup = testSetup(m_addresses, shop);
    setup.dataFolder = dataFolder();
    setup.clock = &m_clock;
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_homeScreen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_homeScreen, m_root->kitchen());
    m_window->resize(1600, 900);
    m_window->show();
    return m_homeScreen;
}

void TestKeptBoard::stop()
{
    m_window.reset();
    m_pages.reset();
    m_homeScreen = nullptr;
    m_root.reset();
}

void TestKeptBoard::runOnceWithTheBackOffice()
{
    m_bodies[kLive] = tickets(3);
    m_bodies[statusTarget(1)] = tickets(2, 10);
    m_bodies[statusTarget(3)] = tickets(4, 20);
    m_bodies[kCancelled] = tickets(1, 30);
    m_bodies[statusTarget(4)] = tickets(5, 40);
    start();
    QSignalSpy written(m_root->keptLists().store(), &KeptListStore::written);
    // The live list and the four counts.
    QTRY_VERIFY(written.size() >= 5);
    QVERIFY(band()->isHidden());
    stop();
    // Fresh answers from here on differ from the kept ones.
    m_bodies[kLive] = tickets(4);
    m_bodies[statusTarget(1)] = tickets(3, 10);
    m_bodies[statusTarget(3)] = tickets(5, 20);
    m_bodies[kCancelled] = tickets(2, 30);
    m_bodies[statusTarget(4)] = tickets(6, 40);
    m_clock.wall += 3 * 3600 * 1000;
}

void TestKeptBoard::boardOpensWithItsKeptList_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("keptCaption");
    QTest::addColumn<QString>("freshCaption");
    QTest::newRow("KOT") << 0 << "KOT  (3)"
                         << "KOT  (4)";
    QTest::newRow("Served KOT") << 1 << "Served KOT  (4)"
                                << "Served KOT  (5)";
    QTest::newRow("Pending KOT") << 2 << "Pending KOT  (2)"
                                 << "Pending KOT  (3)";
    QTest::newRow("Cancel KOT") << 3 << "Cancel KOT  (1)"
                                << "Cancel KOT  (2)";
    QTest::newRow("Cancel Items") << 4 << "Cancel Items  (5)"
                                  << "Cancel Items  (6)";
}

void TestKeptBoard::boardOpensWithItsKeptList()
{
    QFETCH(int, tab);
    QFETCH(QString, keptCaption);
    QFETCH(QString, freshCaption);
    runOnceWithTheBackOffice();

    // Started again with the back office away: the kept lists, the band.
    m_down = true;
    HomeScreen *home = start();
    if (tab != 0)
        tap(home->tabAt(tab));
    QTRY_VERIFY(!band()->isHidden());
    QCOMPARE(band()->text(), kBandText);
    QTRY_COMPARE(home->tabAt(tab)->caption(), keptCaption);
    if (tab == 0)
        QCOMPARE(m_root->live().keptListFetchedAtMs(), std::optional<qint64>(kFetchedAt.toMSecsSinceEpoch()));
    // The live board's timers run on its kept list.
    if (tab == 0)
        QTRY_VERIFY(m_root->live().tickTimer() && m_root->live().tickTimer()->isActive());

    // A try that fails again keeps the kept list and the band.
    QSignalSpy liveSettled(&m_root->live(), &LiveFeed::fetchSettled);
    QSignalSpy boardsSettled(&m_root->boards(), &HomeController::operationSettled);
    m_clock.advance(1000);
    // The live list tries again once its failure is in; the other lists on their clock.
    QVERIFY(QTest::qWaitFor([&] { return tab == 0 ? !liveSettled.isEmpty() : !boardsSettled.isEmpty(); }));
    QVERIFY(!band()->isHidden());
    QTRY_COMPARE(home->tabAt(tab)->caption(), keptCaption);

    // The back office answers again: the live list's next try, and the other boards
    // after it, bring fresh lists, and the band goes.
    m_down = false;
    m_clock.advance(2000);
    QTRY_VERIFY(band()->isHidden());
    QTRY_COMPARE(home->tabAt(tab)->caption(), freshCaption);
    // Every other tab's list too; the live list's next fetch waits for its board.
    for (const char *statusId : {"1", "3", "4", "5"})
        QTRY_VERIFY(!m_root->boards().keptFetchedAtMs(QString::fromLatin1(statusId)));
    QVERIFY(!m_root->boards().boardKeptFetchedAtMs());
    QCOMPARE(!m_root->live().keptListFetchedAtMs(), tab == 0);
}

void TestKeptBoard::waitingChangesLieOverTheKeptAndTheFreshList()
{
    runOnceWithTheBackOffice();
    m_down = true;
    start();
    LiveFeed &live = m_root->live();
    QTRY_COMPARE(live.tickets().size(), 3);
    QVERIFY(!band()->isHidden());

    // The cook marks a ticket ready on the kept board: the change waits.
    std::shared_ptr<OrderList> k1;
    for (const auto &ticket : live.tickets()) {
        if (ticket->kotId == QStringLiteral("K-1"))
            k1 = ticket;
    }
    QVERIFY(k1);
    m_root->actions().markReady(k1);
    QTRY_VERIFY(m_root->outbox().size() > 0);
    const qsizetype waiting = m_root->outbox().size();
    auto itemStatusOfK1 = [&live] {
        for (const auto &ticket : live.tickets()) {
            if (ticket->kotId == QStringLiteral("K-1"))
                return ticket->sectionData->first().itemList->first().statusOrPending();
        }
        return ItemStatus::Unknown;
    };
    QCOMPARE(itemStatusOfK1(), ItemStatus::Ready);

    // The lists come back, the change does not go through yet: the fresh list, which
    // still says "Pending", shows the cook's word over it.
    m_changesRefused = true;
    m_down = false;
    m_clock.advance(2000);
    QTRY_VERIFY(band()->isHidden());
    QCOMPARE(live.tickets().size(), 4);
    QCOMPARE(itemStatusOfK1(), ItemStatus::Ready);
    QCOMPARE(m_root->outbox().size(), waiting);
}

void TestKeptBoard::aFailureAfterAFreshListShowsNoBand()
{
    runOnceWithTheBackOffice();
    start();
    LiveFeed &live = m_root->live();
    QTRY_COMPARE(live.tickets().size(), 4);
    // The back office goes away after a fresh list came: the list stays, the chip
    // says the orders are not loading, and no band claims an older board.
    m_down = true;
    QSignalSpy settled(&live, &LiveFeed::fetchSettled);
    live.refresh();
    QVERIFY(settled.wait());
    QCOMPARE(settled.first().at(0).value<Settled::Outcome>(), Settled::Outcome::Failed);
    m_clock.advance(1000);
    QVERIFY(settled.wait());
    QCOMPARE(live.tickets().size(), 4);
    QVERIFY(band()->isHidden());
    QVERIFY(!live.keptListFetchedAtMs());
}

void TestKeptBoard::keptListNotShown_data()
{
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<bool>("damage");
    QTest::addColumn<QString>("line");
    QTest::newRow("another terminal") << "42"
                                      << "Bar" << false << "ignored: it was kept for shop \"42\", terminal \"Grill\"";
    QTest::newRow("another shop") << "7"
                                  << "Grill" << false << "ignored: it was kept for shop \"42\", terminal \"Grill\"";
    QTest::newRow("a damaged file") << "42"
                                    << "Grill" << true << "ignored: its checksum does not match";
}

void TestKeptBoard::keptListNotShown()
{
    QFETCH(QString, shop);
    QFETCH(QString, terminal);
    QFETCH(bool, damage);
    QFETCH(QString, line);
    runOnceWithTheBackOffice();
    QVERIFY(writeTextFile(
        m_home->configPath("Ravelmoor/RavelmoorKDS.ini"),
        QStringLiteral("[General]\nisLogin=true\nshopId=%1\nterminalName=%2\n").arg(shop, terminal).toUtf8()));
    const QString livePath = dataFolder() + QStringLiteral("/kept-lists/live.list");
    if (damage) {
        QFile file(livePath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() - 10));
        QVERIFY(file.write("X") == 1);
    }

    // Named in one line, and the board stays empty, without a band.
    m_down = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kept list %1 %2$")
                                                              .arg(QRegularExpression::escape(livePath),
                                                                   QRegularExpression::escape(line))));
    start(shop);
    LiveFeed &live = m_root->live();
    QSignalSpy settled(&live, &LiveFeed::fetchSettled);
    QVERIFY(settled.wait());
    // What the store read is handed over in the next turn of the event loop.
    m_root->keptLists().store()->waitForIdle();
    QCoreApplication::processEvents();
    QVERIFY(live.tickets().isEmpty());
    QVERIFY(band()->isHidden());
    QVERIFY(!live.keptListFetchedAtMs());
}

void TestKeptBoard::logoutRemovesTheKeptLists()
{
    runOnceWithTheBackOffice();
    const QString folder = dataFolder() + QStringLiteral("/kept-lists");
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);
    HomeScreen *home = start();
    QTRY_COMPARE(m_root->live().tickets().size(), 4);

    PageStack *stack = m_window->pageStack();
    tap(home->logoutButton());
    auto *dialog = stack->widgetAt(stack->count() - 1)->findChild<LogoutDialog *>();
    QVERIFY(dialog);
    tap(dialog->yesButton());
    m_root->keptLists().store()->waitForIdle();
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

    // An answer that comes after the logout is not kept either.
    m_root->live().refresh();
    QSignalSpy settled(&m_root->live(), &LiveFeed::fetchSettled);
    QVERIFY(settled.wait());
    m_root->keptLists().store()->waitForIdle();
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestKeptBoard)
#include "tst_kept_board.moc"
