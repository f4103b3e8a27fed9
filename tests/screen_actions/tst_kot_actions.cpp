// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/controller_registry.h"
#include "constants/app_colors.h"
#include "controller/home_controller.h"
#include "controller/outbox.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "recording_http_server.h"
#include "screen/kot_actions.h"
#include "screen/kot_tab.h"
#include "screen/board_view.h"
#include "screen/ticket_board.h"
#include "settings/current_shop_id.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "temp_home.h"

#include <QAbstractItemView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// The live board's controls, driven on real cards of a KotTab fed by a real board
// controller; every request lands on a recording loopback server.
class TestKotActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void selectorChoices_data();
    void selectorChoices();
    void pendingButtonMarksWorkedItemsReady();
    void completeButtonFinishes_data();
    void completeButtonFinishes();
    void readyOnOneItemCompletesTicket();
    void finalWordOnItemRemovesWhatEmptied_data();
    void finalWordOnItemRemovesWhatEmptied();
    void refusedUpdateSendsNoNotificationAndUndoesNothing();
    void removalAfterRefetchLeavesFreshTicket();
    void keyboardWorksTheControls();

private:
    void fetchLive(const QJsonArray &tickets);
    // The live board with these tickets, inside a window's page stack (for the dialog).
    void showBoard(const QJsonArray &tickets);
    TicketBoard *board() const { return m_tab->board(); }
    // The card of ticket "KOT-<number>", or -1.
    int card(int number = 1) const { return BoardProbe::cardOf(board(), QStringLiteral("KOT-%1").arg(number)); }
    QString buttonText(int number = 1) const { return BoardProbe::buttonText(board(), card(number)); }
    QStringList itemStatuses(int number = 1) const { return BoardProbe::itemStatuses(board(), card(number)); }
    void tap(int number = 1) const { BoardProbe::tap(board(), card(number)); }
    // Picks a word in the selector of the item row at `row`, as the user's choice does.
    void choose(int number, int row, const QString &word) const
    {
        QVERIFY(BoardProbe::choose(board(), card(number), row, word));
    }
    HomeController *controller() const { return ControllerRegistry::find<HomeController>(); }
    // "item_id:item_status" of every order update, in arrival order.
    QStringList updates() const;
    qsizetype notifications() const { return m_backOffice->requestsTo("/api/v1/order").size(); }
    qsizetype endTimes() const { return m_backOffice->requestsTo("/api/MenuMaster/updatePoskotEndTime").size(); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    QByteArray m_liveAnswer;
    int m_updateStatus = 200;
    std::unique_ptr<PageStack> m_window;
    KotTab *m_tab = nullptr;
};

namespace {

const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kUpdate = "/api/MenuMaster/updatePoskotOrder";

QJsonObject item(const QString &id, const QString &status)
{
    return {{"item_id", id}, {"itemName", "Dal " + id}, {"quantity", "1"}, {"item_status", status},
            {"category_id", "3"}};
}

QJsonObject section(const QJsonArray &items, const QString &name = QStringLiteral("Tandoor"))
{
    return {{"section_id", name}, {"section_name", name}, {"section_category_ids", "3"}, {"itemList", items}};
}

QJsonObject ticket(const QString &orderType, const QJsonArray &sections, int number = 1)
{
    return {{"order_id", QString::number(100 + number)},
            {"kot_id", QStringLiteral("KOT-%1").arg(number)},
            {"order_type", orderType},
            {"pos_user_name", "Asha"},
            {"kot_status", "Pending"},
            {"category_ids", "3"},
            {"kot_start_time", "03/02/2026 12:00:00"}, // fixed: two fetches must agree
            {"sectionData", sections}};
}

// One section whose items are numbered from 1 and carry these statuses.
QJsonArray itemsWith(const QStringList &statuses)
{
    QJsonArray items;
    for (int index = 0; index < statuses.size(); ++index)
        items.append(item(QString::number(index + 1), statuses.at(index)));
    return items;
}

} // namespace

void TestKotActions::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestKotActions::init()
{
    m_home = std::make_unique<TempHome>();
    // These finishes are sent at once; taking one back has its own tests.
    KitchenSettings::instance()->setUndoSeconds(0);
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_liveAnswer = "{}";
    m_updateStatus = 200;
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        if (request.target == kLive)
            answer.body = m_liveAnswer;
        else if (request.path() == kUpdate)
            answer.status = m_updateStatus;
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    addresses.live = QStringLiteral("http://127.0.0.1:9"); // nothing listens: the board's connection retries
    ServiceAddresses::setCurrent(addresses);
    setCurrentShopId(QStringLiteral("42"));
    ControllerRegistry::put(std::make_unique<HomeController>());
}

void TestKotActions::cleanup()
{
    m_window.reset();
    m_tab = nullptr;
    ControllerRegistry::clear();
    m_backOffice.reset();
    m_home.reset();
}

void TestKotActions::fetchLive(const QJsonArray &tickets)
{
    m_liveAnswer = QJsonDocument(QJsonObject{{"success", true}, {"data", QJsonObject{{"order_list", tickets}}}})
                       .toJson(QJsonDocument::Compact);
    // Settled, not changed: an answer the same as the last one changes nothing.
    QSignalSpy settled(controller(), &HomeController::operationSettled);
    controller()->getSocketData();
    QTRY_VERIFY(std::any_of(settled.cbegin(), settled.cend(), [](const QList<QVariant> &signal) {
        return signal.at(0).value<HomeController::Operation>() == HomeController::Operation::LiveFetch;
    }));
}

void TestKotActions::showBoard(const QJsonArray &tickets)
{
    fetchLive(tickets);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
    m_tab = new KotTab;
    m_window = std::make_unique<PageStack>(m_tab);
    m_window->resize(900, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_backOffice->clearRequests();
}

QStringList TestKotActions::updates() const
{
    QStringList sent;
    for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(kUpdate)) {
        const QUrlQuery query(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
        // The ticket's ids and the shop are the same on every update; a stray one shows in full.
        if (query.queryItemValue("kot_id") != QLatin1String("KOT-1")
            || query.queryItemValue("order_id") != QLatin1String("101")
            || query.queryItemValue("shop_id") != QLatin1String("42")) {
            sent.append(query.toString());
            continue;
        }
        sent.append(query.queryItemValue("item_id") + QLatin1Char(':') + query.queryItemValue("item_status"));
    }
    sent.sort(); // the requests run side by side and may arrive in any order
    return sent;
}

void TestKotActions::selectorChoices_data()
{
    QTest::addColumn<QJsonValue>("orderType");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QColor>("fill");

    QTest::newRow("dine in, pending") << QJsonValue("Dine In") << "Pending" << "Pending"
                                      << QStringList{"Pending", "Ready", "Served"} << AppColors::red;
    QTest::newRow("take away, pending") << QJsonValue("take away") << "Pending" << "Pending"
                                        << QStringList{"Pending", "Ready", "Picked Up"} << AppColors::red;
    QTest::newRow("home delivery, ready") << QJsonValue("HOME DELIVERY") << "Ready" << "Ready"
                                          << QStringList{"Ready", "Delivered"} << AppColors::lightGreen;
    QTest::newRow("unknown type, ready") << QJsonValue("catering") << "Ready" << "Ready"
                                         << QStringList{"Ready", "Served"} << AppColors::lightGreen;
    QTest::newRow("no type, pending") << QJsonValue() << "Pending" << "Pending"
                                      << QStringList{"Pending", "Ready", "Served"} << AppColors::red;
    QTest::newRow("status outside the choices") << QJsonValue("dine in") << "On Hold" << "On Hold"
                                                << QStringList{"Pending", "Ready", "Served"} << AppColors::primaryColor;
}

void TestKotActions::selectorChoices()
{
    QFETCH(QJsonValue, orderType);
    QFETCH(QString, status);
    QFETCH(QString, shown);
    QFETCH(QStringList, choices);
    QFETCH(QColor, fill);
    QJsonObject json = ticket(QString(), {section({item("1", status), item("2", "Cancelled")})});
    if (orderType.isNull())
        json.remove("order_type");
    else
        json.insert("order_type", orderType);
    showBoard({json});

    QCOMPARE(BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).size(), 1); // a cancelled item gets a fixed box
    QCOMPARE(itemStatuses(), (QStringList{shown, "Cancelled"}));

    // A press opens a real selector over the painted one: it offers the choices, and
    // the cook sees the same selector either way.
    const CardRun painted = BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).first();
    const QImage closed = board()->view()->viewport()->grab(board()->view()->runRect(card(), painted)).toImage();
    QCOMPARE(closed.pixelColor(4, closed.height() / 2), fill);
    StatusSelector *selector = BoardProbe::openSelector(board(), card(), 0);
    QVERIFY(selector);
    QCOMPARE(BoardProbe::choicesOf(selector), choices);
    QCOMPARE(selector->geometry(), board()->view()->runRect(card(), painted));
    QTRY_VERIFY(selector->view()->isVisible());
    selector->hidePopup();
    // The real selector, still over the painted one.
    QVERIFY(selector->isVisible());
    QCOMPARE(board()->view()->viewport()->grab(selector->geometry()).toImage(), closed);
    QTRY_VERIFY(!board()->view()->liveEditor());
    QCOMPARE(board()->view()->viewport()->grab(board()->view()->runRect(card(), painted)).toImage(), closed);
}

void TestKotActions::pendingButtonMarksWorkedItemsReady()
{
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Cancelled"}))})});
    QCOMPARE(buttonText(), "Pending");

    tap();
    QTRY_COMPARE(updates(), (QStringList{"1:2", ":2"})); // the item and the ticket (its empty item id)
    QCOMPARE(buttonText(), "Complete");
    QCOMPARE(itemStatuses(), (QStringList{"Ready", "Cancelled"}));
    QCOMPARE(controller()->kotList().first()->localKotStatus, "Complete");
    QTRY_COMPARE(notifications(), 2);
    QCOMPARE(endTimes(), 0);
}

void TestKotActions::completeButtonFinishes_data()
{
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("answer"); // "" when no question is expected
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shownWhenFinished");

    QTest::newRow("take away, all ready") << "take away" << QStringList{"Ready", "Cancelled", "Ready"} << ""
                                          << QStringList{"1:3", "3:3", ":3"}
                                          << QStringList{"Picked Up", "Cancelled", "Picked Up"};
    QTest::newRow("ready then pending, yes") << "dine in" << QStringList{"Ready", "Pending"} << "Yes"
                                             << QStringList{"1:3", "2:3", ":3"} << QStringList{"Served", "Served"};
    QTest::newRow("pending then ready, yes") << "home delivery" << QStringList{"Pending", "Ready"} << "Yes"
                                             << QStringList{"1:3", "2:3", ":3"}
                                             << QStringList{"Delivered", "Delivered"};
    QTest::newRow("ready then pending, no") << "dine in" << QStringList{"Ready", "Pending"} << "No" << QStringList{}
                                            << QStringList{};
}

void TestKotActions::completeButtonFinishes()
{
    QFETCH(QString, orderType);
    QFETCH(QStringList, statuses);
    QFETCH(QString, answer);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shownWhenFinished);
    showBoard({ticket(orderType, {section(itemsWith(statuses))})});
    QCOMPARE(buttonText(), "Complete"); // a ready item completes the ticket as it is drawn
    const QStringList before = itemStatuses();
    const std::shared_ptr<OrderList> record = BoardProbe::ticketAt(board(), card());

    tap();
    if (!answer.isEmpty()) {
        QTRY_COMPARE(m_window->count(), 2);
        auto *dialog = m_window->findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QCOMPARE(m_backOffice->requests().size(), 0); // nothing happens while it asks
        QTest::mouseClick(answer == "Yes" ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        QTRY_COMPARE(m_window->count(), 1);
    }
    if (sent.isEmpty()) {
        QCOMPARE(buttonText(), "Complete");
        QCOMPARE(itemStatuses(), before);
        QVERIFY(!record->isTimerStopped);
        QCOMPARE(m_backOffice->requests().size(), 0);
        return;
    }
    QTRY_COMPARE(updates(), sent);
    QCOMPARE(buttonText(), "Finish");
    QCOMPARE(itemStatuses(), shownWhenFinished);
    QVERIFY(record->isTimerStopped);
    QTRY_COMPARE(endTimes(), 1);
    // The card shows its final state, then leaves about a second later.
    QSignalSpy changed(controller(), &HomeController::kotListChanged);
    QVERIFY(changed.wait(3000));
    QVERIFY(controller()->kotList().isEmpty());
    QVERIFY(board()->showsNoData());
    QCOMPARE(notifications(), sent.size());
}

void TestKotActions::readyOnOneItemCompletesTicket()
{
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))}),
               ticket("dine in", {section(itemsWith({"Pending"}))}, 2)});
    QSignalSpy settled(controller(), &HomeController::operationSettled);
    const qint64 layouts = board()->view()->model().layoutsComputed();

    choose(1, 1, "Ready");
    QTRY_COMPARE(buttonText(), "Complete");
    QCOMPARE(board()->view()->model().layoutsComputed(), layouts + 1); // only the changed card is laid out again
    QCOMPARE(buttonText(2), "Pending");
    QCOMPARE(itemStatuses(), (QStringList{"Pending", "Ready"}));
    QVERIFY(settled.wait());
    QCOMPARE(updates(), QStringList{"2:2"}); // no ticket update
    QCOMPARE(settled.first().at(0).value<HomeController::Operation>(), HomeController::Operation::ItemUpdate);
}

void TestKotActions::finalWordOnItemRemovesWhatEmptied_data()
{
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QJsonArray>("sections");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("sectionsLeft"); // -1: the ticket is gone
    QTest::addColumn<QStringList>("itemsLeft");

    QTest::newRow("only item") << "home delivery" << QJsonArray{section({item("7", "Pending")})} << "Delivered"
                               << -1 << QStringList{};
    QTest::newRow("last item of a section")
        << "dine in" << QJsonArray{section({item("7", "Ready")}), section({item("8", "Pending")}, "Grill")}
        << "Served" << 1 << QStringList{"Pending"};
    QTest::newRow("one of two items") << "take away" << QJsonArray{section({item("7", "Pending"), item("8", "Ready")})}
                                      << "Picked Up" << 1 << QStringList{"Ready"};
}

void TestKotActions::finalWordOnItemRemovesWhatEmptied()
{
    QFETCH(QString, orderType);
    QFETCH(QJsonArray, sections);
    QFETCH(QString, word);
    QFETCH(int, sectionsLeft);
    QFETCH(QStringList, itemsLeft);
    showBoard({ticket(orderType, sections)});
    const std::shared_ptr<OrderList> record = BoardProbe::ticketAt(board(), card());
    QSignalSpy settled(controller(), &HomeController::operationSettled);

    choose(1, 0, word);
    if (sectionsLeft < 0) {
        QTRY_VERIFY(board()->showsNoData());
        QVERIFY(controller()->kotList().isEmpty());
    } else {
        QTRY_COMPARE(itemStatuses(), itemsLeft);
        QCOMPARE(record->sectionData->size(), sectionsLeft);
        QCOMPARE(controller()->kotList().size(), 1);
    }
    QVERIFY(settled.wait());
    QCOMPARE(updates(), QStringList{"7:3"}); // and no ticket update
    QTRY_COMPARE(notifications(), 1);
}

void TestKotActions::refusedUpdateSendsNoNotificationAndUndoesNothing()
{
    m_updateStatus = 409;
    showBoard({ticket("dine in", {section(itemsWith({"Pending"}))})});
    QSignalSpy settled(controller(), &HomeController::operationSettled);

    const QRegularExpression refusal(QStringLiteral("^\"KOT-\\S+\": the back office refused the change \\(409\\)"));
    QTest::ignoreMessage(QtWarningMsg, refusal);
    QTest::ignoreMessage(QtWarningMsg, refusal);
    tap();
    QTRY_COMPARE(settled.size(), 2);
    for (const QList<QVariant> &signal : settled)
        QCOMPARE(signal.at(2).value<HomeController::Outcome>(), HomeController::Outcome::Failed);
    QCOMPARE(updates(), (QStringList{"1:2", ":2"}));
    QCOMPARE(notifications(), 0);
    QCOMPARE(buttonText(), "Complete");
    QCOMPARE(itemStatuses(), QStringList{"Ready"});
}

void TestKotActions::removalAfterRefetchLeavesFreshTicket()
{
    const QJsonArray tickets{ticket("take away", {section(itemsWith({"Ready"}))})};
    showBoard(tickets);
    tap();
    QTRY_COMPARE(endTimes(), 1);
    // Every change is through, but the back office still lists the ticket: a refetch
    // before the removal is due keeps the finished ticket off all the same, and the
    // removal then finds nothing left to do.
    QTRY_COMPARE(controller()->outbox()->size(), 0);
    fetchLive(tickets);
    QCOMPARE(controller()->kotList().size(), 0);

    QSignalSpy changed(controller(), &HomeController::kotListChanged);
    QVERIFY(!changed.wait(KotActions::removalDelayMs + 500));
    QCOMPARE(controller()->kotList().size(), 0);
    QCOMPARE(BoardProbe::cardCount(board()), 0);
}

void TestKotActions::keyboardWorksTheControls()
{
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))})});
    BoardView *view = board()->view();
    const auto focusedPart = [view] {
        const auto [card, run] = view->focusedControl();
        return card < 0 ? QString() : view->model().geometryAt(card)->runs.at(run).text;
    };
    // Tab through the board: its controls in order, the selectors then the button.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QCOMPARE(view->focusedControl().first, -1);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(focusedPart(), QStringLiteral("Pending"));
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(focusedPart(), QStringLiteral("Pending")); // the ticket button
    QCOMPARE(view->focusedControl().second,
             BoardProbe::runIndex(board(), card(), BoardProbe::runs(board(), card(), {CardPart::TicketButton}).first()));
    QTest::keyClick(view, Qt::Key_Backtab);
    QCOMPARE(view->focusedControl().second,
             BoardProbe::runIndex(board(), card(), BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).last()));

    // Space opens a selector; Enter on the button taps it.
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(view->liveEditor());
    view->liveEditor()->hidePopup();
    QTRY_VERIFY(!view->liveEditor());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(buttonText(), "Complete");
    QTRY_COMPARE(updates(), (QStringList{"1:2", "2:2", ":2"}));
}

QTEST_MAIN(TestKotActions)
#include "tst_kot_actions.moc"
