// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/live_feed.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "recording_http_server.h"
#include "screen/boards/kot_tab.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "screen/stats/figure_tile.h"
#include "screen/stats/hourly_count_plot.h"
#include "screen/stats/hourly_time_plot.h"
#include "screen/stats/open_age_plot.h"
#include "screen/stats/order_type_plot.h"
#include "screen/stats/stats_page.h"
#include "settings/data_folder.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"
#include "ticket_json.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

// The statistics page inside the program's window, fed by the real controller from
// a scripted back office on loopback (the live address is a closed port).
class TestStatsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensAboveTheBoardAndGoesBack();
    void figuresOfTheLatestDay();
    void dayInTheKitchensLanguage_data();
    void dayInTheKitchensLanguage();
    void lateLineFollowsTheKitchenSetting();
    void movesBetweenDaysAndFollowsTheList();
    void exportWritesANewFileEachTime();
    void openTicketsByAge();

private:
    // The home screen in the window, then the page opened from its header; waits
    // until every fetch of the served list so far (the home screen's and the page's
    // own) and the page's fetch of the live list are in, so that none is left on its
    // way to overtake a later one.
    StatsPage *openPage();
    // Serves `tickets` as the served list from now on, asks for it, and waits until
    // the controller holds that very list: not the first change, which may be an
    // earlier answer's.
    bool refetchServed(const QJsonArray &tickets);

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    QHash<QByteArray, QByteArray> m_answers;
    ServiceAddresses m_addresses;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
};

namespace {

const QByteArray kServed = "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3";
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";

QJsonObject ticket(const char *kotId, const char *categories, const char *type, const char *start, const char *end,
                   const char *user = "Ann")
{
    TicketJson json = TicketJson(kotId)
                          .orderId(QString::fromLatin1(kotId).mid(2))
                          .categoryIds(categories)
                          .orderType(type)
                          .userName(user)
                          .tableNo("4");
    if (start)
        json.startTime(start);
    if (end)
        json.endTime(end);
    return json;
}

QByteArray answerOf(const QJsonArray &tickets)
{
    return TicketJson::answer(tickets);
}

// The terminal shows categories 3 and 7. On the 14th: 302, 602 and 1202 seconds
// as the served board counts them (K-3 is another station's, K-5 has no start);
// on the 13th one ticket of 242.
const QJsonArray kTwoDays{
    ticket("K-1", "3", "Dine In", "12/14/2026 12:00:00", "12/14/2026 12:10:00"),
    ticket("K-2", "7,9", "Take Away", "12/14/2026 12:20:00", "12/14/2026 12:25:00"),
    ticket("K-3", "8", "Dine In", "12/14/2026 12:00:00", "12/14/2026 13:00:00"),
    ticket("K-4", "3", "Home Delivery", "12/14/2026 13:00:00", "12/14/2026 13:20:00", "Smith, \"Jo\""),
    ticket("K-5", "3", "Dine In", nullptr, "12/14/2026 13:30:00"),
    ticket("K-6", "3", "Dine In", "12/13/2026 19:00:00", "12/13/2026 19:04:00"),
};

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

void TestStatsPage::initTestCase()
{
    Typeface::load();
}

void TestStatsPage::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    m_answers[kServed] = answerOf(kTwoDays);
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        answer.body = m_answers.value(request.target, "{}");
        return answer;
    });
    m_addresses.backOffice = m_backOffice->baseUrl();
    m_addresses.notify = m_backOffice->baseUrl();
    m_addresses.live = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    QVERIFY(writeTextFile(m_home->configPath("Ravelmoor/RavelmoorKDS.ini"),
                          "[General]\nisLogin=true\nshopId=42\nterminalName=Grill\nterminalCatIds=\"3,7\"\n"));
}

void TestStatsPage::cleanup()
{
    m_window.reset();
    m_pages.reset();
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

StatsPage *TestStatsPage::openPage()
{
    // The program's data folder, where its exports go, as start-up prepares it.
    AppRoot::Setup setup = testSetup(m_addresses);
    setup.dataFolder = dataFolderPath();
    if (setup.dataFolder.isEmpty() || !QDir().mkpath(setup.dataFolder))
        return nullptr;
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    // From before the home screen, whose start asks for the served list too.
    QSignalSpy settled(&m_root->boards(), &HomeController::operationSettled);
    QSignalSpy liveSettled(&m_root->live(), &LiveFeed::fetchSettled);
    m_window = std::make_unique<MainWindow>(m_pages->homePage(), m_root->kitchen());
    m_window->resize(1600, 900);
    m_window->show();
    auto *button = m_window->findChild<QAbstractButton *>(QStringLiteral("statsButton"));
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    auto *page = qobject_cast<StatsPage *>(m_window->pageStack()->currentPage());
    if (!page)
        return nullptr;
    // The served list twice (home screen and page), the live list at least twice.
    const bool fetched = QTest::qWaitFor(
        [&] {
            int served = 0;
            for (const QList<QVariant> &arguments : std::as_const(settled)) {
                const auto operation = arguments.at(0).value<HomeController::Operation>();
                served += operation == HomeController::Operation::CountFetch && arguments.at(1) == "3";
            }
            return served == 2 && liveSettled.size() >= 2;
        },
        10000);
    return fetched ? page : nullptr;
}

bool TestStatsPage::refetchServed(const QJsonArray &tickets)
{
    m_answers[kServed] = answerOf(tickets);
    QStringList expected;
    for (const QJsonValue &ticket : tickets)
        expected.append(ticket[QStringLiteral("kot_id")].toString());
    expected.sort();
    HomeController *controller = &m_root->boards();
    controller->getTabBarLength(QStringLiteral("3"));
    return QTest::qWaitFor(
        [&] {
            QStringList held;
            if (const auto &served = controller->servedTickets()) {
                for (const FinishedTicket &ticket : *served)
                    held.append(ticket.kotId());
            }
            held.sort();
            return held == expected;
        },
        10000);
}

void TestStatsPage::opensAboveTheBoardAndGoesBack()
{
    StatsPage *page = openPage();
    QVERIFY(page);
    PageStack *stack = m_window->pageStack();
    QCOMPARE(stack->count(), 2);
    QVERIFY(page->isVisible());
    QVERIFY(!stack->rootPage()->isVisible());
    QCOMPARE(page->accessibleName(), QStringLiteral("Service statistics"));
    // While the page covers the board, the board's live link stays open for it.
    LiveFeed &live = m_root->live();
    QPointer<LiveChannel> link = live.channel();
    QVERIFY(link);
    QVERIFY(live.linkStatus()->state() != LiveLinkStatus::State::Paused);
    QList<LiveLinkStatus::State> states;
    QObject watcher;
    connect(live.linkStatus(), &LiveLinkStatus::changed, &watcher,
            [&states, &live] { states.append(live.linkStatus()->state()); });

    QPointer<StatsPage> gone(page);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->currentPage(), stack->rootPage());
    QVERIFY(stack->rootPage()->isVisible());
    QTRY_VERIFY(gone.isNull());
    // The board takes the same link back: it never closed, and was never paused.
    QCOMPARE(live.channel(), link.data());
    auto *board = qobject_cast<KotTab *>(m_window->findChild<HomeScreen *>()->board());
    QVERIFY(board);
    QCOMPARE(board->socket(), link.data());
    QVERIFY(!states.contains(LiveLinkStatus::State::Paused));
}

void TestStatsPage::figuresOfTheLatestDay()
{
    StatsPage *page = openPage();
    QVERIFY(page);
    QCOMPARE(page->shownDay(), std::optional(QDate(2026, 12, 14)));
    QCOMPARE(page->dayLabel()->text(), QStringLiteral("Monday, December 14, 2026"));

    // 302, 602, 1202: median 602, 90th percentile (rank 3 of 3) and longest 1202.
    QCOMPARE(page->finishedTile()->value(), QStringLiteral("3"));
    QCOMPARE(page->medianTile()->value(), QStringLiteral("10:02"));
    QCOMPARE(page->p90Tile()->value(), QStringLiteral("20:02"));
    QCOMPARE(page->longestTile()->value(), QStringLiteral("20:02"));
    QCOMPARE(page->longestTile()->note(), QStringLiteral("K-4"));
    QVERIFY(page->unreadableLabel()->isVisible());
    QCOMPARE(page->unreadableLabel()->text(), QStringLiteral("1 ticket without readable times"));

    QCOMPARE(page->hourlyCountPlot()->hours(), (QStringList{"12", "13"}));
    QCOMPARE(page->hourlyCountPlot()->counts(), (QList<qreal>{2, 1}));
    // Hour 12: 302 and 602; hour 13: 1202 alone.
    const HourlyTimePlot *times = page->hourlyTimePlot();
    QCOMPARE(times->medianLine()->points(), (QList<QPointF>{{0, 452.0 / 60}, {1, 1202.0 / 60}}));
    QCOMPARE(times->p90Line()->points(), (QList<QPointF>{{0, 602.0 / 60}, {1, 1202.0 / 60}}));
    QCOMPARE(times->lateLine()->points(), (QList<QPointF>{{-0.5, 15}, {1.5, 15}}));
    QVERIFY(times->lateLine()->pen().style() == Qt::DashLine);
    QCOMPARE(page->orderTypePlot()->orderTypes(), (QStringList{"Dine in", "Take away", "Home delivery"}));
    QCOMPARE(page->orderTypePlot()->medianMinutes(), (QList<qreal>{602.0 / 60, 302.0 / 60, 1202.0 / 60}));
    QCOMPARE(page->orderTypePlot()->countTexts(), (QStringList{"1 ticket", "1 ticket", "1 ticket"}));
}

void TestStatsPage::dayInTheKitchensLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("day");
    QTest::newRow("en") << QByteArray("en") << "Monday, December 14, 2026";
    QTest::newRow("de") << QByteArray("de") << "Montag, 14. Dezember 2026";
    QTest::newRow("es") << QByteArray("es") << "lunes, 14 de diciembre de 2026";
    QTest::newRow("fr") << QByteArray("fr") << "lundi 14 d\u00E9cembre 2026";
}

void TestStatsPage::dayInTheKitchensLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, day);
    QVERIFY(writeTextFile(m_home->configPath("Ravelmoor/kitchen.ini"), "[General]\nlanguage=" + language + "\n"));
    StatsPage *page = openPage();
    QVERIFY(page);
    QCOMPARE(page->dayLabel()->text(), day);
}

void TestStatsPage::lateLineFollowsTheKitchenSetting()
{
    // The kitchen's file sets where the line starts; a change in the program moves it at once.
    QVERIFY(writeTextFile(m_home->configPath("Ravelmoor/kitchen.ini"), "[General]\nlateAfterMinutes=25\n"));
    StatsPage *page = openPage();
    QVERIFY(page);
    const HourlyTimePlot *times = page->hourlyTimePlot();
    QCOMPARE(times->lateLine()->points(), (QList<QPointF>{{-0.5, 25}, {1.5, 25}}));
    m_root->kitchen().setLateAfterMinutes(8);
    QCOMPARE(times->lateLine()->points(), (QList<QPointF>{{-0.5, 8}, {1.5, 8}}));
    QCOMPARE(times->lateLine()->name(), QStringLiteral("Late after 8 min"));
}

void TestStatsPage::movesBetweenDaysAndFollowsTheList()
{
    StatsPage *page = openPage();
    QVERIFY(page);
    QVERIFY(page->previousDayButton()->isVisible());
    QVERIFY(page->previousDayButton()->isEnabled());
    QVERIFY(!page->nextDayButton()->isEnabled());

    QTest::mouseClick(page->previousDayButton(), Qt::LeftButton);
    QCOMPARE(page->shownDay(), std::optional(QDate(2026, 12, 13)));
    QCOMPARE(page->finishedTile()->value(), QStringLiteral("1"));
    QCOMPARE(page->medianTile()->value(), QStringLiteral("04:02"));
    QVERIFY(!page->unreadableLabel()->isVisible());
    QVERIFY(!page->previousDayButton()->isEnabled());
    QVERIFY(page->nextDayButton()->isEnabled());

    // A fresh list keeps the day on show; the figures follow it.
    QJsonArray more = kTwoDays;
    more.append(ticket("K-7", "3", "Dine In", "12/13/2026 20:00:00", "12/13/2026 20:10:00"));
    QVERIFY(refetchServed(more));
    QCOMPARE(page->shownDay(), std::optional(QDate(2026, 12, 13)));
    QCOMPARE(page->finishedTile()->value(), QStringLiteral("2"));

    // A list of one day: no day to move to, and no buttons.
    QVERIFY(refetchServed(QJsonArray{kTwoDays.at(0)}));
    QCOMPARE(page->shownDay(), std::optional(QDate(2026, 12, 14)));
    QCOMPARE(page->finishedTile()->value(), QStringLiteral("1"));
    QVERIFY(!page->previousDayButton()->isVisible());
    QVERIFY(!page->nextDayButton()->isVisible());

    // No finished ticket at all: nothing to show or export.
    QVERIFY(refetchServed(QJsonArray()));
    QCOMPARE(page->shownDay(), std::nullopt);
    QCOMPARE(page->dayLabel()->text(), QStringLiteral("No finished tickets yet"));
    QCOMPARE(page->finishedTile()->value(), QStringLiteral("0"));
    QCOMPARE(page->medianTile()->value(), QStringLiteral("–"));
    QVERIFY(!page->exportButton()->isEnabled());
}

void TestStatsPage::exportWritesANewFileEachTime()
{
    StatsPage *page = openPage();
    QVERIFY(page);
    const QString exports = m_home->documentsPath() + QStringLiteral("/RavelmoorKDS/exports");
    QStringList toasts;
    for (int copy = 1; copy <= 2; ++copy) {
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        const QList<ToastBanner *> banners = m_window->findChildren<ToastBanner *>();
        QVERIFY(!banners.isEmpty());
        QCOMPARE(banners.constLast()->background(), ThemePalette::light().successToast.fill);
        toasts.append(banners.constLast()->text());
    }
    QCOMPARE(toasts, (QStringList{QStringLiteral("Saved %1/served-2026-12-14.csv").arg(exports),
                                  QStringLiteral("Saved %1/served-2026-12-14-2.csv").arg(exports)}));

    // The terminal's tickets of the day on show, in the order they finished.
    QFile file(exports + QStringLiteral("/served-2026-12-14.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kot_id,order_id,order_type,table_no,pos_user_name,start,end,seconds\r\n"
                                        "K-1,1,Dine In,4,Ann,2026-12-14 12:00:00,2026-12-14 12:10:00,602\r\n"
                                        "K-2,2,Take Away,4,Ann,2026-12-14 12:20:00,2026-12-14 12:25:00,302\r\n"
                                        "K-4,4,Home Delivery,4,\"Smith, \"\"Jo\"\"\",2026-12-14 13:00:00,"
                                        "2026-12-14 13:20:00,1202\r\n"
                                        "K-5,5,Dine In,4,Ann,,2026-12-14 13:30:00,\r\n"));
}

void TestStatsPage::openTicketsByAge()
{
    // The live board's tickets, seen at 12:00:00: 2, 8 and 20 minutes old.
    m_answers[kLive] = answerOf(QJsonArray{
        ticket("K-11", "3", "Dine In", "12/14/2026 11:58:00", nullptr),
        ticket("K-12", "3", "Dine In", "12/14/2026 11:52:00", nullptr),
        ticket("K-13", "7", "Dine In", "12/14/2026 11:40:00", nullptr),
        ticket("K-14", "8", "Dine In", "12/14/2026 11:40:00", nullptr),
    });
    StatsPage *page = openPage();
    QVERIFY(page);
    page->refreshOpenTickets(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    // K-14 is another station's and not on this board.
    QCOMPARE(page->openAgePlot()->counts(), (OpenTicketAges::Counts{1, 1, 0, 1}));
    QCOMPARE(page->openAgePlot()->bandColor(OpenTicketAges::UnderFive), ThemePalette::light().brandMark);
    QCOMPARE(page->openAgePlot()->bandColor(OpenTicketAges::TenToFifteen), QColor::fromRgba(0xFFF59E0Bu));
    QCOMPARE(page->openAgePlot()->bandColor(OpenTicketAges::FifteenAndMore), QColor::fromRgba(0xFFC72032u));
}

QTEST_MAIN(TestStatsPage)
#include "theme/theme_palette.h"
#include "tst_stats_page.moc"
