// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "constants/app_colors.h"
#include "controller/live_feed.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live_board_settled.h"
#include "screen/boards/all_day_counts_panel.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "status/wire_words.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QFontInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Outcome = Settled::Outcome;

// The all-day counts beside the live board, against the demo back office and its seed
// tickets: what the panel lists for a terminal's categories, how it follows a refresh
// and a cook's change, the header button and the kitchen setting behind it, and the
// room it takes from the board's columns.
class TestAllDayCountsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheDishesOfTheTerminalsCategories();
    void followsARefreshAndACooksChange();
    void headerButtonAndSettingShowAndHideIt();
    void textFollowsTheTextSizeSetting();
    void boardColumnsLeaveRoomForIt_data();
    void boardColumnsLeaveRoomForIt();
    void marksFollowTheKitchensHighlightWords();

private:
    bool openHome(const QSize &size = QSize(1600, 900));
    KotTab *liveBoard() const { return qobject_cast<KotTab *>(m_homeScreen->board()); }
    AllDayCountsPanel *panel() const { return liveBoard()->countsPanel(); }
    int appliedLiveFetches() const;
    // Runs `action`, then waits until one more live fetch than before has been applied.
    bool afterNextLiveFetch(const std::function<void()> &action);

    static inline const QString kShop = QStringLiteral("42");
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_homeScreen = nullptr;
    LiveFeed *m_live = nullptr;
    std::unique_ptr<QSignalSpy> m_settled;
};

namespace {

const QString kGrill = QStringLiteral("1,2,3");
const QString kBar = QStringLiteral("7,8,9");

// The seed's open tickets as the Grill terminal sees them, with the kitchen's highlight
// words as they come: the double stack's "Gluten-free bun" marks it.
const QStringList kGrillDishes{
    QStringLiteral("Classic Beef Burger 2 \u2014 Medium \u00B7 Fries 2"),
    QStringLiteral("Lamb Chops 2 \u2014 Hot 2"),
    QStringLiteral("Chicken Shish 1 \u2014 Hot 1"),
    QStringLiteral("\u26A0 Double Stack Burger 1 \u2014 Well Done \u00B7 Side Salad 1"),
    QStringLiteral("Ribeye Steak 1 \u2014 Medium Rare \u00B7 Peppercorn 1"),
};

} // namespace

void TestAllDayCountsPanel::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestAllDayCountsPanel::init()
{
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, kGrill);
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    m_root->kitchen().setAllDayCountsShown(true);
}

void TestAllDayCountsPanel::cleanup()
{
    m_window.reset();
    m_pages.reset();
    m_settled.reset();
    m_live = nullptr;
    m_root.reset();
    m_demo.reset();
    m_home.reset();
}

bool TestAllDayCountsPanel::openHome(const QSize &size)
{
    m_live = &m_root->live();
    m_settled = std::make_unique<QSignalSpy>(m_live, &LiveFeed::fetchSettled);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    m_homeScreen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_homeScreen, m_root->kitchen());
    m_window->resize(size);
    m_window->show();
    return QTest::qWaitFor(
        [this] { return appliedLiveFetches() > 0 && liveBoardSettled(m_live, m_homeScreen->board()); }, 10000);
}

int TestAllDayCountsPanel::appliedLiveFetches() const
{
    int count = 0;
    for (const QList<QVariant> &arguments : std::as_const(*m_settled))
        count += arguments.at(0).value<Outcome>() == Outcome::Applied;
    return count;
}

bool TestAllDayCountsPanel::afterNextLiveFetch(const std::function<void()> &action)
{
    const int before = appliedLiveFetches();
    action();
    return QTest::qWaitFor([&] { return appliedLiveFetches() > before; }, 10000);
}

void TestAllDayCountsPanel::listsTheDishesOfTheTerminalsCategories()
{
    QVERIFY(openHome());
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->lines(), kGrillDishes);
    QCOMPARE(panel()->list()->accessibleDescription(), kGrillDishes.join(QLatin1Char('\n')));

    // Another terminal's categories (the live list is fetched for them again): the
    // board and its counts show its dishes only. (The cappuccino of KOT-205 is not
    // among them: the board keeps one ticket per order, and its order's KOT-201 is there.)
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, kBar);
    QVERIFY(afterNextLiveFetch([this] { m_live->refresh(); }));
    liveBoard()->getData();
    QCOMPARE(panel()->lines(), (QStringList{
                                   QStringLiteral("Mojito 3 \u2014 Light 3"),
                                   QStringLiteral("Aperol Spritz 2"),
                                   QStringLiteral("Espresso 2 \u2014 Double 2"),
                                   QStringLiteral("Flat White 2 \u2014 Oat 2"),
                                   QStringLiteral("Homemade Lemonade 2"),
                                   QStringLiteral("English Breakfast Tea 1"),
                                   QStringLiteral("Fresh Orange Juice 1"),
                               }));

    // A terminal whose categories no open ticket has.
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("99"));
    QVERIFY(afterNextLiveFetch([this] { m_live->refresh(); }));
    liveBoard()->getData();
    QCOMPARE(panel()->lines(), QStringList());
    QCOMPARE(panel()->list()->accessibleDescription(), QStringLiteral("Nothing to make"));
}

void TestAllDayCountsPanel::followsARefreshAndACooksChange()
{
    QVERIFY(openHome());
    QCOMPARE(panel()->lines(), kGrillDishes);

    // A new order (heard on the live link): two more burgers, one of them cancelled
    // already, of another variant, and a drink that is the bar's.
    const int fetches = appliedLiveFetches();
    const QJsonObject created =
        m_demo->createOrder({{"shop_id", kShop},
                             {"order_type", "Dine In"},
                             {"tickets", 1},
                             {"items", QJsonArray{QJsonObject{{"item_id", "101"},
                                                              {"quantity", 3},
                                                              {"cancel_quantity", 1},
                                                              {"choice_details", "Doneness:Well Done,Side:Fries"}},
                                                  QJsonObject{{"item_id", "181"}, {"quantity", 2}}}}});
    QCOMPARE(created.value("notified_sockets").toInt(), 1);
    QTRY_VERIFY(appliedLiveFetches() > fetches);
    QCOMPARE(panel()->lines().first(),
             QStringLiteral("Classic Beef Burger 4 \u2014 Medium \u00B7 Fries 2, Well Done \u00B7 Fries 2"));
    QCOMPARE(panel()->lines().mid(1), kGrillDishes.mid(1));

    // The cook serves the lamb chops (KOT-203's second grill line): they leave the
    // counts at once, before anything comes back from the back office.
    TicketBoard *board = liveBoard()->board();
    QTRY_VERIFY(!board->isBuilding());
    int card = BoardProbe::cardOf(board, QStringLiteral("KOT-203"));
    QVERIFY(card >= 0);
    const QString served =
        WireWords::itemWord(WireWords::finalStatus(WireWords::orderKind(BoardProbe::ticketAt(board, card)->orderType)));
    const int fetchesBefore = appliedLiveFetches();
    QVERIFY(BoardProbe::choose(board, card, 1, served));
    QStringList withoutLambChops = panel()->lines();
    withoutLambChops.removeAt(1);
    QTRY_COMPARE(panel()->lines(), withoutLambChops);
    QCOMPARE(appliedLiveFetches(), fetchesBefore);

    // Marking an item ready keeps it in the counts: it has not left the kitchen yet.
    QTRY_VERIFY(!board->isBuilding());
    const QStringList before = panel()->lines();
    card = BoardProbe::cardOf(board, QStringLiteral("KOT-203"));
    QVERIFY(BoardProbe::choose(board, card, 0, QStringLiteral("Ready")));
    QTRY_COMPARE(BoardProbe::ticketAt(board, card)->stage, TicketStage::Complete);
    QCOMPARE(panel()->lines(), before);
}

void TestAllDayCountsPanel::headerButtonAndSettingShowAndHideIt()
{
    QVERIFY(openHome());
    KitchenSettings *settings = &m_root->kitchen();
    auto *button = m_homeScreen->findChild<QToolButton *>(QStringLiteral("countsButton"));
    QVERIFY(button);
    QVERIFY(button->isChecked());
    QCOMPARE(button->accessibleName(), QStringLiteral("Hide the all-day counts"));
    QCOMPARE(button->toolTip(), button->accessibleName());

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!settings->allDayCountsShown());
    QVERIFY(!panel()->isVisible());
    QVERIFY(!button->isChecked());
    QCOMPARE(button->accessibleName(), QStringLiteral("Show the all-day counts"));
    QCOMPARE(QSettings(settings->filePath(), QSettings::IniFormat).value(KitchenSettings::allDayCountsKey).toString(),
             QStringLiteral("false"));

    // Hidden, the panel is left alone; shown again, it counts the list as it is now.
    QJsonObject created = m_demo->createOrder(
        {{"shop_id", kShop}, {"tickets", 1}, {"items", QJsonArray{QJsonObject{{"item_id", "125"}, {"quantity", 7}}}}});
    QCOMPARE(created.value("notified_sockets").toInt(), 1);
    QTRY_VERIFY(BoardProbe::cardOf(liveBoard()->board(), created.value("kot_ids")[0].toString()) >= 0);

    // The setting, changed elsewhere (the settings sheet, a key), shows it as well.
    settings->setAllDayCountsShown(true);
    QVERIFY(panel()->isVisible());
    QVERIFY(button->isChecked());
    QCOMPARE(button->accessibleName(), QStringLiteral("Hide the all-day counts"));
    QCOMPARE(panel()->lines().first(), QStringLiteral("Corn on the Cob 7"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!panel()->isVisible());
    // The next screen opens as the kitchen left it.
    QVERIFY(KitchenSettings(settings->filePath()).allDayCountsShown() == false);
}

void TestAllDayCountsPanel::textFollowsTheTextSizeSetting()
{
    // A kitchen that already reads its cards at 150 % opens the panel at that size.
    KitchenSettings *settings = &m_root->kitchen();
    settings->setTextSizePercent(150);
    QVERIFY(openHome(QSize(1024, 600)));
    auto *title = panel()->findChild<QLabel *>(QStringLiteral("allDayCountsTitle"));
    QVERIFY(title);
    const auto dishPixels = [this] { return QFontInfo(panel()->dishNameFont()).pixelSize(); };
    QCOMPARE(dishPixels(), 29);
    QCOMPARE(QFontInfo(title->font()).pixelSize(), 33);
    const int listedAt150 = panel()->list()->verticalScrollBar()->maximum();

    // Changed while it is shown, as the settings sheet changes it: the names, counts and
    // title grow at once, and the list needs more room for the same dishes.
    settings->setTextSizePercent(200);
    QCOMPARE(dishPixels(), 38);
    QCOMPARE(QFontInfo(title->font()).pixelSize(), 44);
    QVERIFY2(panel()->list()->verticalScrollBar()->maximum() > listedAt150,
             qPrintable(QString::number(panel()->list()->verticalScrollBar()->maximum())));
    QCOMPARE(panel()->lines(), kGrillDishes);

    settings->setTextSizePercent(100);
    QCOMPARE(dishPixels(), 19);
    QCOMPARE(QFontInfo(title->font()).pixelSize(), 22);
    QVERIFY(panel()->list()->verticalScrollBar()->maximum() < listedAt150);
}

void TestAllDayCountsPanel::boardColumnsLeaveRoomForIt_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("columnsWithout");
    QTest::addColumn<int>("columnsWith");

    // The board counts its columns for the width the panel leaves it (a fifth of the
    // window, 200 … 380 wide).
    QTest::newRow("1600: 4, then 3 for 1280") << 1600 << 4 << 3;
    QTest::newRow("1060: 3, then 2 for 848") << 1060 << 3 << 2;
    QTest::newRow("1920: 4, still 4 for 1540") << 1920 << 4 << 4;
    QTest::newRow("1024x600: 2, still 2 for 824") << 1024 << 2 << 2;
}

void TestAllDayCountsPanel::boardColumnsLeaveRoomForIt()
{
    QFETCH(int, windowWidth);
    QFETCH(int, columnsWithout);
    QFETCH(int, columnsWith);
    KitchenSettings *settings = &m_root->kitchen();
    settings->setAllDayCountsShown(false);
    QVERIFY(openHome(QSize(windowWidth, 600)));
    TicketBoard *board = liveBoard()->board();
    QCOMPARE(board->columnCount(), columnsWithout);

    settings->setAllDayCountsShown(true);
    QTRY_COMPARE(board->columnCount(), columnsWith);
    QCOMPARE(panel()->width(), AllDayCountsPanel::widthFor(windowWidth));
    // The panel sits at the board's right, the two sharing the window's width.
    QTRY_COMPARE(board->width() + panel()->width(), m_window->width());
    QCOMPARE(panel()->mapTo(m_window.get(), QPoint(0, 0)).x(), m_window->width() - panel()->width());

    settings->setAllDayCountsShown(false);
    QTRY_COMPARE(board->columnCount(), columnsWithout);
    QTRY_COMPARE(board->width(), m_window->width());
}

void TestAllDayCountsPanel::marksFollowTheKitchensHighlightWords()
{
    QVERIFY(openHome());
    const auto marked = [this] {
        QStringList dishes;
        for (const AllDayCounts::Dish &dish : panel()->dishes()) {
            if (dish.highlighted)
                dishes << dish.name;
        }
        return dishes;
    };
    const auto paintsTheMark = [this] {
        const QImage image = panel()->list()->viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == AppColors::warning)
                    return true;
            }
        }
        return false;
    };
    QCOMPARE(marked(), QStringList{"Double Stack Burger"});
    QVERIFY(paintsTheMark());

    // A changed list marks the dishes again at once, without waiting for a fetch.
    const int fetches = appliedLiveFetches();
    m_root->kitchen().setHighlightWords({QStringLiteral("medium")});
    QCOMPARE(marked(), (QStringList{"Classic Beef Burger", "Ribeye Steak"}));
    m_root->kitchen().setHighlightWords({});
    QCOMPARE(marked(), QStringList());
    QVERIFY(!paintsTheMark());
    QCOMPARE(panel()->lines().at(3), QStringLiteral("Double Stack Burger 1 \u2014 Well Done \u00B7 Side Salad 1"));
    QCOMPARE(appliedLiveFetches(), fetches);
}

QTEST_MAIN(TestAllDayCountsPanel)
#include "tst_all_day_counts_panel.moc"
