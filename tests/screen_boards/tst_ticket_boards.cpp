// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_fingerprint.h"
#include "board_probe.h"
#include "constants/app_colors.h"
#include "controller/home_controller.h"
#include "controller/live_feed.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/typeface.h"
#include "recording_http_server.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/pending_tab.h"
#include "screen/boards/served_page.h"
#include "screen/boards/status_selector.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_root.h"
#include "ticket_json.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

// The kitchen boards, fed through the real live feed and board controller by a
// scripted back office.
class TestTicketBoards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, while init() and cleanup() run around each test function and again
    // around each row of a _data() table. So every row starts with a new home, server and program
    // root, and nothing set in one row, such as a kitchen setting or a stored answer, is still
    // there in the next.
    void initTestCase();
    void init();
    void cleanup();

    void columnCountFollowsWindowWidth();
    void emptyListsAndFilteredLists();
    void titleTexts_data();
    void titleTexts();
    void cancelledPart_data();
    void cancelledPart();
    void detailLinesAndDividers_data();
    void detailLinesAndDividers();
    void readyItemCompletesLiveTicketOnly();
    void categoryLevels();
    void boardDifferences_data();
    void boardDifferences();
    void servedDuration_data();
    void servedDuration();
    void tapsOnReadOnlyBoardsChangeNothing();
    void liveTimerStrip_data();
    void liveTimerStrip();
    void absentStartCountsUpWithTheTick();
    void ageingFollowsTheKitchenSettings();
    void ageingMarksFollowTheTone_data();
    void ageingMarksFollowTheTone();
    void ageingMarksArePainted();
    void textSizeFollowsTheKitchenSettings_data();
    void textSizeFollowsTheKitchenSettings();
    void highlightWordsFollowTheKitchenSettings();
    void tickRepaintsStripsOnly();
    void refetchBuildsOnlyWhatChanged();
    void manyCardsAreBuiltInTurns();
    void widgetsDoNotGrowWithTheList();
    void paintedPartsLookLikeTheirWidgets_data();
    void paintedPartsLookLikeTheirWidgets();
    void cardsAreNamedForAssistiveTools();
    void sectionTabShowsTheNameAsReceived();
    void liveConnectionOnlyWhileShown();

private:
    // Only stores the reply that `target` will get from now on; nothing is fetched. A test that
    // changes an answer must then cause a request itself.
    void answerTickets(const QByteArray &target, const QJsonArray &tickets);
    // Returns once the feed has said that its list changed. The check inside can only leave this
    // helper, so after a failed wait the failure is recorded but the calling test runs on.
    void fetchLive(const QJsonArray &tickets);
    void fetchPending(const QJsonArray &tickets);
    // Shows the board of `statusId` (0 live, 1 pending, 3/4/5 finished) with these tickets.
    QWidget *boardFor(int statusId, const QJsonArray &tickets);
    // Points into m_root, so it is valid only between init() and cleanup().
    HomeController *controller() const { return &m_root->boards(); }
    LiveFeed &live() const { return m_root->live(); }
    KitchenSettings &kitchen() const { return m_root->kitchen(); }
    // The live board as the home screen makes it.
    std::unique_ptr<KotTab> liveTab() const
    {
        return std::make_unique<KotTab>(m_root->live(), m_root->actions(), m_root->kitchen());
    }
    // The live list's one-second tick, held so that only tick() moves it: a real
    // second would advance counts at whatever moment the test happens to reach.
    void holdTick() const;
    // One tick of the live list, handled before it returns.
    void tick() const;
    TicketBoard *grid() const { return m_board->findChild<TicketBoard *>(); }

    // Declared in the order init() makes them. cleanup() lets them go in the reverse order, users
    // before what they use.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    // The body to answer with, keyed by the whole request target: path and query, byte for byte. A
    // target that is not in here is answered with an empty JSON object.
    QHash<QByteArray, QByteArray> m_answers;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<QWidget> m_board;
};

namespace {

// Marks a field that the ticket leaves out.
const QJsonValue kAbsentField(QStringLiteral("<absent>"));
// The "?&" belongs to the key. Answers are looked up by the exact bytes of the request, so tidying
// this string would make the live fetch miss its tickets and get "{}" instead.
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";

// The target of one status list: statusTarget(3) ends in "shop_id=42&status_id=3". boardFor() uses
// it for every finished or pending board except 5, which has its own address in kCancelled.
QByteArray statusTarget(int statusId)
{
    return "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=" + QByteArray::number(statusId);
}

// `json` with `fields` set over it; a field set to kAbsentField is left out.
template <typename Json>
QJsonObject overridden(Json json, const QJsonObject &fields)
{
    // Leaving a field out and sending it as null are different cases: kAbsentField unsets the key,
    // while a default QJsonValue() is set like any other value and reaches the board as null.
    // Defaults that `fields` does not name stay as they are.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.value() == kAbsentField)
            json.unset(it.key());
        else
            json.set(it.key(), it.value());
    }
    return json;
}

// The default category 3 is one of the "3,12" that the filtering tests store for the terminal, so
// a plain item is shown there unless its category is overridden.
QJsonObject item(const QJsonObject &fields = {})
{
    return overridden(TicketJson::Item("1").name("Paneer Tikka").quantity("2").status("Pending").categoryId("3"),
                      fields);
}

QJsonObject section(const QJsonArray &items, const QString &name = QStringLiteral("Tandoor"),
                    const QString &categoryIds = QStringLiteral("3"))
{
    return TicketJson::Section(name).id("1").categoryIds(categoryIds).items(items);
}

// A ticket with one section of one item unless `fields` says otherwise.
QJsonObject ticket(int number, const QJsonObject &fields = {})
{
    // Ticket 1 carries the id "KOT-1" and shows the order number #101, which the expected texts
    // rely on. A "sectionData" in `fields` replaces the default section as a whole, so a test that
    // passes it must build the sections it wants with section() and item().
    return overridden(TicketJson::numbered(number).orderType("take away").userName("Asha").section(section({item()})),
                      fields);
}

QString timeText(const QDateTime &time)
{
    // Writes wall-clock time with no zone and no fraction of a second. A start of 12:15:03.400
    // goes out as "12:15:03", so counts worked out from it can be up to a second more than the
    // original time would give.
    return time.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

TicketBoard *gridOf(QWidget *board)
{
    return board->findChild<TicketBoard *>();
}

// The card of ticket "KOT-<number>", or -1.
int cardOf(QWidget *board, int number)
{
    // Tests that show several tickets must look cards up this way, because the live grid puts the
    // highest ticket number first: tickets 1, 2 and 3 passed in that order are not cards 0, 1 and
    // 2.
    return BoardProbe::cardOf(gridOf(board), QStringLiteral("KOT-%1").arg(number));
}

QString textOf(QWidget *board, int card, CardPart part)
{
    return BoardProbe::textOf(gridOf(board), card, part);
}

// A section block's parts in order: its tab, item rows, dividers and detail lines
// with their text.
QStringList blockSequence(QWidget *board, int card, int section)
{
    // An item row is recorded by its quantity alone, and runs such as the item's name or its
    // status box are passed over, so the result shows structure rather than full content. Runs
    // come in layout order, which is what makes the place of a divider testable.
    QStringList sequence;
    for (const CardRun &run : BoardProbe::geometry(gridOf(board), card)->runs) {
        if (run.section != section)
            continue;
        switch (run.part) {
        case CardPart::SectionTab: sequence << QStringLiteral("sectionTab"); break;
        case CardPart::ItemQuantity: sequence << QStringLiteral("itemRow"); break;
        case CardPart::ItemDivider: sequence << QStringLiteral("itemDivider"); break;
        case CardPart::DetailText: sequence << QStringLiteral("detail:") + run.text; break;
        default: break;
        }
    }
    return sequence;
}

// The run as painted on the board's screen.
QImage painted(QWidget *board, int card, const CardRun &run)
{
    // The card is scrolled into view before its rectangle is asked for: grab() takes viewport
    // coordinates, and a card outside the viewport would not be in the picture. The picture is in
    // device pixels, so on a scaled screen it is larger than the run's rectangle.
    BoardView *view = gridOf(board)->view();
    view->ensureCardVisible(card);
    return view->viewport()->grab(view->runRect(card, run)).toImage();
}

// Whether the image holds a pixel of exactly this colour.
bool hasPixelOf(const QImage &image, const QColor &color)
{
    // The match is exact, so the blended pixels at the edges of smoothed text do not count.
    // Looking for a text colour therefore needs at least one pixel that the glyphs cover fully.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

// A failure here keeps Qt Test from running any of the test functions. Card heights, wrapping and
// pixel comparisons all depend on the font, so results without it would say little about the
// boards.
void TestTicketBoards::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

// Builds everything a board needs, from the outside in: the home and the server come first,
// because the root is made with the server's address. No board is made here; that is left to
// boardFor() or liveTab().
void TestTicketBoards::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    // The answer is looked up when a request arrives, not when the script is set, so a test can
    // change m_answers between two fetches. The script reaches the table through `this`.
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        answer.body = m_answers.value(request.target, "{}");
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    // Nothing listens there: the live board's connection just keeps retrying.
    addresses.live = QStringLiteral("http://127.0.0.1:9");
    m_root = makeTestRoot(addresses);
    // Qt Test forgets these patterns when a test function ends, so the rule is set here for each
    // one and not once in initTestCase(). From here on, a warning that begins this way fails the
    // running test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^getSocketData error: ")));
}

// The board goes first because it was built on references to the root's feed, controller and
// settings. The root goes before the server it sends its requests to, and the home, which was made
// first, goes last. Qt Test runs this after a failed test as well.
void TestTicketBoards::cleanup()
{
    m_board.reset();
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

void TestTicketBoards::answerTickets(const QByteArray &target, const QJsonArray &tickets)
{
    m_answers.insert(target, TicketJson::answer(tickets));
}

void TestTicketBoards::fetchLive(const QJsonArray &tickets)
{
    answerTickets(kLive, tickets);
    // The spy is attached before the refresh, so the signal can't slip by unseen. The answer has
    // to be in place before that too, or the request would be met with whatever the target
    // returned last time.
    QSignalSpy changed(&live(), &LiveFeed::listChanged);
    live().refresh();
    QVERIFY(changed.wait());
    // The fetch started the tick; the test moves it by hand.
    holdTick();
}

void TestTicketBoards::holdTick() const
{
    // The feed's tick runs on no clock that could be handed in; its timer is stopped
    // instead. A fetch starts it again, so every fetch holds it again.
    if (const QTimer *timer = live().tickTimer())
        const_cast<QTimer *>(timer)->stop();
}

// The timer's timeout is a private signal that outside code can't emit, so it is invoked by name.
// The direct connection makes it fire inside this call, which lets callers compare counts on the
// next line. The timer is held first in case something started it since the last fetch.
void TestTicketBoards::tick() const
{
    QVERIFY(live().tickTimer());
    holdTick();
    QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer *>(live().tickTimer()), "timeout", Qt::DirectConnection));
}

void TestTicketBoards::fetchPending(const QJsonArray &tickets)
{
    answerTickets(statusTarget(1), tickets);
    QSignalSpy changed(controller(), &HomeController::pendingKotListChanged);
    controller()->getTabBarLength(QStringLiteral("1"));
    QVERIFY(changed.wait());
}

// Makes the board, waits until it has its tickets and shows it at 800 by 900, which is two columns
// wide at the normal text size. m_board owns the result, and the next call deletes it: a test that
// asks for a second board must not touch the first one, its grid or its view afterwards.
QWidget *TestTicketBoards::boardFor(int statusId, const QJsonArray &tickets)
{
    switch (statusId) {
    case 0:
        // The live tab logs this line as it is built, and Qt Test fails a test whose expected
        // message never comes. The list is fetched before the tab is made, so the tab finds its
        // tickets already there.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
        fetchLive(tickets);
        m_board = liveTab();
        break;
    default: {
        // Status 5, the cancelled tickets, has its own address; 1, 3 and 4 share the one with a
        // status id. The answer and the spy both come before the board is made, because the board
        // starts fetching by itself as soon as it exists.
        answerTickets(statusId == 5 ? kCancelled : statusTarget(statusId), tickets);
        QSignalSpy settled(controller(), &HomeController::operationSettled);
        // The board's own start-up fetch fills its list: wait for both of its requests.
        if (statusId == 1)
            m_board = std::make_unique<PendingTab>(m_root->boards(), m_root->kitchen());
        else
            m_board = std::make_unique<ServedPage>(statusId, m_root->boards(), m_root->kitchen());
        // Looks through everything recorded so far, so the two fetches may settle in either order
        // and extra signals do no harm.
        const auto settledOnce = [&settled](HomeController::Operation operation) {
            return std::any_of(settled.cbegin(), settled.cend(), [operation](const QList<QVariant> &signal) {
                return signal.at(0).value<HomeController::Operation>() == operation;
            });
        };
        // The check macros contain a bare return, which does not compile in a function that
        // returns a pointer, so they are wrapped in a lambda that is called on the spot. A failure
        // is recorded but leaves only the lambda: boardFor() still goes on and returns a board.
        // The same holds for the wait on the window below.
        [&] {
            QTRY_VERIFY(settledOnce(HomeController::Operation::BoardFetch)
                        && settledOnce(HomeController::Operation::CountFetch));
        }();
        break;
    }
    }
    m_board->resize(800, 900);
    m_board->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_board.get())); }();
    return m_board.get();
}

void TestTicketBoards::columnCountFollowsWindowWidth()
{
    QWidget *board = boardFor(0, {ticket(1)});
    board->show();
    auto *grid = board->findChild<TicketBoard *>();
    QCOMPARE(grid->columnCount(), 2);
    // The rows are steps in a sequence, each starting from the width before it, so they can't be
    // reordered. At 900 the grid has two columns when it comes from 700 but keeps four when it
    // comes from 1500. The pair 1440 and 1441 pins the exact width at which the fourth column
    // appears.
    const QList<QPair<int, int>> steps{{613, 1},  {700, 2},  {900, 2},  {1200, 3},
                                       {1440, 3}, {1441, 4}, {1500, 4}, {900, 4}};
    for (const auto &[width, columns] : steps) {
        board->resize(width, 600);
        QVERIFY2(grid->columnCount() == columns,
                 qPrintable(QStringLiteral("width %1: %2 columns").arg(width).arg(grid->columnCount())));
    }
}

// Tells two kinds of emptiness apart: the "no data" picture and a grid that merely holds no cards.
// The live board gives the picture for an empty list but an empty grid when the filter removes
// everything; the finished board gives an empty grid for an empty list and the picture for null
// data.
void TestTicketBoards::emptyListsAndFilteredLists()
{
    // The live board shows the picture for an empty list.
    QWidget *live = boardFor(0, {});
    QVERIFY(gridOf(live)->showsNoData());

    // A list the terminal's categories filter out entirely is an empty grid. The
    // feed filtered with no terminal chosen; the board reads the new choice.
    fetchLive({ticket(1, {{"category_ids", "1,2"}})});
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : 3,12");
    const std::unique_ptr<KotTab> filtered = liveTab();
    QVERIFY(!filtered->board()->showsNoData());
    QCOMPARE(BoardProbe::cardCount(filtered->board()), 0);

    // The finished boards: an empty "order_list" is an empty grid, a null "data" the picture.
    QWidget *served = boardFor(3, {});
    QVERIFY(!gridOf(served)->showsNoData());
    // The answer is swapped only after the board's own start-up fetch is done, so the same page is
    // seen going from the empty grid to the picture through one more getData().
    m_answers.insert(statusTarget(3), R"({"success":true,"data":null})");
    QSignalSpy changed(controller(), &HomeController::currentKotModelChanged);
    controller()->getData(QStringLiteral("3"));
    QVERIFY(changed.wait());
    QVERIFY(gridOf(served)->showsNoData());
}

void TestTicketBoards::titleTexts_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QStringList>("texts"); // order number, order type line, KOT, user

    // The table number replaces the order type for dine-in tickets only: the next row sends table
    // 7 as well, and its line still reads "Home Delivery".
    QTest::newRow("dine in") << QJsonObject{{"order_type", "Dine In"}, {"table_no", "7"}}
                             << QStringList{"#101", "Table: 7", "KOT - KOT-1", "Asha"};
    QTest::newRow("other type as received") << QJsonObject{{"order_type", "Home Delivery"}, {"table_no", "7"}}
                                            << QStringList{"#101", "Home Delivery", "KOT - KOT-1", "Asha"};
    // The order type and order id are left out of the ticket while the user name is sent as null;
    // both ways of having no value end as two dashes, and the order number keeps its "#" in front
    // of them.
    QTest::newRow("absent values") << QJsonObject{{"order_type", kAbsentField},
                                                  {"order_id", kAbsentField},
                                                  {"pos_user_name", QJsonValue()}}
                                   << QStringList{"#--", "--", "KOT - KOT-1", "--"};
}

void TestTicketBoards::titleTexts()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QStringList, texts);
    QWidget *board = boardFor(3, {ticket(1, fields)});
    QCOMPARE(BoardProbe::cardCount(gridOf(board)), 1);
    QCOMPARE((QStringList{textOf(board, 0, CardPart::OrderNumber), textOf(board, 0, CardPart::OrderTypeText),
                          textOf(board, 0, CardPart::KotNumber), textOf(board, 0, CardPart::PosUserName)}),
             texts);
}

void TestTicketBoards::cancelledPart_data()
{
    QTest::addColumn<QJsonValue>("quantity");
    QTest::addColumn<QJsonValue>("cancelQuantity");
    QTest::addColumn<bool>("shown");

    // Two of five cancelled leaves three, which is the " 3" and "  2 Cancelled" checked in the
    // test below.
    QTest::newRow("5 with 2 cancelled") << QJsonValue("5") << QJsonValue("2") << true;
    QTest::newRow("none cancelled") << QJsonValue("5") << QJsonValue("0") << false;
    QTest::newRow("cancelled absent") << QJsonValue("5") << QJsonValue(kAbsentField) << false;
    QTest::newRow("cancelled not a number") << QJsonValue("5") << QJsonValue("two") << false;
    // 1.5 is a number but not a whole one, and that is enough to drop the cancelled part although
    // the cancelled quantity is a good 1. The quantity itself still appears as received.
    QTest::newRow("quantity not a number") << QJsonValue("1.5") << QJsonValue("1") << false;
}

void TestTicketBoards::cancelledPart()
{
    QFETCH(QJsonValue, quantity);
    QFETCH(QJsonValue, cancelQuantity);
    QFETCH(bool, shown);
    const QJsonObject ticketJson = ticket(
        1,
        {{"sectionData", QJsonArray{section({item({{"quantity", quantity}, {"cancel_quantity", cancelQuantity}})})}}});
    // The live and pending boards show the cancelled part alike.
    for (int statusId : {0, 1}) {
        // Each round replaces the board of the round before. An unusable quantity must leave no
        // trace of the cancelled part: neither the mark on the quantity nor the row with the
        // remaining and cancelled amounts.
        QWidget *board = boardFor(statusId, {ticketJson});
        QCOMPARE(textOf(board, 0, CardPart::ItemQuantity), quantity.toString());
        QCOMPARE(BoardProbe::runs(gridOf(board), 0, {CardPart::CancelMark}).size(), shown ? 1 : 0);
        const QList<CardRun> cancelRow =
            BoardProbe::runs(gridOf(board), 0, {CardPart::CancelRemaining, CardPart::CancelledQuantity});
        QCOMPARE(cancelRow.size(), shown ? 2 : 0);
        if (shown) {
            // The leading spaces are part of the run's text and serve as the gap between the
            // pieces, so they have to match too.
            QCOMPARE(cancelRow.at(0).text, QStringLiteral(" 3"));
            QCOMPARE(cancelRow.at(1).text, QStringLiteral("  2 Cancelled"));
            QVERIFY(hasPixelOf(painted(board, 0, cancelRow.at(1)), AppColors::red));
        }
    }
}

void TestTicketBoards::detailLinesAndDividers_data()
{
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QJsonArray>("items");
    QTest::addColumn<QStringList>("sequence");

    // Customisations are separated by "***", so this item has one choice line and two
    // customisation lines. The choice "Spice:Hot" is shown with a space after its colon.
    const QJsonObject choiceAndTwo =
        item({{"choice_details", "Spice:Hot"}, {"customization_details", "no onion***extra lime"}});
    const QJsonObject choiceOnly = item({{"choice_details", "Spice:Hot"}});
    QTest::newRow("live: one divider after the group")
        << 0 << QJsonArray{choiceAndTwo} << QStringList{"sectionTab",      "itemRow",           "detail:Spice: Hot",
                                                        "detail:no onion", "detail:extra lime", "itemDivider"};
    QTest::newRow("pending: a divider under each customisation")
        << 1 << QJsonArray{choiceAndTwo}
        << QStringList{"sectionTab",  "itemRow",           "detail:Spice: Hot", "detail:no onion",
                       "itemDivider", "detail:extra lime", "itemDivider"};
    QTest::newRow("pending: choices alone, no divider")
        << 1 << QJsonArray{choiceOnly} << QStringList{"sectionTab", "itemRow", "detail:Spice: Hot"};
    // With a second item following, the first item's row gets a divider directly under it and
    // another one after its details. The last item has no details and so no divider after it.
    QTest::newRow("live: two items, the first with a choice")
        << 0 << QJsonArray{choiceOnly, item()}
        << QStringList{"sectionTab", "itemRow", "itemDivider", "detail:Spice: Hot", "itemDivider", "itemRow"};
    // Of the three choices only "Size:Large" has exactly one colon: "plain" has none and "a:b:c"
    // has two, so both are dropped. In the customisations the spaces around each entry go, and the
    // comma at the end does not produce a line of its own.
    QTest::newRow("only pieces with one colon; blank entries dropped, others trimmed")
        << 0
        << QJsonArray{item(
               {{"choice_details", "Size:Large,plain,a:b:c"}, {"customization_details", " less salt *** no ice, "}})}
        << QStringList{"sectionTab",       "itemRow",       "detail:Size: Large",
                       "detail:less salt", "detail:no ice", "itemDivider"};
    QTest::newRow("details of a hidden item are left out, its divider stays")
        << 0 << QJsonArray{item({{"category_id", "40"}, {"choice_details", "Spice:Hot"}}), item()}
        << QStringList{"sectionTab", "itemDivider", "itemRow"};
}

void TestTicketBoards::detailLinesAndDividers()
{
    QFETCH(int, statusId);
    QFETCH(QJsonArray, items);
    QFETCH(QStringList, sequence);
    // Stored before the board is made, because the board reads the terminal's categories as it is
    // built. Category 3, the default of item(), passes this filter and category 40 does not, which
    // is what hides the first item in the last row.
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    QWidget *board = boardFor(statusId, {ticket(1, {{"sectionData", QJsonArray{section(items)}}})});
    QCOMPARE(blockSequence(board, 0, 0), sequence);
}

// One ready item among two is enough to move a live ticket to the Complete stage, and its button
// text follows. The same ticket on the pending board stays Pending, so the stage depends on the
// board that shows it and not on the items alone.
void TestTicketBoards::readyItemCompletesLiveTicketOnly()
{
    const QJsonObject ready =
        ticket(1, {{"sectionData", QJsonArray{section({item(), item({{"item_status", "Ready"}})})}}});
    QWidget *live = boardFor(0, {ready});
    QCOMPARE(BoardProbe::buttonText(gridOf(live), 0), QStringLiteral("Complete"));
    QCOMPARE(BoardProbe::ticketAt(gridOf(live), 0)->stage, TicketStage::Complete);

    QWidget *pending = boardFor(1, {ready});
    QCOMPARE(BoardProbe::buttonText(gridOf(pending), 0), QStringLiteral("Pending"));
    QCOMPARE(BoardProbe::ticketAt(gridOf(pending), 0)->stage, TicketStage::Pending);
}

// The terminal's "3,12" is checked separately for ticket, section and item. Ticket 1 passes
// through its 12, ticket 2 has only 1 and 2, and ticket 3 has no categories at all, so both of
// those are dropped. The second section shows that the levels are independent: category 7 costs it
// the tab, yet its item of category 3 keeps its row.
void TestTicketBoards::categoryLevels()
{
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    const QJsonArray sections{section({item({{"itemName", "Naan"}, {"category_id", "1"}}),
                                       item({{"itemName", "Kulfi"}, {"category_id", "12"}})},
                                      QStringLiteral("Bakery"), QStringLiteral("12,40")),
                              section({item()}, QStringLiteral("Bar"), QStringLiteral("7"))};
    QWidget *board = boardFor(3, {ticket(1, {{"category_ids", "12,40"}, {"sectionData", sections}}),
                                  ticket(2, {{"category_ids", "1,2"}}), ticket(3, {{"category_ids", kAbsentField}})});
    QCOMPARE(BoardProbe::kotIds(gridOf(board)), QStringList{"KOT-1"});
    // Ticket matched; section 12,40 keeps its tab, section 7 loses it; item 1 hidden, 12 shown.
    QCOMPARE(blockSequence(board, 0, 0), (QStringList{"sectionTab", "itemDivider", "itemRow"}));
    // The two spaces at the end belong to the laid out name and are part of what is compared.
    QCOMPARE(textOf(board, 0, CardPart::ItemName), QStringLiteral("Kulfi  "));
    QCOMPARE(blockSequence(board, 0, 1), (QStringList{"itemRow"}));
}

void TestTicketBoards::boardDifferences_data()
{
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QColor>("titleFill");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QColor>("boxFill");
    QTest::addColumn<QColor>("boxTextColor");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QColor>("buttonFill");
    QTest::addColumn<QColor>("buttonTextColor");
    QTest::addColumn<bool>("hasStrip");
    QTest::addColumn<bool>("cancelledPart");

    using C = AppColors;
    // Darker than the red on the grey box: the plain red is too faint there.
    const QColor cancelledWord = ThemePalette::light().cancelledBox.ink;
    // Pending is the only one of these boards that shows the cancelled part of a quantity; the
    // test sends the same five with two cancelled to each of them.
    QTest::newRow("pending") << 1 << "dine in" << C::red << "Pending" << C::red << C::white << "Pending"
                             << C::cancelDpColor << C::black << true << true;
    // On the finished board the box names how the order left the kitchen, so it changes with the
    // order type: picked up, delivered or served. The button reads "Finish" for all three.
    QTest::newRow("served, take away") << 3 << "take away" << C::servedKotTabColor << "Picked Up" << C::primaryColor
                                       << C::white << "Finish" << C::primaryColor << C::white << true << false;
    QTest::newRow("served, home delivery")
        << 3 << "home delivery" << C::servedKotTabColor << "Delivered" << C::primaryColor << C::white << "Finish"
        << C::primaryColor << C::white << true << false;
    QTest::newRow("served, dine in") << 3 << "Dine In" << C::servedKotTabColor << "Served" << C::primaryColor
                                     << C::white << "Finish" << C::primaryColor << C::white << true << false;
    QTest::newRow("cancelled tickets") << 5 << "take away" << C::cancelKotTabColor << "Cancelled" << C::cancelDpColor
                                       << cancelledWord << "Cancelled" << C::cancelKotTabColor << C::white << true
                                       << false;
    // The two cancelled boards share the title colour and the box but not the rest: this one has
    // no timer strip and a grey button with black text, while the cancelled tickets above keep the
    // strip and have a button in the title's colour.
    QTest::newRow("cancelled items") << 4 << "take away" << C::cancelKotTabColor << "Cancelled" << C::cancelDpColor
                                     << cancelledWord << "Cancelled" << C::cancelDpColor << C::black << false << false;
}

void TestTicketBoards::boardDifferences()
{
    QFETCH(int, statusId);
    QFETCH(QString, orderType);
    QFETCH(QColor, titleFill);
    QFETCH(QString, boxText);
    QFETCH(QColor, boxFill);
    QFETCH(QColor, boxTextColor);
    QFETCH(QString, buttonText);
    QFETCH(QColor, buttonFill);
    QFETCH(QColor, buttonTextColor);
    QFETCH(bool, hasStrip);
    QFETCH(bool, cancelledPart);
    // Items of every status get the same box on these boards.
    const QJsonArray items{item({{"item_status", "Ready"}, {"quantity", "5"}, {"cancel_quantity", "2"}}),
                           item({{"item_status", "Cancelled"}}), item({{"item_status", QJsonValue()}})};
    QWidget *board =
        boardFor(statusId, {ticket(1, {{"order_type", orderType}, {"sectionData", QJsonArray{section(items)}}})});
    TicketBoard *cards = gridOf(board);

    QVERIFY(BoardProbe::runs(cards, 0, {CardPart::StatusSelector}).isEmpty());
    // The items are ready, cancelled and without a status, and each must get its own box with the
    // board's fixed text. None of them may have a selector, since these boards are for reading
    // only.
    const QList<CardRun> boxes = BoardProbe::runs(cards, 0, {CardPart::StatusBox});
    QCOMPARE(boxes.size(), 3);
    for (const CardRun &box : boxes) {
        QCOMPARE(box.text, boxText);
        QCOMPARE(QColor::fromRgba(box.color), boxFill);
        QCOMPARE(QColor::fromRgba(box.textColor), boxTextColor);
        QVERIFY(box.bold);
    }
    const CardRun button = BoardProbe::runs(cards, 0, {CardPart::TicketButton}).first();
    QCOMPARE(button.text, buttonText);
    QCOMPARE(QColor::fromRgba(button.color), buttonFill);
    QCOMPARE(QColor::fromRgba(button.textColor), buttonTextColor);
    QVERIFY(!cards->look().interactive);
    // A board without a strip still lays out a TimerStrip run, only with no height. That is why
    // the first run can be taken here without checking for one, and why the height is what gets
    // compared.
    QCOMPARE(BoardProbe::runs(cards, 0, {CardPart::TimerStrip}).first().rect.height() > 0, hasStrip);
    QCOMPARE(!BoardProbe::runs(cards, 0, {CardPart::CancelMark}).isEmpty(), cancelledPart);
    QCOMPARE(!BoardProbe::runs(cards, 0, {CardPart::CancelRemaining}).isEmpty(), cancelledPart);

    // The fills, seen as painted.
    const QImage title = painted(board, 0, BoardProbe::runs(cards, 0, {CardPart::TitleStrip}).first());
    // The fills are sampled close to an edge, where no text lies over them, so the colour can be
    // compared exactly. The box's text colour is searched for in the whole picture instead.
    QCOMPARE(title.pixelColor(title.width() / 2, 3), titleFill);
    const QImage firstBox = painted(board, 0, boxes.first());
    QCOMPARE(firstBox.pixelColor(1, 1), boxFill);
    QVERIFY(hasPixelOf(firstBox, boxTextColor));
    const QImage buttonImage = painted(board, 0, button);
    QCOMPARE(buttonImage.pixelColor(buttonImage.width() / 2, 4), buttonFill);
}

void TestTicketBoards::servedDuration_data()
{
    QTest::addColumn<QJsonValue>("endTime");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    const QDateTime start(QDate(2026, 3, 2), QTime(12, 0, 0));
    // Twenty minutes give 20:02 because the count starts at 2 and not at 0. That is past fifteen
    // minutes, hence the red. Without an end time, or with one before the start, the strip reads
    // 00:00, so the extra two seconds do not show there.
    QTest::newRow("twenty minutes") << QJsonValue(timeText(start.addSecs(20 * 60))) << "20:02" << AppColors::red;
    QTest::newRow("no end time") << QJsonValue(kAbsentField) << "00:00" << AppColors::primaryColor;
    QTest::newRow("end before start") << QJsonValue(timeText(start.addSecs(-600))) << "00:00"
                                      << AppColors::primaryColor;
}

void TestTicketBoards::servedDuration()
{
    QFETCH(QJsonValue, endTime);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QDateTime start(QDate(2026, 3, 2), QTime(12, 0, 0));
    QWidget *board = boardFor(3, {ticket(1, {{"kot_start_time", timeText(start)}, {"kot_end_time", endTime}})});
    // The duration does not depend on when it is read.
    const qint64 counted = BoardProbe::ticketAt(gridOf(board), 0)->elapsedSeconds;
    // Read for a moment in 2030, years after the ticket ended, to show that a finished ticket's
    // strip uses only its own start and end. Nothing in this test depends on the real clock.
    const BoardModel::Strip strip =
        gridOf(board)->view()->model().stripAt(0, QDateTime(QDate(2030, 1, 1), QTime(0, 0)).toUTC());
    QCOMPARE(strip.text, text);
    // Working the strip out leaves the record's own count alone.
    QCOMPARE(BoardProbe::ticketAt(gridOf(board), 0)->elapsedSeconds, counted);
    QCOMPARE(strip.color, color);
}

void TestTicketBoards::tapsOnReadOnlyBoardsChangeNothing()
{
    for (int statusId : {1, 3, 5, 4}) {
        QWidget *board = boardFor(statusId, {ticket(1)});
        TicketBoard *cards = gridOf(board);
        // The fingerprint and the number of requests are noted before the taps, to be compared
        // after them. Together they show that a tap changes neither the ticket in memory nor
        // anything at the back office.
        const quint64 before = CardFingerprint::of(*BoardProbe::ticketAt(cards, 0));
        const qsizetype requests = m_backOffice->requests().size();
        QSignalSpy taps(cards, &TicketBoard::ticketButtonTapped);
        QSignalSpy choices(cards, &TicketBoard::itemStatusChosen);
        BoardProbe::tap(cards, 0);
        BoardProbe::click(cards, 0, BoardProbe::runs(cards, 0, {CardPart::StatusBox}).first());
        // Gives anything the two clicks may have queued a chance to run, so that a late signal or
        // request would still be caught by the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(taps.size() + choices.size(), 0);
        QVERIFY(!cards->view()->liveEditor());
        QCOMPARE(CardFingerprint::of(*BoardProbe::ticketAt(cards, 0)), before);
        QCOMPARE(m_backOffice->requests().size(), requests);
    }
}

void TestTicketBoards::liveTimerStrip_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    // The count is the age in seconds plus 2: 897 gives 899, shown as 14:59, and 898 gives 900,
    // which is 15:00 and already red. So the limit itself counts as late. A start in the future is
    // held at 00:00 and never shown as negative.
    QTest::newRow("14:57 ago") << 897 << "14:59" << AppColors::primaryColor;
    QTest::newRow("14:58 ago") << 898 << "15:00" << AppColors::red;
    QTest::newRow("just now") << 0 << "00:02" << AppColors::primaryColor;
    QTest::newRow("2:03:04 ago") << 7384 << "2:03:06" << AppColors::red;
    QTest::newRow("in the future") << -60 << "00:00" << AppColors::primaryColor;
}

void TestTicketBoards::liveTimerStrip()
{
    QFETCH(int, secondsAgo);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    // The 400 milliseconds are there on purpose: the start is sent without its fraction, so the
    // true age is 897.4 seconds where the row says 897, and the fraction must not push the count
    // up. The start goes out as local time and the strip is asked for in UTC, both for the same
    // moment.
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 30, 0, 400));
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", timeText(now.addSecs(-secondsAgo))}})});
    const qint64 counted = BoardProbe::ticketAt(gridOf(board), 0)->elapsedSeconds;
    const BoardModel::Strip strip = gridOf(board)->view()->model().stripAt(0, now.toUTC());
    QCOMPARE(strip.text, text);
    // The tone follows the count worked out for now; the record's own count stays.
    QCOMPARE(strip.color, color);
    QCOMPARE(BoardProbe::ticketAt(gridOf(board), 0)->elapsedSeconds, counted);
}

// Catches what the board paints, by rectangle.
class PaintRecorder : public QObject
{
public:
    // Only listens: the filter passes each event on, so the target still paints as usual.
    explicit PaintRecorder(QWidget *target) { target->installEventFilter(this); }
    // Grows for as long as the recorder lives and is never cleared. A test must therefore let
    // pending paints finish before it makes a recorder, or they are counted as well. The region is
    // in the target's own coordinates, the same ones runRect() gives for a viewport.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is checked first because the cast below is valid for paint events only.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The detail lines of a card that stand out: those with the warning mark before them.
QStringList highlightedLines(QWidget *board, int card)
{
    QStringList lines;
    const QList<CardRun> runs = BoardProbe::runs(gridOf(board), card, {CardPart::HighlightMark, CardPart::DetailText});
    // Starts at 1 because each line is judged by the run directly before it. Only marks and detail
    // lines are in the list, so a line with no mark follows another line's text and is passed
    // over.
    for (qsizetype index = 1; index < runs.size(); ++index) {
        if (runs.at(index).part == CardPart::DetailText && runs.at(index - 1).part == CardPart::HighlightMark)
            lines << runs.at(index).text;
    }
    return lines;
}

// Highlighting goes by whole words and ignores case. The words to begin with pick out "Milk: Soy"
// and "Nut allergy" but not "no nuts", while "nuts" alone picks only "no nuts", and "large" finds
// "Size: Large". Each change reaches the board that is already open, with no new fetch.
void TestTicketBoards::highlightWordsFollowTheKitchenSettings()
{
    const QJsonObject notes =
        item({{"choice_details", "Milk:Soy,Size:Large"}, {"customization_details", "Nut allergy***no nuts"}});
    const QJsonArray tickets{ticket(1, {{"sectionData", QJsonArray{section({notes})}}})};
    QWidget *board = boardFor(0, tickets);
    BoardView *view = gridOf(board)->view();
    QTRY_VERIFY(!view->isBuilding());
    // The kitchen's list to begin with: "nuts" is not "nut".
    QCOMPARE(highlightedLines(board, 0), (QStringList{"Milk: Soy", "Nut allergy"}));

    // Painted bold in the warning colour, behind the warning mark.
    const CardRun mark = BoardProbe::runs(gridOf(board), 0, {CardPart::HighlightMark}).first();
    QVERIFY(hasPixelOf(painted(board, 0, mark), AppColors::warning));
    // The lines come in layout order, choices before customisations: 0 is the highlighted "Milk:
    // Soy" and 1 the plain "Size: Large". The plain one serves as the counterexample, showing that
    // the warning colour stays off lines without a mark.
    const QList<CardRun> texts = BoardProbe::runs(gridOf(board), 0, {CardPart::DetailText});
    QCOMPARE(texts.at(1).text, QStringLiteral("Size: Large"));
    QVERIFY(hasPixelOf(painted(board, 0, texts.at(0)), AppColors::warningText));
    QVERIFY(!hasPixelOf(painted(board, 0, texts.at(1)), AppColors::warningText));

    // A changed list lays the card out again and repaints it at once.
    QCoreApplication::processEvents();
    // Made only after the events above have been handled, so that what it records comes from the
    // change of words and not from the board's first painting.
    PaintRecorder recorder(view->viewport());
    kitchen().setHighlightWords({QStringLiteral("nuts")});
    QCOMPARE(highlightedLines(board, 0), QStringList{"no nuts"});
    const CardRun relaid = BoardProbe::runs(gridOf(board), 0, {CardPart::DetailText}).first();
    QTRY_VERIFY(recorder.painted.contains(view->runRect(0, relaid)));
    kitchen().setHighlightWords({});
    QCOMPARE(highlightedLines(board, 0), QStringList());

    // The other boards follow the same list; the ticket itself is never changed.
    kitchen().setHighlightWords({QStringLiteral("large")});
    // This deletes the live board, so `board` and `view` must not be used below this point.
    QWidget *pending = boardFor(1, tickets);
    QCOMPARE(highlightedLines(pending, 0), QStringList{"Size: Large"});
    kitchen().setHighlightWords({QStringLiteral("milk")});
    QCOMPARE(highlightedLines(pending, 0), QStringList{"Milk: Soy"});
    const ItemList *shown = BoardProbe::ticketAt(gridOf(pending), 0)->itemAt(0, 0);
    QCOMPARE(shown->choiceDetails, QStringLiteral("Milk:Soy,Size:Large"));
    QCOMPARE(shown->customizationDetails, QStringLiteral("Nut allergy***no nuts"));
}

void TestTicketBoards::ageingFollowsTheKitchenSettings()
{
    // A start still to come keeps the painted strip at 00:00, so no tick repaints it;
    // the colour is read for a moment ten minutes on (the count starts at 2).
    const QDateTime start(QDate(2099, 3, 2), QTime(12, 20, 2));
    // 598 seconds after the start plus the 2 the count begins with make 600, exactly ten minutes.
    // That places the count on the limit of 10 set further down, above the warning at 5 and below
    // the limit of 11.
    const QDateTime now = start.addSecs(598);
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", timeText(start)}})});
    BoardView *view = gridOf(board)->view();
    const auto stripColour = [&] { return view->model().stripAt(0, now.toUTC()).color; };
    QCOMPARE(stripColour(), AppColors::primaryColor);

    KitchenSettings *settings = &kitchen();
    QTRY_VERIFY(!view->isBuilding());
    QCoreApplication::processEvents();
    // The strip is the first run of a card's layout. Its rectangle is taken once building is over,
    // since a card may not have its place before that.
    const QRect strip = view->runRect(0, view->model().geometryAt(0)->runs.first());
    PaintRecorder recorder(view->viewport());
    settings->setWarnAfterMinutes(5);
    QCOMPARE(stripColour(), ThemePalette::light().warningStrip.fill);
    QTRY_VERIFY(recorder.painted.contains(strip)); // repainted without waiting for a tick
    // Ten minutes counted against a limit of ten is already late. With the limit moved to 11 and
    // the warning off, the same 600 seconds are below 660 and the strip goes back to its normal
    // colour, so changes work in both directions.
    settings->setLateAfterMinutes(10);
    QCOMPARE(stripColour(), AppColors::red);
    settings->setWarnAfterMinutes(KitchenSettings::warnAfterOff);
    settings->setLateAfterMinutes(11);
    QCOMPARE(stripColour(), AppColors::primaryColor);

    // A finished ticket's duration keeps the plain look whatever the kitchen's ageing.
    settings->setWarnAfterMinutes(5);
    settings->setLateAfterMinutes(30);
    // The duration of 20:02 lies between the warning at 5 and the limit of 30, so a live ticket
    // with this count would have the warning colour. The finished board still shows red, as it
    // does with the default settings.
    QWidget *served = boardFor(
        3, {ticket(1, {{"kot_start_time", timeText(start)}, {"kot_end_time", timeText(start.addSecs(20 * 60))}})});
    QCOMPARE(gridOf(served)->view()->model().stripAt(0, now.toUTC()).color, AppColors::red);
}

void TestTicketBoards::ageingMarksFollowTheTone_data()
{
    QTest::addColumn<int>("warnAfter"); // minutes
    QTest::addColumn<int>("lateAfter");
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("barsEachSide");

    const int off = KitchenSettings::warnAfterOff;
    QTest::newRow("on time") << 5 << 15 << 60 << AppColors::primaryColor << 0;
    // The limits are compared with the age plus 2 seconds. For a warning at 5 minutes, 297 gives
    // 299 and is still on time, while 298 gives 300 and warns. For late at 15 minutes, 897 gives
    // 899 and 898 gives 900.
    QTest::newRow("a second before the warning") << 5 << 15 << 297 << AppColors::primaryColor << 0;
    QTest::newRow("at the warning") << 5 << 15 << 298 << ThemePalette::light().warningStrip.fill << 1;
    QTest::newRow("a second before late") << 5 << 15 << 897 << ThemePalette::light().warningStrip.fill << 1;
    QTest::newRow("at late") << 5 << 15 << 898 << AppColors::red << 2;
    QTest::newRow("hours late") << 5 << 15 << 7384 << AppColors::red << 2;
    // With the warning off there is no stage in between: at 602 seconds the strip is still plain,
    // and it goes straight to red with two bars a side once 15 minutes are reached.
    QTest::newRow("no warning: before late") << off << 15 << 600 << AppColors::primaryColor << 0;
    QTest::newRow("no warning: late") << off << 15 << 1200 << AppColors::red << 2;
}

// The live board lays out marks for an ageing strip by the same count and thresholds
// as its colour: one bar on each side of the count for a warning, two for late.
void TestTicketBoards::ageingMarksFollowTheTone()
{
    QFETCH(int, warnAfter);
    QFETCH(int, lateAfter);
    QFETCH(int, secondsAgo);
    QFETCH(QColor, color);
    QFETCH(int, barsEachSide);
    kitchen().setWarnAfterMinutes(warnAfter);
    kitchen().setLateAfterMinutes(lateAfter);
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 30, 0, 400));
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", timeText(now.addSecs(-secondsAgo))}})});
    BoardModel &model = gridOf(board)->view()->model();
    const quint64 before = CardFingerprint::of(*model.ticketAt(0));
    const BoardModel::Strip strip = model.stripAt(0, now.toUTC());
    QCOMPARE(strip.color, color);
    // The total alone would accept every bar on one side. Together with the count of those left of
    // the centre, checked below, it shows that both sides have the same number.
    QCOMPARE(strip.marks.size(), 2 * barsEachSide);
    const QRect stripRect = model.geometryAt(0)->first(CardPart::TimerStrip)->rect;
    int leftOfCentre = 0;
    for (const CardRun &mark : strip.marks) {
        QCOMPARE(mark.part, CardPart::CueBar);
        QVERIFY(stripRect.contains(mark.rect));
        leftOfCentre += mark.rect.center().x() < stripRect.center().x() ? 1 : 0;
    }
    QCOMPARE(leftOfCentre, barsEachSide);
    // Working the marks out leaves the ticket and its layout as they were.
    QCOMPARE(CardFingerprint::of(*model.ticketAt(0)), before);
    // The bars are made anew by each stripAt() call and are never among the card's laid out runs.
    // Code that needs them has to take them from the strip.
    QVERIFY(BoardProbe::runs(gridOf(board), 0, {CardPart::CueBar}).isEmpty());
}

// What the board paints carries the marks: a strip that started long ago has solid
// white bars where an on-time strip shows its fill.
void TestTicketBoards::ageingMarksArePainted()
{
    // However the test's clock reads, the first ticket is late and the second, still
    // to start, on time.
    QWidget *board =
        boardFor(0, {ticket(1, {{"kot_start_time", timeText(QDateTime(QDate(2026, 3, 2), QTime(9, 0)))}}),
                     ticket(2, {{"kot_start_time", timeText(QDateTime(QDate(2099, 3, 2), QTime(9, 0)))}})});
    BoardView *view = gridOf(board)->view();
    QTRY_VERIFY(!view->isBuilding());
    const int late = cardOf(board, 1);
    const int onTime = cardOf(board, 2);
    const CardRun stripRun = *view->model().geometryAt(late)->first(CardPart::TimerStrip);
    const QList<CardRun> marks = view->model().stripAt(late, QDateTime::currentDateTimeUtc()).marks;
    // Two bars on each side, since the first ticket is past the late limit.
    QCOMPARE(marks.size(), 4);
    const QImage lateStrip = painted(board, late, stripRun);
    const QImage onTimeStrip = painted(board, onTime, *view->model().geometryAt(onTime)->first(CardPart::TimerStrip));
    QCOMPARE(lateStrip.size(), onTimeStrip.size());
    const qreal ratio = lateStrip.devicePixelRatio();
    for (const CardRun &mark : marks) {
        // A mark's rectangle is relative to the card, but the picture starts at the strip's
        // corner, so the strip's own offset is taken off first. Multiplying by the device pixel
        // ratio then gives the pixel to read on a scaled screen.
        const QRect bar = mark.rect.translated(-stripRun.rect.topLeft());
        const QPoint middle = (QPointF(bar.center()) * ratio).toPoint();
        // Checks that an on-time strip shows plain fill at the same spot. Without this, white
        // pixels in the late strip could just as well be part of the count's text.
        QCOMPARE(onTimeStrip.pixelColor(middle), AppColors::primaryColor);
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            for (int x = bar.left(); x <= bar.right(); ++x)
                QCOMPARE(lateStrip.pixelColor((QPointF(x, y) * ratio).toPoint()), AppColors::white);
        }
    }
}

void TestTicketBoards::textSizeFollowsTheKitchenSettings_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("columnsBefore");
    QTest::addColumn<int>("columnsAfter");

    // The expected columns are those of a window narrower by the same factor: 1500 at 200 % lays
    // out like 750 and gets two, 800 like 400 and gets one, and 2000 at 150 % like about 1333 and
    // gets three.
    QTest::newRow("200 % halves four columns") << 1500 << 200 << 4 << 2;
    QTest::newRow("200 % halves two columns") << 800 << 200 << 2 << 1;
    QTest::newRow("150 % on a wide screen") << 2000 << 150 << 4 << 3;
}

void TestTicketBoards::textSizeFollowsTheKitchenSettings()
{
    QFETCH(int, width);
    QFETCH(int, percent);
    QFETCH(int, columnsBefore);
    QFETCH(int, columnsAfter);
    QWidget *board = boardFor(0, {ticket(1)});
    board->resize(width, 900);
    TicketBoard *cards = gridOf(board);
    BoardView *view = cards->view();
    QCOMPARE(cards->columnCount(), columnsBefore);
    // Height and width are measured only once building is over, because the card's final layout
    // may not exist before then. The same wait follows each change of text size.
    QTRY_VERIFY(!view->isBuilding());
    const int plainHeight = view->model().geometryAt(0)->height;
    const int plainWidth = view->cardRect(0).width();

    kitchen().setTextSizePercent(percent);
    QCOMPARE(cards->columnCount(), columnsAfter);
    QTRY_VERIFY(!view->isBuilding());
    // Laid out again at once with the larger fonts, not taken from the kept layouts.
    QVERIFY(view->model().geometryAt(0)->height > plainHeight);
    // Fewer columns share the same window, so each card is wider as well as taller.
    QVERIFY(view->cardRect(0).width() > plainWidth);

    kitchen().setTextSizePercent(100);
    QCOMPARE(cards->columnCount(), columnsBefore);
    QTRY_VERIFY(!view->isBuilding());
    // Going back to 100 % must give exactly the old height, so nothing of the larger fonts may
    // stay behind in a layout that is kept.
    QCOMPARE(view->model().geometryAt(0)->height, plainHeight);
}

// A ticket without a start time has nothing to measure from. Its count begins at 0, without the 2
// seconds the others start with, and moves by one for each tick whatever time is handed to
// stripAt(). This is the count that a running timer would disturb, and the reason the tests hold
// it.
void TestTicketBoards::absentStartCountsUpWithTheTick()
{
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", kAbsentField}})});
    BoardModel &model = gridOf(board)->view()->model();
    QCOMPARE(model.stripAt(0, QDateTime::currentDateTimeUtc()).text, QStringLiteral("00:00"));
    QSignalSpy ticked(&live(), &LiveFeed::timersAdvanced);
    tick();
    QCOMPARE(ticked.size(), 1);
    QCOMPARE(model.stripAt(0, QDateTime::currentDateTimeUtc()).text, QStringLiteral("00:01"));
    tick();
    QCOMPARE(model.stripAt(0, QDateTime::currentDateTimeUtc()).text, QStringLiteral("00:02"));
}

void TestTicketBoards::tickRepaintsStripsOnly()
{
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", kAbsentField}}), ticket(2)});
    BoardView *view = gridOf(board)->view();
    QTRY_VERIFY(!view->isBuilding());
    QCoreApplication::processEvents();
    // The area a tick is allowed to repaint: the first run, the strip, of every card. It is
    // compared as a region, so it does not matter whether the strips are painted together or one
    // by one.
    QRegion strips;
    for (int card = 0; card < view->model().cardCount(); ++card)
        strips += view->runRect(card, view->model().geometryAt(card)->runs.first());
    const qint64 layouts = view->model().layoutsComputed();
    PaintRecorder recorder(view->viewport());
    QSignalSpy listChanged(&live(), &LiveFeed::listChanged);
    QSignalSpy ticked(&live(), &LiveFeed::timersAdvanced);
    tick();
    QCOMPARE(ticked.size(), 1);
    // A repaint is only scheduled by the tick and happens when events are handled, so it has to be
    // waited for. The checks after it mean something only once a paint has been recorded.
    QTRY_VERIFY(!recorder.painted.isEmpty()); // the strip without a start time advanced
    QCOMPARE(listChanged.size(), 0);
    QCOMPARE(view->model().layoutsComputed(), layouts);
    // Taking the strips away from what was painted must leave nothing. One pixel outside them
    // would mean that a tick makes the board paint card content every second.
    QVERIFY2((recorder.painted - strips).isEmpty(), "a tick painted more than timer strips");
    QCOMPARE(view->model().stripAt(cardOf(board, 1), QDateTime::currentDateTimeUtc()).text, QStringLiteral("00:01"));
}

void TestTicketBoards::refetchBuildsOnlyWhatChanged()
{
    QWidget *board = boardFor(0, {ticket(1), ticket(2), ticket(3)});
    BoardModel &model = gridOf(board)->view()->model();
    QCOMPARE(model.cardCount(), 3);
    // The model counts every layout it works out, so the difference after the second fetch shows
    // how much work that fetch caused. Two are expected: ticket 2 for its new quantity and ticket
    // 4 as new. Ticket 1 has the same content and costs none, even though its record was replaced.
    const qint64 layouts = model.layoutsComputed();

    // Ticket 1 as it was, ticket 2 with another quantity, ticket 3 gone, ticket 4 new.
    fetchLive({ticket(1), ticket(2, {{"sectionData", QJsonArray{section({item({{"quantity", "9"}})})}}}), ticket(4)});
    QTRY_VERIFY(!gridOf(board)->isBuilding());
    QCoreApplication::processEvents();
    // Only the changed and the new ticket were laid out again.
    QCOMPARE(model.layoutsComputed(), layouts + 2);
    QCOMPARE(cardOf(board, 3), -1);
    // Bound to the fresh records, so that the board's actions edit what the list holds.
    for (int card = 0; card < model.cardCount(); ++card)
        QVERIFY(live().tickets().contains(model.ticketAt(card)));
    QCOMPARE(textOf(board, cardOf(board, 2), CardPart::ItemQuantity), QStringLiteral("9"));
    // The grid follows the list's order (highest ticket number first).
    QCOMPARE(BoardProbe::kotIds(gridOf(board)), (QStringList{"KOT-4", "KOT-2", "KOT-1"}));
}

// Follows a long list while it is being built: what fills the view is placed at once, the rest in
// later turns of the event loop, and a list that arrives halfway takes over from the old one.
void TestTicketBoards::manyCardsAreBuiltInTurns()
{
    QWidget *board = boardFor(0, {ticket(1)});
    TicketBoard *cards = gridOf(board);
    BoardView *view = cards->view();
    // One card per turn, and a view that one card fills, so that every step can be seen.
    cards->setTurnBudgetMs(0);
    board->resize(800, 200);
    // The window has to have taken its small size before the list arrives, because the size of the
    // view decides how many cards are placed at once. With a tall view all ten could be placed
    // right away, and there would be nothing left to watch.
    QTRY_VERIFY(view->viewport()->height() < 300);
    QTRY_VERIFY(!cards->isBuilding());
    QSignalSpy settled(cards, &TicketBoard::cardsSettled);
    // The ids of the cards placed so far, in list order and joined by spaces. Only the first
    // placedCount() cards are looked at; the model may know of more that have no place yet.
    const auto placed = [view] {
        QStringList kotIds;
        for (int card = 0; card < view->model().placedCount(); ++card)
            kotIds << view->model().ticketAt(card)->kotId.value_or(QString());
        return kotIds.join(QLatin1Char(' '));
    };

    // Ten tickets: those filling the view are placed at once, the others one per turn,
    // in list order.
    QJsonArray first;
    for (int number = 1; number <= 10; ++number)
        first.append(ticket(number));
    fetchLive(first);
    // What was said before is the old list's.
    settled.clear();
    QVERIFY(cards->isBuilding());
    // At least one and fewer than ten: the exact number depends on how high a card is with this
    // font, so it is not fixed here.
    const int atOnce = view->model().placedCount();
    QVERIFY(atOnce >= 1 && atOnce < 10);
    QVERIFY(placed().startsWith(QStringLiteral("KOT-10")));
    QVERIFY(settled.isEmpty());
    // The next turn of the event loop places one more, in list order.
    QCoreApplication::processEvents();
    // The lower bound shows that building went on and the upper one that it did not finish in one
    // go. An exact count is avoided because one call may handle more than one turn.
    QVERIFY(view->model().placedCount() > atOnce && view->model().placedCount() < 10);

    // Every card can be reached at once: scrolling to the end places what comes into view.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // cardsIn() takes a rectangle in the coordinates of the whole list, so the part in view starts
    // at the scroll bar's value and not at 0.
    QVERIFY(!view->model()
                 .cardsIn(QRect(0, view->verticalScrollBar()->value(), view->viewport()->width(),
                                view->viewport()->height()))
                 .isEmpty());
    view->verticalScrollBar()->setValue(0);

    // A new list before the end: tickets 2 to 6 are gone, 7 has changed, 11 to 16 are
    // new. Only what the new list holds is placed, and it ends in list order.
    QJsonArray second;
    // Eleven tickets in all: 1, 7 and 8 to 16. The first list may still be under construction when
    // this one arrives, so leftovers of tickets 2 to 6 would show up in the comparison below.
    second.append(ticket(1));
    second.append(ticket(7, {{"sectionData", QJsonArray{section({item({{"quantity", "5"}})})}}}));
    for (int number : {8, 9, 10, 11, 12, 13, 14, 15, 16})
        second.append(ticket(number));
    fetchLive(second);
    QTRY_VERIFY(!cards->isBuilding());
    // Cleared after the first list arrived and found empty while that one was being built, so a
    // signal here means that cards have settled since.
    QVERIFY(!settled.isEmpty());
    QCOMPARE(placed(), QStringLiteral("KOT-16 KOT-15 KOT-14 KOT-13 KOT-12 KOT-11 KOT-10 KOT-9 KOT-8 KOT-7 KOT-1"));
    QCOMPARE(textOf(board, cardOf(board, 7), CardPart::ItemQuantity), QStringLiteral("5"));
    // Placed top to bottom in their columns, none on another.
    for (int card = 0; card < view->model().cardCount(); ++card) {
        // Compares each pair of cards once. Touching edges are fine; only a shared area counts as
        // an overlap.
        for (int other = card + 1; other < view->model().cardCount(); ++other)
            QVERIFY(!view->model().cardRect(card).intersects(view->model().cardRect(other)));
    }
}

void TestTicketBoards::widgetsDoNotGrowWithTheList()
{
    const auto manyTickets = [](int count) {
        QJsonArray tickets;
        for (int number = 1; number <= count; ++number)
            tickets.append(ticket(number));
        return tickets;
    };
    QWidget *board = boardFor(0, manyTickets(10));
    QTRY_VERIFY(!gridOf(board)->isBuilding());
    // Counted after building is over, with ten tickets. Thirty times as many must give the very
    // same number, because cards are painted by the view and are not widgets of their own.
    const qsizetype few = board->findChildren<QWidget *>().size();
    fetchLive(manyTickets(300));
    QTRY_VERIFY(!gridOf(board)->isBuilding());
    QCOMPARE(BoardProbe::cardCount(gridOf(board)), 300);
    QCOMPARE(board->findChildren<QWidget *>().size(), few);
    // Only the cards recently painted keep their whole layouts.
    QVERIFY(gridOf(board)->view()->model().cache().geometryCount() < 300);
}

void TestTicketBoards::paintedPartsLookLikeTheirWidgets_data()
{
    QTest::addColumn<int>("part");
    QTest::newRow("wrapped title text") << int(CardPart::KotNumber);
    QTest::newRow("bold title text") << int(CardPart::OrderTypeText);
    QTest::newRow("status selector") << int(CardPart::StatusSelector);
    QTest::newRow("ticket button") << int(CardPart::TicketButton);
}

// A painted part must look like the widget that showed it before: the same widget,
// made live here, painted over the same background at the same size.
void TestTicketBoards::paintedPartsLookLikeTheirWidgets()
{
    QFETCH(int, part);
    QWidget *board = boardFor(0, {ticket(1, {{"order_type", "Home Delivery"}, {"kot_id", "KOT-1234"}})});
    TicketBoard *cards = gridOf(board);
    // The run carries the text, colours and size that the board painted with. The widget below is
    // made from these same values, so a difference can only come from the way the two are drawn.
    const CardRun run = BoardProbe::runs(cards, 0, {CardPart(part)}).first();
    const QImage onBoard = painted(board, 0, run);

    // The button and selector sit on the card's white; the label on its strip.
    QWidget frame;
    frame.setAutoFillBackground(true);
    QPalette white = frame.palette();
    white.setColor(QPalette::Window, AppColors::white);
    frame.setPalette(white);
    // Has no owner until it is given to the frame below, which then deletes it along with itself
    // at the end of the test.
    QWidget *widget = nullptr;
    switch (CardPart(part)) {
    case CardPart::StatusSelector:
        widget = new StatusSelector(run.text, QColor::fromRgba(run.color),
                                    {ItemStatus::Pending, ItemStatus::Ready, ItemStatus::Delivered});
        break;
    case CardPart::TicketButton: {
        const TextStyle style = normalTextStyle({.color = QColor::fromRgba(run.textColor), .fontWeight = 700});
        widget = submitButton(8, QColor::fromRgba(run.color), [] {}, run.text,
                              {.borderColor = std::nullopt, .textStyle = style});
        break;
    }
    default: {
        auto *label = new QLabel(run.text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        normalTextStyle({.color = AppColors::white, .fontWeight = run.bold ? 700 : 400}).applyTo(label);
        label->setAutoFillBackground(true);
        // The label has to fill its own background: on the board this text lies on the live title
        // strip, not on the white that the frame provides for the other parts.
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, AppColors::red); // the title strip under it
        label->setPalette(palette);
        widget = label;
        break;
    }
    }
    widget->setParent(&frame);
    widget->setGeometry(QRect(QPoint(), run.rect.size()));
    frame.resize(run.rect.size());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Two images are equal only if their formats match as well, so the widget's picture is
    // converted first. After that every pixel has to agree.
    QCOMPARE(frame.grab().toImage().convertToFormat(onBoard.format()), onBoard);
}

void TestTicketBoards::cardsAreNamedForAssistiveTools()
{
    QWidget *board =
        boardFor(0, {ticket(1, {{"order_type", "Dine In"},
                                {"table_no", "4"},
                                {"sectionData", QJsonArray{section({item(), item({{"item_status", "Cancelled"}})})}}}),
                     ticket(2)});
    TicketBoard *cards = gridOf(board);
    // The cards are no widgets, so the viewport itself acts as the list for assistive tools, with
    // one child per card and that card's usable parts below it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(cards->view()->viewport());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 2);
    const int card = cardOf(board, 1);
    QAccessibleInterface *cardInterface = list->child(card);
    QCOMPARE(cardInterface->text(QAccessible::Name), QStringLiteral("#101, Table: 4, KOT - KOT-1, Asha"));
    QCOMPARE(list->indexOfChild(cardInterface), card);
    QStringList parts;
    for (int index = 0; index < cardInterface->childCount(); ++index) {
        QAccessibleInterface *part = cardInterface->child(index);
        QCOMPARE(part->parent(), cardInterface);
        parts << QStringLiteral("%1:%2").arg(int(part->role())).arg(part->text(QAccessible::Name));
    }
    // The parts follow the card's layout: the open item offers a selector, the cancelled one only
    // a text that can't be changed, and the ticket's button comes last. The roles are compared as
    // numbers, joined to the names.
    QCOMPARE(parts, (QStringList{QStringLiteral("%1:Pending").arg(int(QAccessible::ComboBox)),
                                 QStringLiteral("%1:Cancelled").arg(int(QAccessible::StaticText)),
                                 QStringLiteral("%1:Pending").arg(int(QAccessible::Button))}));

    // Pressing the button through its interface taps it.
    QSignalSpy taps(cards, &TicketBoard::ticketButtonTapped);
    QAccessibleInterface *button = cardInterface->child(2);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(taps.size(), 1);
    QCOMPARE(taps.first().at(0).value<std::shared_ptr<OrderList>>(), BoardProbe::ticketAt(cards, card));

    // A changed card's parts follow its content.
    fetchLive({ticket(1, {{"order_type", "Dine In"},
                          {"table_no", "4"},
                          {"sectionData", QJsonArray{section({item({{"item_status", "Ready"}}),
                                                              item({{"item_status", "Cancelled"}})})}}}),
               ticket(2)});
    // The interface obtained before the fetch is used again on purpose: it stays with the ticket,
    // and its parts must tell the new content. The ready item also moves the ticket's stage on, so
    // the button now reads "Complete".
    QCOMPARE(cardInterface->child(0)->text(QAccessible::Name), QStringLiteral("Ready"));
    QCOMPARE(cardInterface->child(2)->text(QAccessible::Name), QStringLiteral("Complete"));

    // A ticket that leaves the board takes its interface along.
    const QAccessible::Id id = QAccessible::uniqueId(cardInterface);
    fetchLive({ticket(2)});
    QCOMPARE(list->childCount(), 1);
    QVERIFY(!QAccessible::accessibleInterface(id));
}

// The painted name loses the spaces around it, while the tooltip gives the name exactly as the
// back office sent it.
void TestTicketBoards::sectionTabShowsTheNameAsReceived()
{
    QWidget *board =
        boardFor(1, {ticket(1, {{"sectionData", QJsonArray{section({item()}, QStringLiteral("  Cold kitchen "))}}})});
    TicketBoard *cards = gridOf(board);
    QCOMPARE(textOf(board, 0, CardPart::SectionName), QStringLiteral("Cold kitchen"));
    const CardRun tab = BoardProbe::runs(cards, 0, {CardPart::SectionTab}).first();
    QWidget *viewport = cards->view()->viewport();
    const QPoint at = BoardProbe::centreOf(cards, 0, tab);
    // The tooltip request is sent straight to the viewport at the middle of the tab, so no mouse
    // has to rest there and no hover delay has to pass.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("  Cold kitchen "));
}

void TestTicketBoards::liveConnectionOnlyWhileShown()
{
    // The tab is made directly and not through boardFor(), which would already show it. The first
    // check needs a tab that has never been shown and so has no connection yet.
    fetchLive({ticket(1)});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
    auto tab = liveTab();
    QVERIFY(!tab->socket());
    tab->show();
    QTRY_VERIFY(tab->socket());
    // A QPointer becomes null when its object is deleted, so it can still be asked after the tab
    // has let go of the channel. This tells two moments apart: the tab's own pointer is empty
    // right after hide(), while the channel lives on until later events are handled.
    QPointer<LiveChannel> first = tab->socket();
    // Hidden, it lets go at once; the link closes once the current event is over.
    tab->hide();
    QVERIFY(!tab->socket());
    QTRY_VERIFY(!first);
    // Showing the tab again must give it a new channel. Only the channel's existence is checked,
    // since nothing answers at the live address set up in init().
    tab->show();
    QTRY_VERIFY(tab->socket());
}

// Provides main() for this test program. The moc file is included after it because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTicketBoards)
#include "tst_ticket_boards.moc"
