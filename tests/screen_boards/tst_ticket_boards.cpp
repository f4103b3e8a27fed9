// SPDX-License-Identifier: GPL-3.0-or-later
#include "constants/app_colors.h"
#include "controller/controller_registry.h"
#include "controller/home_controller.h"
#include "custom_widgets/cancel_mark.h"
#include "custom_widgets/elided_label.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "recording_http_server.h"
#include "screen/kot_tab.h"
#include "screen/pending_tab.h"
#include "screen/served_page.h"
#include "screen/ticket_board.h"
#include "screen/ticket_card.h"
#include "screen/timer_strip.h"
#include "settings/current_shop_id.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "temp_home.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The kitchen boards, fed through a real board controller by a scripted back office.
class TestTicketBoards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void tickRepaintsStripsOnly();
    void refetchBuildsOnlyWhatChanged();
    void manyCardsAreBuiltInTurns();
    void liveConnectionOnlyWhileShown();

private:
    void answerTickets(const QByteArray &target, const QJsonArray &tickets);
    void fetchLive(const QJsonArray &tickets);
    void fetchPending(const QJsonArray &tickets);
    // Shows the board of `statusId` (0 live, 1 pending, 3/4/5 finished) with these tickets.
    QWidget *boardFor(int statusId, const QJsonArray &tickets);
    HomeController *controller() const { return ControllerRegistry::find<HomeController>(); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    QHash<QByteArray, QByteArray> m_answers;
    std::unique_ptr<QWidget> m_board;
};

namespace {

// Marks a field that the ticket leaves out.
const QJsonValue kAbsentField(QStringLiteral("<absent>"));
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";

QByteArray statusTarget(int statusId)
{
    return "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=" + QByteArray::number(statusId);
}

QJsonObject item(const QJsonObject &fields = {})
{
    QJsonObject json{{"item_id", "1"}, {"itemName", "Paneer Tikka"}, {"quantity", "2"}, {"item_status", "Pending"},
                     {"category_id", "3"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.value() == kAbsentField)
            json.remove(it.key());
        else
            json.insert(it.key(), it.value());
    }
    return json;
}

QJsonObject section(const QJsonArray &items, const QString &name = QStringLiteral("Tandoor"),
                    const QString &categoryIds = QStringLiteral("3"))
{
    return {{"section_id", "1"}, {"section_name", name}, {"section_category_ids", categoryIds}, {"itemList", items}};
}

// A ticket with one section of one item unless `fields` says otherwise.
QJsonObject ticket(int number, const QJsonObject &fields = {})
{
    QJsonObject json{{"order_id", QString::number(100 + number)},
                     {"kot_id", QStringLiteral("KOT-%1").arg(number)},
                     {"order_type", "take away"},
                     {"pos_user_name", "Asha"},
                     {"kot_status", "Pending"},
                     {"category_ids", "3"},
                     {"kot_start_time", "03/02/2026 12:00:00"}, // fixed: two fetches must agree
                     {"sectionData", QJsonArray{section({item()})}}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.value() == kAbsentField)
            json.remove(it.key());
        else
            json.insert(it.key(), it.value());
    }
    return json;
}

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

QList<TicketCard *> cardsOf(QWidget *board)
{
    return board->findChild<TicketBoard *>()->cards();
}

TicketCard *cardOf(QWidget *board, int number)
{
    for (TicketCard *card : cardsOf(board)) {
        if (card->ticket()->kotId == QStringLiteral("KOT-%1").arg(number))
            return card;
    }
    return nullptr;
}

QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *elided = qobject_cast<ElidedLabel *>(widget))
        return elided->text();
    return {};
}

QString childText(QWidget *parent, const char *name)
{
    QWidget *child = parent->findChild<QWidget *>(QString::fromLatin1(name));
    return child ? textOf(child) : QStringLiteral("<none>");
}

// The widgets of a section block in order: object names, detail lines with their text.
QStringList blockSequence(QWidget *block)
{
    QStringList sequence;
    for (int index = 0; index < block->layout()->count(); ++index) {
        QWidget *widget = block->layout()->itemAt(index)->widget();
        if (!widget)
            continue;
        if (widget->objectName() == QLatin1String("detailLine"))
            sequence.append(QStringLiteral("detail:") + childText(widget, "detailText"));
        else
            sequence.append(widget->objectName());
    }
    return sequence;
}

// Whether the widget, drawn at its size, holds a pixel of exactly this colour.
bool hasPixelOf(QWidget *widget, const QColor &color)
{
    widget->resize(300, widget->heightForWidth(300));
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

QColor windowColor(QWidget *widget)
{
    return widget->palette().color(QPalette::Window);
}

} // namespace

void TestTicketBoards::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestTicketBoards::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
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
    ServiceAddresses::setCurrent(addresses);
    setCurrentShopId(QStringLiteral("42"));
    ControllerRegistry::put(std::make_unique<HomeController>());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^getSocketData error: ")));
}

void TestTicketBoards::cleanup()
{
    m_board.reset();
    ControllerRegistry::clear();
    m_backOffice.reset();
    m_home.reset();
}

void TestTicketBoards::answerTickets(const QByteArray &target, const QJsonArray &tickets)
{
    m_answers.insert(target, QJsonDocument(QJsonObject{{"success", true}, {"data", QJsonObject{{"order_list", tickets}}}})
                                 .toJson(QJsonDocument::Compact));
}

void TestTicketBoards::fetchLive(const QJsonArray &tickets)
{
    answerTickets(kLive, tickets);
    QSignalSpy changed(controller(), &HomeController::kotListChanged);
    controller()->getSocketData();
    QVERIFY(changed.wait());
}

void TestTicketBoards::fetchPending(const QJsonArray &tickets)
{
    answerTickets(statusTarget(1), tickets);
    QSignalSpy changed(controller(), &HomeController::pendingKotListChanged);
    controller()->getTabBarLength(QStringLiteral("1"));
    QVERIFY(changed.wait());
}

QWidget *TestTicketBoards::boardFor(int statusId, const QJsonArray &tickets)
{
    switch (statusId) {
    case 0:
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
        fetchLive(tickets);
        m_board = std::make_unique<KotTab>();
        break;
    default: {
        answerTickets(statusId == 5 ? kCancelled : statusTarget(statusId), tickets);
        QSignalSpy settled(controller(), &HomeController::operationSettled);
        // The board's own start-up fetch fills its list: wait for both of its requests.
        if (statusId == 1)
            m_board = std::make_unique<PendingTab>();
        else
            m_board = std::make_unique<ServedPage>(statusId);
        const auto settledOnce = [&settled](HomeController::Operation operation) {
            return std::any_of(settled.cbegin(), settled.cend(), [operation](const QList<QVariant> &signal) {
                return signal.at(0).value<HomeController::Operation>() == operation;
            });
        };
        [&] {
            QTRY_VERIFY(settledOnce(HomeController::Operation::BoardFetch)
                        && settledOnce(HomeController::Operation::CountFetch));
        }();
        break;
    }
    }
    m_board->resize(800, 900);
    return m_board.get();
}

void TestTicketBoards::columnCountFollowsWindowWidth()
{
    QWidget *board = boardFor(0, {ticket(1)});
    board->show();
    auto *grid = board->findChild<TicketBoard *>();
    QCOMPARE(grid->columnCount(), 2);
    const QList<QPair<int, int>> steps{{613, 1}, {700, 2}, {900, 2}, {1200, 3}, {1440, 3},
                                       {1441, 4}, {1500, 4}, {900, 4}};
    for (const auto &[width, columns] : steps) {
        board->resize(width, 600);
        QVERIFY2(grid->columnCount() == columns,
                 qPrintable(QStringLiteral("width %1: %2 columns").arg(width).arg(grid->columnCount())));
    }
}

void TestTicketBoards::emptyListsAndFilteredLists()
{
    // The live board shows the picture for an empty list.
    QWidget *live = boardFor(0, {});
    QVERIFY(live->findChild<TicketBoard *>()->showsNoData());

    // A list the terminal's categories filter out entirely is an empty grid. The
    // controller filtered with no terminal chosen; the board reads the new choice.
    fetchLive({ticket(1, {{"category_ids", "1,2"}})});
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    QTest::ignoreMessage(QtWarningMsg, "Terminal Categorys : 3,12");
    KotTab filtered;
    QVERIFY(!filtered.board()->showsNoData());
    QCOMPARE(filtered.board()->cards().size(), 0);

    // The finished boards: an empty "order_list" is an empty grid, a null "data" the picture.
    QWidget *served = boardFor(3, {});
    QVERIFY(!served->findChild<TicketBoard *>()->showsNoData());
    m_answers.insert(statusTarget(3), R"({"success":true,"data":null})");
    QSignalSpy changed(controller(), &HomeController::currentKotModelChanged);
    controller()->getData(QStringLiteral("3"), QStringLiteral("42"));
    QVERIFY(changed.wait());
    QVERIFY(served->findChild<TicketBoard *>()->showsNoData());
}

void TestTicketBoards::titleTexts_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QStringList>("texts"); // order number, order type line, KOT, user

    QTest::newRow("dine in") << QJsonObject{{"order_type", "Dine In"}, {"table_no", "7"}}
                             << QStringList{"#101", "Table: 7", "KOT - KOT-1", "Asha"};
    QTest::newRow("other type as received") << QJsonObject{{"order_type", "Home Delivery"}, {"table_no", "7"}}
                                            << QStringList{"#101", "Home Delivery", "KOT - KOT-1", "Asha"};
    QTest::newRow("absent values")
        << QJsonObject{{"order_type", kAbsentField}, {"order_id", kAbsentField},
                       {"pos_user_name", QJsonValue()}}
        << QStringList{"#--", "--", "KOT - KOT-1", "--"};
}

void TestTicketBoards::titleTexts()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QStringList, texts);
    QWidget *board = boardFor(3, {ticket(1, fields)});
    QCOMPARE(cardsOf(board).size(), 1);
    QWidget *card = cardsOf(board).first();
    QCOMPARE((QStringList{childText(card, "orderNumber"), childText(card, "orderTypeText"),
                          childText(card, "kotNumber"), childText(card, "posUserName")}),
             texts);
}

void TestTicketBoards::cancelledPart_data()
{
    QTest::addColumn<QJsonValue>("quantity");
    QTest::addColumn<QJsonValue>("cancelQuantity");
    QTest::addColumn<bool>("shown");

    QTest::newRow("5 with 2 cancelled") << QJsonValue("5") << QJsonValue("2") << true;
    QTest::newRow("none cancelled") << QJsonValue("5") << QJsonValue("0") << false;
    QTest::newRow("cancelled absent") << QJsonValue("5") << QJsonValue(kAbsentField) << false;
    QTest::newRow("cancelled not a number") << QJsonValue("5") << QJsonValue("two") << false;
    QTest::newRow("quantity not a number") << QJsonValue("1.5") << QJsonValue("1") << false;
}

void TestTicketBoards::cancelledPart()
{
    QFETCH(QJsonValue, quantity);
    QFETCH(QJsonValue, cancelQuantity);
    QFETCH(bool, shown);
    const QJsonObject ticketJson = ticket(1, {{"sectionData", QJsonArray{section(
                                                  {item({{"quantity", quantity}, {"cancel_quantity", cancelQuantity}})})}}});
    // The live and pending boards show the cancelled part alike.
    for (int statusId : {0, 1}) {
        QWidget *board = boardFor(statusId, {ticketJson});
        QWidget *row = cardsOf(board).first()->findChild<QWidget *>("itemRow");
        QVERIFY(row);
        QCOMPARE(childText(row, "itemQuantity"), quantity.toString());
        QCOMPARE(row->findChild<CancelMark *>() != nullptr, shown);
        QWidget *cancelRow = row->findChild<QWidget *>("cancelRow");
        QCOMPARE(cancelRow != nullptr, shown);
        if (shown) {
            QCOMPARE(childText(cancelRow, "cancelRemaining"), QStringLiteral(" 3"));
            auto *cancelled = cancelRow->findChild<ElidedLabel *>("cancelledQuantity");
            QCOMPARE(cancelled->text(), QStringLiteral("  2 Cancelled"));
            QVERIFY(hasPixelOf(cancelled, AppColors::red));
        }
    }
}

void TestTicketBoards::detailLinesAndDividers_data()
{
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QJsonArray>("items");
    QTest::addColumn<QStringList>("sequence");

    const QJsonObject choiceAndTwo = item({{"choice_details", "Spice:Hot"}, {"customization_details", "no onion***extra lime"}});
    const QJsonObject choiceOnly = item({{"choice_details", "Spice:Hot"}});
    QTest::newRow("live: one divider after the group")
        << 0 << QJsonArray{choiceAndTwo}
        << QStringList{"sectionTab", "itemRow", "detail:Spice: Hot", "detail:no onion", "detail:extra lime", "itemDivider"};
    QTest::newRow("pending: a divider under each customisation")
        << 1 << QJsonArray{choiceAndTwo}
        << QStringList{"sectionTab", "itemRow", "detail:Spice: Hot", "detail:no onion", "itemDivider",
                       "detail:extra lime", "itemDivider"};
    QTest::newRow("pending: choices alone, no divider")
        << 1 << QJsonArray{choiceOnly} << QStringList{"sectionTab", "itemRow", "detail:Spice: Hot"};
    QTest::newRow("live: two items, the first with a choice")
        << 0 << QJsonArray{choiceOnly, item()}
        << QStringList{"sectionTab", "itemRow", "itemDivider", "detail:Spice: Hot", "itemDivider", "itemRow"};
    QTest::newRow("only pieces with one colon; blank entries dropped, others trimmed")
        << 0
        << QJsonArray{item({{"choice_details", "Size:Large,plain,a:b:c"}, {"customization_details", " less salt *** no ice, "}})}
        << QStringList{"sectionTab", "itemRow", "detail:Size: Large", "detail:less salt", "detail:no ice", "itemDivider"};
    QTest::newRow("details of a hidden item are left out, its divider stays")
        << 0 << QJsonArray{item({{"category_id", "40"}, {"choice_details", "Spice:Hot"}}), item()}
        << QStringList{"sectionTab", "itemDivider", "itemRow"};
}

void TestTicketBoards::detailLinesAndDividers()
{
    QFETCH(int, statusId);
    QFETCH(QJsonArray, items);
    QFETCH(QStringList, sequence);
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    QWidget *board = boardFor(statusId, {ticket(1, {{"sectionData", QJsonArray{section(items)}}})});
    QCOMPARE(blockSequence(cardsOf(board).first()->findChild<QWidget *>("sectionBlock")), sequence);
}

void TestTicketBoards::readyItemCompletesLiveTicketOnly()
{
    const QJsonObject ready = ticket(1, {{"sectionData", QJsonArray{section({item(), item({{"item_status", "Ready"}})})}}});
    QWidget *live = boardFor(0, {ready});
    QCOMPARE(cardsOf(live).first()->findChild<SubmitButton *>("ticketButton")->text(), QStringLiteral("Complete"));
    QCOMPARE(cardsOf(live).first()->ticket()->localKotStatus, QStringLiteral("Complete"));

    QWidget *pending = boardFor(1, {ready});
    QCOMPARE(cardsOf(pending).first()->findChild<SubmitButton *>("ticketButton")->text(), QStringLiteral("Pending"));
    QCOMPARE(cardsOf(pending).first()->ticket()->localKotStatus, QStringLiteral("Pending"));
}

void TestTicketBoards::categoryLevels()
{
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    const QJsonArray sections{section({item({{"itemName", "Naan"}, {"category_id", "1"}}),
                                       item({{"itemName", "Kulfi"}, {"category_id", "12"}})},
                                      QStringLiteral("Bakery"), QStringLiteral("12,40")),
                              section({item()}, QStringLiteral("Bar"), QStringLiteral("7"))};
    QWidget *board = boardFor(3, {ticket(1, {{"category_ids", "12,40"}, {"sectionData", sections}}),
                                  ticket(2, {{"category_ids", "1,2"}}),
                                  ticket(3, {{"category_ids", kAbsentField}})});
    const QList<TicketCard *> cards = cardsOf(board);
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards.first()->ticket()->kotId, QStringLiteral("KOT-1"));
    const QList<QWidget *> blocks = cards.first()->findChildren<QWidget *>("sectionBlock");
    QCOMPARE(blocks.size(), 2);
    // Ticket matched; section 12,40 keeps its tab, section 7 loses it; item 1 hidden, 12 shown.
    QCOMPARE(blockSequence(blocks.at(0)), (QStringList{"sectionTab", "itemDivider", "itemRow"}));
    QCOMPARE(childText(blocks.at(0), "itemName"), QStringLiteral("Kulfi  "));
    QCOMPARE(blockSequence(blocks.at(1)), (QStringList{"itemRow"}));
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
    QTest::newRow("pending") << 1 << "dine in" << C::red << "Pending" << C::red << C::white << "Pending"
                             << C::cancelDpColor << C::black << true << true;
    QTest::newRow("served, take away") << 3 << "take away" << C::servedKotTabColor << "Picked Up" << C::primaryColor
                                       << C::white << "Finish" << C::primaryColor << C::white << true << false;
    QTest::newRow("served, home delivery") << 3 << "home delivery" << C::servedKotTabColor << "Delivered"
                                           << C::primaryColor << C::white << "Finish" << C::primaryColor << C::white
                                           << true << false;
    QTest::newRow("served, dine in") << 3 << "Dine In" << C::servedKotTabColor << "Served" << C::primaryColor
                                     << C::white << "Finish" << C::primaryColor << C::white << true << false;
    QTest::newRow("cancelled tickets") << 5 << "take away" << C::cancelKotTabColor << "Cancelled" << C::cancelDpColor
                                       << C::red << "Cancelled" << C::cancelKotTabColor << C::white << true << false;
    QTest::newRow("cancelled items") << 4 << "take away" << C::cancelKotTabColor << "Cancelled" << C::cancelDpColor
                                     << C::red << "Cancelled" << C::cancelDpColor << C::black << false << false;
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
    QWidget *board = boardFor(statusId, {ticket(1, {{"order_type", orderType}, {"sectionData", QJsonArray{section(items)}}})});
    TicketCard *card = cardsOf(board).first();

    QCOMPARE(card->findChildren<QComboBox *>().size(), 0);
    const QList<QLabel *> boxes = card->findChildren<QLabel *>("statusBox");
    QCOMPARE(boxes.size(), 3);
    for (QLabel *box : boxes) {
        QCOMPARE(box->text(), boxText);
        QCOMPARE(windowColor(box), boxFill);
        QCOMPARE(box->palette().color(QPalette::WindowText), boxTextColor);
        QCOMPARE(box->font().weight(), QFont::Bold);
    }
    auto *button = card->findChild<SubmitButton *>("ticketButton");
    QCOMPARE(button->text(), buttonText);
    QCOMPARE(button->fillColor(), buttonFill);
    QCOMPARE(button->textStyle().color, buttonTextColor);
    QVERIFY(!button->hasAction());
    QCOMPARE(card->timerStrip()->height() > 0, hasStrip);
    QCOMPARE(card->findChild<CancelMark *>() != nullptr, cancelledPart);
    QCOMPARE(card->findChild<QWidget *>("cancelRow") != nullptr, cancelledPart);

    // The title strip's fill, seen as drawn.
    QWidget *title = card->findChild<QWidget *>("kotTitle");
    board->show();
    const QImage image = title->grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, 3), titleFill);
}

void TestTicketBoards::servedDuration_data()
{
    QTest::addColumn<QJsonValue>("endTime");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    const QDateTime start(QDate(2026, 3, 2), QTime(12, 0, 0));
    QTest::newRow("twenty minutes") << QJsonValue(timeText(start.addSecs(20 * 60))) << "20:02" << AppColors::red;
    QTest::newRow("no end time") << QJsonValue(kAbsentField) << "00:00" << AppColors::primaryColor;
    QTest::newRow("end before start") << QJsonValue(timeText(start.addSecs(-600))) << "00:00" << AppColors::primaryColor;
}

void TestTicketBoards::servedDuration()
{
    QFETCH(QJsonValue, endTime);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QDateTime start(QDate(2026, 3, 2), QTime(12, 0, 0));
    QWidget *board = boardFor(3, {ticket(1, {{"kot_start_time", timeText(start)}, {"kot_end_time", endTime}})});
    TimerStrip *strip = cardsOf(board).first()->timerStrip();
    QCOMPARE(strip->text(), text);
    QCOMPARE(strip->color(), color);
}

void TestTicketBoards::tapsOnReadOnlyBoardsChangeNothing()
{
    for (int statusId : {1, 3, 5, 4}) {
        QWidget *board = boardFor(statusId, {ticket(1)});
        board->show();
        auto *grid = board->findChild<TicketBoard *>();
        TicketCard *card = grid->cards().first();
        const QString before = TicketCard::fingerprint(*card->ticket());
        const qsizetype requests = m_backOffice->requests().size();
        QSignalSpy taps(grid, &TicketBoard::ticketButtonTapped);
        QSignalSpy choices(grid, &TicketBoard::itemStatusChosen);
        QTest::mouseClick(card->findChild<QWidget *>("ticketButton"), Qt::LeftButton);
        QTest::mouseClick(card->findChild<QWidget *>("statusBox"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(taps.size() + choices.size(), 0);
        QCOMPARE(TicketCard::fingerprint(*card->ticket()), before);
        QCOMPARE(m_backOffice->requests().size(), requests);
    }
}

void TestTicketBoards::liveTimerStrip_data()
{
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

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
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 30, 0, 400));
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", timeText(now.addSecs(-secondsAgo))}})});
    TimerStrip *strip = cardsOf(board).first()->timerStrip();
    strip->refresh(now);
    QCOMPARE(strip->text(), text);
    QCOMPARE(strip->color(), color);
}

void TestTicketBoards::absentStartCountsUpWithTheTick()
{
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", kAbsentField}})});
    TimerStrip *strip = cardsOf(board).first()->timerStrip();
    QCOMPARE(strip->text(), QStringLiteral("00:00"));
    QSignalSpy ticked(controller(), &HomeController::kotTimerTicked);
    QVERIFY(ticked.wait());
    QCOMPARE(strip->text(), QStringLiteral("00:01"));
}

void TestTicketBoards::tickRepaintsStripsOnly()
{
    QWidget *board = boardFor(0, {ticket(1, {{"kot_start_time", kAbsentField}}), ticket(2)});
    board->show();
    const QList<TicketCard *> cards = cardsOf(board);
    QList<QPointer<QWidget>> bodies;
    for (TicketCard *card : cards)
        bodies.append(card->body());
    QSignalSpy listChanged(controller(), &HomeController::kotListChanged);
    QSignalSpy ticked(controller(), &HomeController::kotTimerTicked);
    QVERIFY(ticked.wait());
    QCOMPARE(listChanged.size(), 0);
    QCOMPARE(cardsOf(board), cards);
    for (int index = 0; index < cards.size(); ++index)
        QCOMPARE(cards.at(index)->body(), bodies.at(index).data());
    QCOMPARE(cardOf(board, 1)->timerStrip()->text(), QStringLiteral("00:01"));
}

void TestTicketBoards::refetchBuildsOnlyWhatChanged()
{
    QWidget *board = boardFor(0, {ticket(1), ticket(2), ticket(3)});
    QCOMPARE(cardsOf(board).size(), 3);
    TicketCard *kept = cardOf(board, 1);
    TicketCard *changed = cardOf(board, 2);
    QPointer<TicketCard> gone = cardOf(board, 3);
    QPointer<QWidget> keptBody = kept->body();
    QPointer<QWidget> changedBody = changed->body();

    // Ticket 1 as it was, ticket 2 with another quantity, ticket 3 gone, ticket 4 new.
    fetchLive({ticket(1), ticket(2, {{"sectionData", QJsonArray{section({item({{"quantity", "9"}})})}}}), ticket(4)});
    QCOMPARE(cardsOf(board).size(), 3);
    QVERIFY(!gone);
    QCOMPARE(cardOf(board, 1), kept);
    QCOMPARE(kept->body(), keptBody.data());
    // Bound to the fresh record, so that the board's actions edit what the list holds.
    QVERIFY(controller()->kotList().contains(kept->ticket()));
    QCOMPARE(cardOf(board, 2), changed);
    QVERIFY(!changedBody);
    QCOMPARE(childText(changed, "itemQuantity"), QStringLiteral("9"));
    TicketCard *added = cardOf(board, 4);
    QVERIFY(added && added != kept && added != changed);
    // The grid follows the list's order (highest ticket number first).
    QList<TicketCard *> expected{added, changed, kept};
    QCOMPARE(cardsOf(board), expected);
}

void TestTicketBoards::manyCardsAreBuiltInTurns()
{
    QWidget *board = boardFor(0, {ticket(1)});
    auto *grid = board->findChild<TicketBoard *>();
    // One card per turn, so that every step can be seen.
    grid->setTurnBudgetMs(0);
    const auto numbers = [grid] {
        QStringList kotIds;
        for (TicketCard *card : grid->cards())
            kotIds << card->ticket()->kotId.value_or(QString());
        return kotIds.join(QLatin1Char(' '));
    };
    QSignalSpy settled(grid, &TicketBoard::cardsSettled);

    // Nine new tickets: the first in list order (the highest number) comes at once,
    // the others in later turns, always in list order.
    QJsonArray first;
    for (int number = 1; number <= 10; ++number)
        first.append(ticket(number));
    fetchLive(first);
    QVERIFY(grid->isBuilding());
    QCOMPARE(numbers(), QStringLiteral("KOT-10 KOT-1"));
    QVERIFY(settled.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(numbers(), QStringLiteral("KOT-10 KOT-9 KOT-1"));

    // A new list before the end: tickets 2 to 6 are gone, 7 has changed, 11 to 16 are
    // new. Only what the new list holds is built, and it ends in list order.
    QJsonArray second;
    second.append(ticket(1));
    second.append(ticket(7, {{"sectionData", QJsonArray{section({item({{"quantity", "5"}})})}}}));
    for (int number : {8, 9, 10, 11, 12, 13, 14, 15, 16})
        second.append(ticket(number));
    fetchLive(second);
    // Waiting for the answer runs the event loop, so the first list may have ended
    // (and said so) before the second came: wait for the end of the second.
    QTRY_VERIFY(!grid->isBuilding());
    QVERIFY(!settled.isEmpty());
    QCOMPARE(numbers(), QStringLiteral("KOT-16 KOT-15 KOT-14 KOT-13 KOT-12 KOT-11 KOT-10 KOT-9 KOT-8 KOT-7 KOT-1"));
    QCOMPARE(childText(cardOf(board, 7), "itemQuantity"), QStringLiteral("5"));
    QCOMPARE(board->findChildren<TicketCard *>().size(), 11);
}

void TestTicketBoards::liveConnectionOnlyWhileShown()
{
    auto *tab = static_cast<KotTab *>(boardFor(0, {ticket(1)}));
    QVERIFY(!tab->socket());
    tab->show();
    QTRY_VERIFY(tab->socket());
    QPointer<LiveChannel> first = tab->socket();
    tab->hide();
    QVERIFY(!first);
    tab->show();
    QTRY_VERIFY(tab->socket());
}

QTEST_MAIN(TestTicketBoards)
#include "tst_ticket_boards.moc"
