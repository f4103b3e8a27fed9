// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "constants/app_colors.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "recording_http_server.h"
#include "screen/boards/all_day_counts_panel.h"
#include "screen/boards/board_view.h"
#include "screen/boards/kot_actions.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_root.h"
#include "ticket_json.h"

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

// The live board's controls, driven on real cards of a KotTab fed by the real live
// feed; every request lands on a recording loopback server.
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
    void openSelectorFollowsARefresh_data();
    void openSelectorFollowsARefresh();
    void choiceLandsOnTheRecordListedWhenItIsMade_data();
    void choiceLandsOnTheRecordListedWhenItIsMade();
    void finishQuestionFollowsARefresh_data();
    void finishQuestionFollowsARefresh();

private:
    void fetchLive(const QJsonArray &tickets);
    // The live board with these tickets, inside a window's page stack (for the dialog).
    void showBoard(const QJsonArray &tickets);
    // Valid after showBoard(); before that there is no tab to ask.
    TicketBoard *board() const { return m_tab->board(); }
    // The card of ticket "KOT-<number>", or -1.
    int card(int number = 1) const { return BoardProbe::cardOf(board(), QStringLiteral("KOT-%1").arg(number)); }
    QString buttonText(int number = 1) const { return BoardProbe::buttonText(board(), card(number)); }
    QStringList itemStatuses(int number = 1) const { return BoardProbe::itemStatuses(board(), card(number)); }
    void tap(int number = 1) const { BoardProbe::tap(board(), card(number)); }
    // Picks a word in the selector of the item row at `row`, as the user's choice does.
    void choose(int number, int row, const QString &word) const
    {
        // A failed check leaves this helper alone. The test is marked as failed but goes on, so
        // later checks may fail as a consequence.
        QVERIFY(BoardProbe::choose(board(), card(number), row, word));
    }
    // Where the selector of the item with this "item_id" is painted on KOT-1's card.
    QRect selectorOf(const QString &itemId) const;
    // Picks `word` in a selector already open, as the cook's choice in its list does.
    static void pick(StatusSelector *selector, const QString &word);
    LiveFeed &live() const { return m_root->live(); }
    // "item_id:item_status" of every order update of this ticket, sorted.
    QStringList updates(const QString &kotId = QStringLiteral("KOT-1"),
                        const QString &orderId = QStringLiteral("101")) const;
    // The texts of the toasts on show.
    QStringList toasts() const;
    // Order updates that the back office accepts are each followed by one notification, so the
    // tests hold this count against the number of updates.
    qsizetype notifications() const { return m_backOffice->requestsTo("/api/v1/order").size(); }
    qsizetype endTimes() const { return m_backOffice->requestsTo("/api/MenuMaster/updatePoskotEndTime").size(); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<AppRoot> m_root;
    QByteArray m_liveAnswer;
    // The HTTP status given to order updates. init() sets it back to 200, and a test that wants
    // refusals changes it before its gesture.
    int m_updateStatus = 200;
    std::unique_ptr<PageStack> m_window;
    // Not owned here. The tab lives in m_window's page stack, which is why cleanup() clears this
    // pointer right after the window.
    KotTab *m_tab = nullptr;
};

namespace {

// The live list is matched on its full target, while updates are matched on the path alone because
// their query carries the change.
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kUpdate = "/api/MenuMaster/updatePoskotOrder";

QJsonObject item(const QString &id, const QString &status)
{
    // The id goes into the name as well, so item 3 is counted as "Dal 3" in the all-day counts and
    // can be told from the others.
    return TicketJson::Item(id).name("Dal " + id).quantity("1").status(status).categoryId("3");
}

QJsonObject section(const QJsonArray &items, const QString &name = QStringLiteral("Tandoor"))
{
    // The section's name serves as its id too, so two sections on one ticket need different names.
    return TicketJson::Section(name).id(name).categoryIds("3").items(items);
}

QJsonObject ticket(const QString &orderType, const QJsonArray &sections, int number = 1)
{
    // Number 1 gives ticket KOT-1 of order 101, the defaults of updates().
    return TicketJson::numbered(number).orderType(orderType).userName("Asha").sections(sections);
}

// One section whose items are numbered from 1 and carry these statuses.
QJsonArray itemsWith(const QStringList &statuses)
{
    // {"Pending", "Cancelled"} gives item 1 Pending and item 2 Cancelled, so an expected "1:2"
    // names the first status in the list.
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
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_liveAnswer = "{}";
    m_updateStatus = 200;
    // Requests that are neither the live list nor an order update, such as notifications and end
    // times, get the default answer. The members are read per request, so a test can change them
    // at any point.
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
    m_root = makeTestRoot(addresses);
    // These finishes are sent at once; taking one back has its own tests.
    m_root->kitchen().setUndoSeconds(0);
}

void TestKotActions::cleanup()
{
    // The tab works on the feed, actions and settings of the app root, so the window that holds it
    // must go before the root does.
    m_window.reset();
    m_tab = nullptr;
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

void TestKotActions::fetchLive(const QJsonArray &tickets)
{
    m_liveAnswer = TicketJson::answer(tickets);
    // Settled, not changed: an answer the same as the last one changes nothing.
    QSignalSpy settled(&live(), &LiveFeed::fetchSettled);
    live().refresh();
    // Settling is asynchronous. On a timeout this returns to the caller, which then works with the
    // list as it was.
    QTRY_VERIFY(!settled.isEmpty());
}

void TestKotActions::showBoard(const QJsonArray &tickets)
{
    // Fetched before the tab is built, so that the board has its cards from the start.
    fetchLive(tickets);
    // Building the tab logs this warning. QTest swallows it once, and fails the test if it does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
    m_tab = new KotTab(live(), m_root->actions(), m_root->kitchen());
    m_window = std::make_unique<PageStack>(m_tab);
    m_window->resize(900, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The fetch above has been recorded too. Clearing it lets the tests count from zero and state
    // that nothing was sent.
    m_backOffice->clearRequests();
}

QStringList TestKotActions::updates(const QString &kotId, const QString &orderId) const
{
    // Turns each update into a short text. Item 1 set to Ready is "1:2", to a final word "1:3"; an
    // update of the ticket has an empty item id and reads ":2" or ":3".
    QStringList sent;
    for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(kUpdate)) {
        const QUrlQuery query(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
        // The ticket's ids and the shop are the same on every update; a stray one shows in full.
        if (query.queryItemValue("kot_id") != kotId || query.queryItemValue("order_id") != orderId
            || query.queryItemValue("shop_id") != QLatin1String("42")) {
            sent.append(query.toString());
            continue;
        }
        sent.append(query.queryItemValue("item_id") + QLatin1Char(':') + query.queryItemValue("item_status"));
    }
    // A colon sorts after the digits, which puts the ticket's own update last in the expected
    // lists, as in "1:2", "2:2", ":2".
    sent.sort(); // the requests run side by side and may arrive in any order
    return sent;
}

QRect TestKotActions::selectorOf(const QString &itemId) const
{
    // Painted runs know an item by its section and item index. The record on the card translates
    // these to an id, so the selector is found wherever a refresh has moved the item.
    const std::shared_ptr<OrderList> record = BoardProbe::ticketAt(board(), card());
    for (const CardRun &run : BoardProbe::runs(board(), card(), {CardPart::StatusSelector})) {
        if (record->sectionData->at(run.section).itemList->at(run.item).itemId == itemId)
            return board()->view()->runRect(card(), run);
    }
    // An empty rectangle when the item has no selector on the card; it can't match the geometry of
    // an open one.
    return {};
}

void TestKotActions::pick(StatusSelector *selector, const QString &word)
{
    const int index = selector->findText(word);
    QVERIFY(index >= 0);
    // Setting the index in code does not emit activated(), which Qt keeps for a user's choice, so
    // the signal is sent by hand.
    selector->setCurrentIndex(index);
    Q_EMIT selector->activated(index);
    selector->hidePopup();
}

QStringList TestKotActions::toasts() const
{
    QStringList texts;
    for (const ToastBanner *toast : m_window->findChildren<ToastBanner *>())
        texts << toast->text();
    return texts;
}

void TestKotActions::selectorChoices_data()
{
    // The order type is a JSON value so that a row can leave it null, which drops the key from the
    // ticket. "shown" is the text on the closed selector, "choices" what its list offers, and
    // "fill" its background.
    QTest::addColumn<QJsonValue>("orderType");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QColor>("fill");

    // Order types match whatever their case: "Dine In" here and "HOME DELIVERY" below get the
    // final words Served and Delivered.
    QTest::newRow("dine in, pending") << QJsonValue("Dine In") << "Pending"
                                      << "Pending" << QStringList{"Pending", "Ready", "Served"} << AppColors::red;
    QTest::newRow("take away, pending") << QJsonValue("take away") << "Pending"
                                        << "Pending" << QStringList{"Pending", "Ready", "Picked Up"} << AppColors::red;
    // A ready item is not offered Pending, so its list has just Ready and the final word.
    QTest::newRow("home delivery, ready") << QJsonValue("HOME DELIVERY") << "Ready"
                                          << "Ready" << QStringList{"Ready", "Delivered"} << AppColors::lightGreen;
    // An unknown order type falls back to Served, and so does a missing one.
    QTest::newRow("unknown type, ready") << QJsonValue("catering") << "Ready"
                                         << "Ready" << QStringList{"Ready", "Served"} << AppColors::lightGreen;
    QTest::newRow("no type, pending") << QJsonValue() << "Pending"
                                      << "Pending" << QStringList{"Pending", "Ready", "Served"} << AppColors::red;
    // A status outside the known ones is shown as it came, while the list offers what a pending
    // item gets. The fill is the primary colour, neither the red of Pending nor the green of
    // Ready.
    QTest::newRow("status outside the choices")
        << QJsonValue("dine in") << "On Hold"
        << "On Hold" << QStringList{"Pending", "Ready", "Served"} << AppColors::primaryColor;
    // No status reads as Pending for the choices, but shows as sent: an empty selector.
    QTest::newRow("no status") << QJsonValue("dine in") << "<absent>"
                               << "" << QStringList{"Pending", "Ready", "Served"} << AppColors::primaryColor;
    // An empty status and a missing one must give the same selector, though they reach the record
    // in different ways.
    QTest::newRow("an empty status") << QJsonValue("dine in") << ""
                                     << "" << QStringList{"Pending", "Ready", "Served"} << AppColors::primaryColor;
}

void TestKotActions::selectorChoices()
{
    QFETCH(QJsonValue, orderType);
    QFETCH(QString, status);
    QFETCH(QString, shown);
    QFETCH(QStringList, choices);
    QFETCH(QColor, fill);
    // "<absent>" marks the row whose item has no status key at all, which JSON keeps apart from an
    // empty text.
    QJsonObject first = item("1", status);
    if (status == QLatin1String("<absent>"))
        first.remove("item_status");
    // The cancelled second item checks that such an item is drawn without a selector.
    QJsonObject json = ticket(QString(), {section({first, item("2", "Cancelled")})});
    if (orderType.isNull())
        json.remove("order_type");
    else
        json.insert("order_type", orderType);
    showBoard({json});

    QCOMPARE(BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).size(),
             1); // a cancelled item gets a fixed box
    QCOMPARE(itemStatuses(), (QStringList{shown, "Cancelled"}));

    // A press opens a real selector over the painted one: it offers the choices, and
    // the cook sees the same selector either way.
    const CardRun painted = BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).first();
    // Grabbed before the press, as the reference for both comparisons below: the real selector
    // over the painted one, and the painted one once the real one is gone.
    const QImage closed = board()->view()->viewport()->grab(board()->view()->runRect(card(), painted)).toImage();
    // Sampled near the left edge at half height, to hit the background and not the word.
    QCOMPARE(closed.pixelColor(4, closed.height() / 2), fill);
    StatusSelector *selector = BoardProbe::openSelector(board(), card(), 0);
    QVERIFY(selector);
    QCOMPARE(BoardProbe::choicesOf(selector), choices);
    QCOMPARE(selector->geometry(), board()->view()->runRect(card(), painted));
    QTRY_VERIFY(selector->view()->isVisible());
    // Closing the list leaves the selector in place for the moment. It goes on a later turn of the
    // event loop, and that gap is where its own look can be grabbed.
    selector->hidePopup();
    // The real selector, still over the painted one.
    QVERIFY(selector->isVisible());
    QCOMPARE(board()->view()->viewport()->grab(selector->geometry()).toImage(), closed);
    // Once the editor is gone the card paints its selector again, and this must look as it did
    // before the press.
    QTRY_VERIFY(!board()->view()->liveEditor());
    QCOMPARE(board()->view()->viewport()->grab(board()->view()->runRect(card(), painted)).toImage(), closed);
}

void TestKotActions::pendingButtonMarksWorkedItemsReady()
{
    // The cancelled item is there to be passed over: it keeps its status, and no update goes out
    // for it.
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Cancelled"}))})});
    QCOMPARE(buttonText(), "Pending");

    tap();
    QTRY_COMPARE(updates(), (QStringList{"1:2", ":2"})); // the item and the ticket (its empty item id)
    QCOMPARE(buttonText(), "Complete");
    QCOMPARE(itemStatuses(), (QStringList{"Ready", "Cancelled"}));
    QCOMPARE(live().tickets().first()->stage, TicketStage::Complete);
    // One notification for the item and one for the ticket.
    QTRY_COMPARE(notifications(), 2);
    // Readying the ticket does not finish it, so no end time is sent.
    QCOMPARE(endTimes(), 0);
}

void TestKotActions::completeButtonFinishes_data()
{
    // "answer" names the dialog button to press. An empty "sent" marks the row in which the finish
    // is called off.
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("answer"); // "" when no question is expected
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shownWhenFinished");

    // No question comes up although one item is not Ready, since a cancelled item does not count
    // as unfinished work. It is left out of the updates for the same reason.
    QTest::newRow("take away, all ready")
        << "take away" << QStringList{"Ready", "Cancelled", "Ready"} << "" << QStringList{"1:3", "3:3", ":3"}
        << QStringList{"Picked Up", "Cancelled", "Picked Up"};
    // The pending item is finished together with the ready one. The next row swaps their order, so
    // the question must not hang on which of them comes first.
    QTest::newRow("ready then pending, yes") << "dine in" << QStringList{"Ready", "Pending"} << "Yes"
                                             << QStringList{"1:3", "2:3", ":3"} << QStringList{"Served", "Served"};
    QTest::newRow("pending then ready, yes")
        << "home delivery" << QStringList{"Pending", "Ready"} << "Yes" << QStringList{"1:3", "2:3", ":3"}
        << QStringList{"Delivered", "Delivered"};
    QTest::newRow("ready then pending, no")
        << "dine in" << QStringList{"Ready", "Pending"} << "No" << QStringList{} << QStringList{};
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
    // Kept for the "No" answer, after which the card must read as it did before the tap.
    const QStringList before = itemStatuses();
    // Held so that the timer can still be checked on the record, whatever the list does with the
    // ticket.
    const std::shared_ptr<OrderList> record = BoardProbe::ticketAt(board(), card());

    tap();
    if (!answer.isEmpty()) {
        // The question is pushed as a second page on the window's stack, so the page count tells
        // when it opens and when it has closed.
        QTRY_COMPARE(m_window->count(), 2);
        auto *dialog = m_window->findChild<ConfirmDialog *>();
        QVERIFY(dialog);
        QCOMPARE(m_backOffice->requests().size(), 0); // nothing happens while it asks
        // Both answers are given with a real click on the dialog's button.
        QTest::mouseClick(answer == "Yes" ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        QTRY_COMPARE(m_window->count(), 1);
    }
    if (sent.isEmpty()) {
        QCOMPARE(buttonText(), "Complete");
        QCOMPARE(itemStatuses(), before);
        QVERIFY(!record->isTimerStopped);
        // A refused finish must leave the server untouched: no update, no notification and no end
        // time.
        QCOMPARE(m_backOffice->requests().size(), 0);
        return;
    }
    QTRY_COMPARE(updates(), sent);
    QCOMPARE(buttonText(), "Finish");
    QCOMPARE(itemStatuses(), shownWhenFinished);
    QVERIFY(record->isTimerStopped);
    QTRY_COMPARE(endTimes(), 1);
    // The card shows its final state, then leaves about a second later.
    QSignalSpy changed(&live(), &LiveFeed::listChanged);
    // The finished card is still listed at this point. The next list change is its removal, and
    // the limit leaves ample room for the delay.
    QVERIFY(changed.wait(3000));
    QVERIFY(live().tickets().isEmpty());
    QVERIFY(board()->showsNoData());
    // As many notifications as updates, the ticket's own included.
    QCOMPARE(notifications(), sent.size());
}

void TestKotActions::readyOnOneItemCompletesTicket()
{
    // The second ticket is a bystander: its button must keep its word, and its card must not be
    // laid out again.
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))}),
               ticket("dine in", {section(itemsWith({"Pending"}))}, 2)});
    QSignalSpy settled(&m_root->changes(), &KitchenChanges::changeSettled);
    // Taken after the first drawing, so the difference below counts just the layouts caused by the
    // choice.
    const qint64 layouts = board()->view()->model().layoutsComputed();

    // Row 1 is the second item, hence "2:2" in the updates further down.
    choose(1, 1, "Ready");
    QTRY_COMPARE(buttonText(), "Complete");
    QCOMPARE(board()->view()->model().layoutsComputed(), layouts + 1); // only the changed card is laid out again
    QCOMPARE(buttonText(2), "Pending");
    QCOMPARE(itemStatuses(), (QStringList{"Pending", "Ready"}));
    QVERIFY(settled.wait());
    QCOMPARE(updates(), QStringList{"2:2"}); // no ticket update
    // The signal's first argument tells what kind of change settled: an item's, not the ticket's.
    QCOMPARE(settled.first().at(0).value<KitchenChanges::Change>(), KitchenChanges::Change::Item);
}

void TestKotActions::finalWordOnItemRemovesWhatEmptied_data()
{
    // The item given the final word is number 7 in each row, so the update expected is the same
    // "7:3" whatever else leaves the card.
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QJsonArray>("sections");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("sectionsLeft"); // -1: the ticket is gone
    QTest::addColumn<QStringList>("itemsLeft");

    QTest::newRow("only item") << "home delivery" << QJsonArray{section({item("7", "Pending")})} << "Delivered" << -1
                               << QStringList{};
    // Item 7 empties its section, which goes too. The ticket stays with the Grill section and its
    // pending item.
    QTest::newRow("last item of a section")
        << "dine in" << QJsonArray{section({item("7", "Ready")}), section({item("8", "Pending")}, "Grill")} << "Served"
        << 1 << QStringList{"Pending"};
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
    // Held from before the choice to check that the sections are removed from this very record
    // while it stays listed.
    const std::shared_ptr<OrderList> record = BoardProbe::ticketAt(board(), card());
    QSignalSpy settled(&m_root->changes(), &KitchenChanges::changeSettled);

    choose(1, 0, word);
    if (sectionsLeft < 0) {
        // An emptied ticket leaves the board without passing through Finish.
        QTRY_VERIFY(board()->showsNoData());
        QVERIFY(live().tickets().isEmpty());
    } else {
        QTRY_COMPARE(itemStatuses(), itemsLeft);
        QCOMPARE(record->sectionData->size(), sectionsLeft);
        QCOMPARE(live().tickets().size(), 1);
    }
    QVERIFY(settled.wait());
    // The item's update goes alone, even in the row where the ticket leaves with it.
    QCOMPARE(updates(), QStringList{"7:3"}); // and no ticket update
    QTRY_COMPARE(notifications(), 1);
}

void TestKotActions::refusedUpdateSendsNoNotificationAndUndoesNothing()
{
    // Set before the tap so that both of its updates are refused.
    m_updateStatus = 409;
    showBoard({ticket("dine in", {section(itemsWith({"Pending"}))})});
    QSignalSpy settled(&m_root->changes(), &KitchenChanges::changeSettled);

    const QRegularExpression refusal(QStringLiteral("^\"KOT-\\S+\": the back office refused the change \\(409\\)"));
    // Each call swallows one message, and the tap sends two updates, one for the item and one for
    // the ticket. Hence the same pattern twice.
    QTest::ignoreMessage(QtWarningMsg, refusal);
    QTest::ignoreMessage(QtWarningMsg, refusal);
    tap();
    // A refusal settles a change just as a success does; the signal's second argument tells them
    // apart.
    QTRY_COMPARE(settled.size(), 2);
    for (const QList<QVariant> &signal : settled)
        QCOMPARE(signal.at(1).value<Settled::Outcome>(), Settled::Outcome::Failed);
    QCOMPARE(updates(), (QStringList{"1:2", ":2"}));
    // A notification follows an accepted update, so here there are none. The card still keeps what
    // the cook did.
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
    QTRY_COMPARE(m_root->outbox().size(), 0);
    // The same answer again, still with the ticket and its Ready item. It must not bring the card
    // back, even though the outbox has nothing left to lay over it.
    fetchLive(tickets);
    QCOMPARE(live().tickets().size(), 0);

    QSignalSpy changed(&live(), &LiveFeed::listChanged);
    // Waits 500 ms past the time at which the removal is due. A list change within that span would
    // mean the removal did something after all.
    QVERIFY(!changed.wait(KotActions::removalDelayMs + 500));
    QCOMPARE(live().tickets().size(), 0);
    QCOMPARE(BoardProbe::cardCount(board()), 0);
}

void TestKotActions::keyboardWorksTheControls()
{
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))})});
    BoardView *view = board()->view();
    // The text of the control that has the keyboard, or an empty one while none has it.
    // focusedControl() gives a card and an index into that card's runs, with card -1 for none.
    const auto focusedPart = [view] {
        const auto [card, run] = view->focusedControl();
        return card < 0 ? QString() : view->model().geometryAt(card)->runs.at(run).text;
    };
    // Tab through the board: its controls in order, the selectors then the button.
    m_window->activateWindow();
    // Keyboard focus needs an active window, so this has to hold before the view can take the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    view->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(view->hasFocus());
    // Focus on the view alone selects no control; the first Tab does.
    QCOMPARE(view->focusedControl().first, -1);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(focusedPart(), QStringLiteral("Pending"));
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(focusedPart(), QStringLiteral("Pending")); // the ticket button
    // Selectors and button all read "Pending" on this card, so the text can't tell them apart. The
    // run index can.
    QCOMPARE(
        view->focusedControl().second,
        BoardProbe::runIndex(board(), card(), BoardProbe::runs(board(), card(), {CardPart::TicketButton}).first()));
    QTest::keyClick(view, Qt::Key_Backtab);
    QCOMPARE(
        view->focusedControl().second,
        BoardProbe::runIndex(board(), card(), BoardProbe::runs(board(), card(), {CardPart::StatusSelector}).last()));

    // Space opens a selector; Enter on the button taps it.
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(view->liveEditor());
    // The list is closed without a choice, so nothing is sent and both items are still pending for
    // the tap below.
    view->liveEditor()->hidePopup();
    QTRY_VERIFY(!view->liveEditor());
    // The opened list was a window of its own and may have taken the activation, so the window is
    // made active again before more keys are sent.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    view->setFocus(Qt::OtherFocusReason);
    // One Tab leads from the second selector to the button, which shows that the view kept its
    // place while the selector was open.
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(buttonText(), "Complete");
    // Both items and the ticket: Return on the button does the same as a tap.
    QTRY_COMPARE(updates(), (QStringList{"1:2", "2:2", ":2"}));
}

void TestKotActions::openSelectorFollowsARefresh_data()
{
    QTest::addColumn<QJsonArray>("refreshed"); // KOT-1 as the next fetch brings it; none: it left
    QTest::addColumn<QString>("word");         // chosen in the selector still open; none: it closed
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("counts");

    // Lines of the all-day counts, a dish and its number: "Dal 3 1" is one Dal 3, the item on the
    // other ticket. It stays in each row.
    const QStringList allDishes{"Dal 1 1", "Dal 2 1", "Dal 3 1"};
    const QJsonArray asBefore{section(itemsWith({"Pending", "Pending"}))};
    QTest::newRow("same ticket, new records, ready")
        << asBefore << "Ready" << QStringList{"1:2"} << QStringList{"Ready", "Pending"} << "Complete" << allDishes;
    // The final word takes item 1 off the card and out of the counts, and the stage stays Pending
    // as item 2 is not ready.
    QTest::newRow("same ticket, new records, served")
        << asBefore << "Served" << QStringList{"1:3"} << QStringList{"Pending"} << "Pending"
        << QStringList{"Dal 2 1", "Dal 3 1"};
    // Item 1 moves from first place in the first section to second place in another. The choice
    // must land on it by id: by its old position it would have served item 9.
    QTest::newRow("its item moved") << QJsonArray{section({item("9", "Pending")}, "Grill"),
                                                  section({item("2", "Pending"), item("1", "Pending")})}
                                    << "Served" << QStringList{"1:3"} << QStringList{"Pending", "Pending"} << "Pending"
                                    << QStringList{"Dal 2 1", "Dal 3 1", "Dal 9 1"};
    // A change to item 2 does not concern the open selector, which stays and can still be used.
    QTest::newRow("another item changed")
        << QJsonArray{section(itemsWith({"Pending", "Ready"}))} << "Ready" << QStringList{"1:2"}
        << QStringList{"Ready", "Ready"} << "Complete" << allDishes;
    // Its choices no longer hold: the selector closes.
    QTest::newRow("its item changed") << QJsonArray{section(itemsWith({"Ready", "Pending"}))} << "" << QStringList{}
                                      << QStringList{"Ready", "Pending"} << "Complete" << allDishes;
    // Without its item the selector has nothing to act on and closes. Nothing is sent, and Dal 1
    // drops out of the counts.
    QTest::newRow("its item left") << QJsonArray{section({item("2", "Pending")})} << "" << QStringList{}
                                   << QStringList{"Pending"} << "Pending" << QStringList{"Dal 2 1", "Dal 3 1"};
    QTest::newRow("the ticket left") << QJsonArray() << "" << QStringList{} << QStringList{} << "<none>"
                                     << QStringList{"Dal 3 1"};
}

void TestKotActions::openSelectorFollowsARefresh()
{
    QFETCH(QJsonArray, refreshed);
    QFETCH(QString, word);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    QFETCH(QString, button);
    QFETCH(QStringList, counts);
    m_root->kitchen().setAllDayCountsShown(true);
    // KOT-2 comes with both fetches and keeps the board filled when KOT-1 leaves.
    const QJsonObject other = ticket("dine in", {section({item("3", "Pending")})}, 2);
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))}), other});
    // A QPointer, because a refresh may close the selector and the pointer then turns null instead
    // of dangling.
    QPointer<StatusSelector> selector = BoardProbe::openSelector(board(), card(), 0);
    QVERIFY(selector);

    // The board's next fetch brings every ticket in new records.
    fetchLive(refreshed.isEmpty() ? QJsonArray{other} : QJsonArray{ticket("dine in", refreshed), other});
    if (word.isEmpty()) {
        // The selector must be closed by the time the fetch has settled, with no wait for it.
        QVERIFY(!board()->view()->liveEditor());
    } else {
        // Still open, over the item wherever the new record holds it.
        QCOMPARE(board()->view()->liveEditor(), selector.data());
        // Found by item id, so this also holds in the row where the item has moved.
        QCOMPARE(selector->geometry(), selectorOf("1"));
        pick(selector, word);
    }
    // In rows that send nothing this passes at once.
    QTRY_COMPARE(updates(), sent);
    QCOMPARE(itemStatuses(), shown);
    QCOMPARE(buttonText(), button);
    QCOMPARE(m_tab->countsPanel()->lines(), counts);
}

void TestKotActions::choiceLandsOnTheRecordListedWhenItIsMade_data()
{
    // The choice is already made in both rows. What differs is the list that it finds when it is
    // carried out.
    QTest::addColumn<bool>("stillListed"); // in a new record; else taken off the board
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("in a new record") << true << QStringList{"1:2"};
    QTest::newRow("off the board") << false << QStringList{};
}

void TestKotActions::choiceLandsOnTheRecordListedWhenItIsMade()
{
    QFETCH(bool, stillListed);
    QFETCH(QStringList, sent);
    showBoard({ticket("dine in", {section(itemsWith({"Pending", "Pending"}))})});
    const std::shared_ptr<OrderList> old = live().tickets().first();
    QPointer<StatusSelector> selector = BoardProbe::openSelector(board(), card(), 0);
    QVERIFY(selector);

    // The choice is made; before it is carried out, the list changes under it.
    pick(selector, "Ready");
    // A second record with the same content, as a fetch would bring. The old one is kept to show
    // that the choice did not land on it.
    const auto fresh = std::make_shared<OrderList>(*old);
    // Done before the event loop turns again, so the choice is still on its way when the record is
    // swapped or removed.
    QVERIFY(stillListed ? live().putBack(fresh, old) : live().remove(old));
    QCoreApplication::processEvents();
    // The record that the selector was opened on is no longer the board's and stays as it was.
    QCOMPARE(old->sectionData->first().itemList->first().status, ItemStatus::Pending);
    if (stillListed) {
        // Compares pointers: the list must hold this very record, not another with the same
        // content.
        QCOMPARE(live().tickets(), TicketList{fresh});
        QCOMPARE(fresh->sectionData->first().itemList->first().status, ItemStatus::Ready);
        QCOMPARE(itemStatuses(), (QStringList{"Ready", "Pending"}));
        QCOMPARE(buttonText(), "Complete");
    } else {
        QVERIFY(live().tickets().isEmpty());
        // Nothing waits to be sent, and nothing went.
        QCOMPARE(m_root->outbox().size(), 0);
    }
    QTRY_COMPARE(updates(), sent);
}

void TestKotActions::finishQuestionFollowsARefresh_data()
{
    // A ticket may come without an id. The question then has to find it again by other means, and
    // the toast names its order instead.
    QTest::addColumn<bool>("withKotId");
    QTest::addColumn<bool>("stillListed"); // the next fetch brings it in a new record; else without it
    QTest::addColumn<QString>("toast");    // none: the question stays until answered

    QTest::newRow("in a new record") << true << true << "";
    QTest::newRow("without a ticket id, in a new record") << false << true << "";
    QTest::newRow("left the board") << true << false << "KOT-1 was finished elsewhere";
    QTest::newRow("without a ticket id, left the board")
        << false << false << "The ticket of order 101 was finished elsewhere";
}

void TestKotActions::finishQuestionFollowsARefresh()
{
    QFETCH(bool, withKotId);
    QFETCH(bool, stillListed);
    QFETCH(QString, toast);
    // One ready and one pending item: Complete, but with work left, so the tap asks.
    QJsonObject asked = ticket("dine in", {section(itemsWith({"Ready", "Pending"}))});
    if (!withKotId)
        asked.remove("kot_id");
    const QJsonObject other = ticket("dine in", {section({item("3", "Ready")})}, 2);
    showBoard({asked, other});
    // Looks the card up by its order, since card() goes by the ticket id, which half of the rows
    // leave out.
    const auto askedCard = [this] {
        for (int card = 0; card < BoardProbe::cardCount(board()); ++card) {
            if (BoardProbe::ticketAt(board(), card)->orderId == QLatin1String("101"))
                return card;
        }
        return -1;
    };
    QCOMPARE(BoardProbe::buttonText(board(), askedCard()), "Complete");
    BoardProbe::tap(board(), askedCard());
    QTRY_COMPARE(m_window->count(), 2);
    auto *dialog = m_window->findChild<ConfirmDialog *>();
    QVERIFY(dialog);

    fetchLive(stillListed ? QJsonArray{asked, other} : QJsonArray{other});
    // An empty id makes updates() expect an empty "kot_id" on each request; one that carried an id
    // would show up in full.
    const QString kotId = withKotId ? QStringLiteral("KOT-1") : QString();
    if (!stillListed) {
        // Withdrawn at once, with a word why; nothing is sent.
        QCOMPARE(m_window->count(), 1);
        QCOMPARE(toasts(), QStringList{toast});
        // Gives work still queued a turn, so that a late finish would be caught by the checks
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(m_root->outbox().size(), 0);
        QCOMPARE(updates(kotId), QStringList());
        QCOMPARE(endTimes(), 0);
        // The question was about the other ticket: KOT-2 is also Complete and could be finished,
        // but must stay as it is.
        QCOMPARE(BoardProbe::buttonText(board(), card(2)), "Complete");
        return;
    }
    // The refresh put a new record in place of the one asked about, and the question stays open
    // over it.
    QCOMPARE(m_window->count(), 2);
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->count(), 1);
    // The ticket the board holds now is finished: its card shows it, then leaves.
    QCOMPARE(BoardProbe::buttonText(board(), askedCard()), "Finish");
    QCOMPARE(BoardProbe::itemStatuses(board(), askedCard()), (QStringList{"Served", "Served"}));
    QTRY_COMPARE(updates(kotId), (QStringList{"1:3", "2:3", ":3"}));
    // The removal comes with a delay, so this waits for the card to go. It must work on the new
    // record, with or without a ticket id.
    QTRY_COMPARE(askedCard(), -1);
    QCOMPARE(live().tickets().size(), 1);
    QCOMPARE(BoardProbe::buttonText(board(), card(2)), "Complete");
    // The cook finished the ticket here, so no word about it being finished elsewhere may appear.
    QCOMPARE(toasts(), QStringList());
}

QTEST_MAIN(TestKotActions)
#include "tst_kot_actions.moc"
