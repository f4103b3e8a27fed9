// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/kept_lists.h"
#include "fake_clock.h"
#include "offline_store/kept_list_store.h"
#include "recording_http_server.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "settings/shop_context.h"
#include "temp_home.h"
#include "test_services.h"
#include "ticket_json.h"
#include "ticket_lists.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using Operation = HomeController::Operation;
using Outcome = HomeController::Outcome;

// The lists of the home screen's other tabs (the served, pending and cancelled boards
// and their counts) against a back office on loopback; the live board's list is the
// live feed's.
class TestHomeController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void checkOrderCategoryIds_data();
    void checkOrderCategoryIds();
    void pendingListSharesTheModelsTickets();
    void countsAndCancelledTickets();
    void servedCountReadsWhatTheBoardReads_data();
    void servedCountReadsWhatTheBoardReads();
    void boardFetchEmptiesAtOnceAndRefreshesItsCount();
    void answerForALeftTabIsDropped();
    void unnumberedTicketsGoLast();
    void boardAnswersAreNumbered();
    void failedFetchesKeepState_data();
    void failedFetchesKeepState();
    void tickAdvancesRunningTicketsOnly();
    void keptCountsReadAsFreshOnes_data();
    void keptCountsReadAsFreshOnes();

private:
    using Answer = RecordingHttpServer::Answer;

    // The key is the whole request target, path and query string, and the script from init() looks
    // it up as each request arrives. A new entry therefore changes the replies to later requests,
    // not to one that was already answered.
    void answer(const QByteArray &target, const Answer &answer) { m_answers.insert(target, answer); }
    void answerTickets(const QByteArray &target, const QJsonArray &tickets);
    // Keeps every request to the back office open until answerHeld().
    void holdEveryRequest();
    // Counts the operationSettled signals a spy has recorded for one operation: argument 0 is the
    // operation and argument 2 the outcome. Without an outcome, all of them count. The number runs
    // from the creation of the spy, so a test that fetches twice waits for 1 and then for 2.
    static int settled(const QSignalSpy &spy, Operation operation, std::optional<Outcome> outcome = {});

    ServiceAddresses addresses() const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    // Read by the server's script through `this`, so it has to live as long as the server does. A
    // target without an entry gets a default Answer.
    QHash<QByteArray, Answer> m_answers;
    std::unique_ptr<TestServices> m_services;
    // Every controller here is built on this one object, and one test changes its shop id between
    // requests. init() puts 42 back.
    ShopContext m_shop{QStringLiteral("42")};
};

namespace {

// The tab of status "5" has a target of its own, without a status_id; the other tabs use
// statusTarget().
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";

// Builds the target byte for byte as the controller sends it. The order of the parameters matters,
// because m_answers is matched on the complete text.
QByteArray statusTarget(const char *statusId)
{
    return QByteArray("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=") + statusId;
}

using TicketLists::kotIds;
using TicketLists::ticket;

QByteArray envelope(const QJsonArray &tickets)
{
    return TicketJson::answer(tickets);
}

QStringList kotIds(const KotModel &model)
{
    // The marker keeps a model without a list apart from one whose list is empty, which gives an
    // empty QStringList.
    return model.tickets() ? kotIds(*model.tickets()) : QStringList{QStringLiteral("<no list>")};
}

// Each ticket as "kot_id/pos_user_name", in list order.
QStringList namedIds(const std::optional<QList<FinishedTicket>> &served)
{
    if (!served)
        return {QStringLiteral("<no list>")};
    QStringList ids;
    for (const FinishedTicket &ticket : *served)
        ids.append(ticket.kotId() + QLatin1Char('/') + ticket.posUserName());
    return ids;
}

// What the tab of `statusId` ("3", "4", "5") holds: the served tickets, or the count.
QStringList countMember(const HomeController &controller, const QString &statusId)
{
    if (statusId == QLatin1String("3"))
        return namedIds(controller.servedTickets());
    const std::optional<qsizetype> count =
        statusId == QLatin1String("4") ? controller.cancelItemsCount() : controller.cancelKotCount();
    return {count ? QString::number(*count) : QStringLiteral("<none>")};
}

// Writes the same form as the overload for served tickets, so a board and its count can be
// compared directly. A missing id or name becomes empty text: a K-3 without a user name reads
// "K-3/".
QStringList namedIds(const KotModel &model)
{
    if (!model.tickets())
        return {QStringLiteral("<no list>")};
    QStringList ids;
    for (const auto &ticket : *model.tickets())
        ids.append(ticket->kotId.value_or(QString()) + QLatin1Char('/') + ticket->posUserName.value_or(QString()));
    return ids;
}

} // namespace

void TestHomeController::init()
{
    m_home = std::make_unique<TempHome>();
    // The server has to exist before the services are made, since addresses() asks it for its base
    // URL.
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    // The lambda captures `this`, not a copy of the answers, so a test may set or replace an
    // answer at any time after init().
    m_backOffice->setScript(
        [this](const RecordingHttpServer::Request &request) { return m_answers.value(request.target, Answer()); });
    m_services = std::make_unique<TestServices>(addresses());
    // The shop object is a member and keeps its id from one test to the next;
    // boardAnswersAreNumbered() leaves "third" in it.
    m_shop.setShopId(QStringLiteral("42"));
    // A failure the test does not expect must not pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(getSocketData error: |erroe : )")));
}

ServiceAddresses TestHomeController::addresses() const
{
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    return addresses;
}

void TestHomeController::cleanup()
{
    // Taken down in the reverse order of init(): the services go before the server they talk to,
    // and the temporary home goes last.
    m_services.reset();
    m_backOffice.reset();
    m_home.reset();
}

void TestHomeController::answerTickets(const QByteArray &target, const QJsonArray &tickets)
{
    Answer answer;
    answer.body = envelope(tickets);
    m_answers.insert(target, answer);
}

void TestHomeController::holdEveryRequest()
{
    // This replaces the script of init(), so m_answers is no longer consulted for the rest of the
    // test. The next init() makes a new server with the usual script again.
    m_backOffice->setScript([](const RecordingHttpServer::Request &) {
        Answer answer;
        answer.hold = true;
        return answer;
    });
}

int TestHomeController::settled(const QSignalSpy &spy, Operation operation, std::optional<Outcome> outcome)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy) {
        // The outcome is compared only when the caller gave one. Tests whose rows may end either
        // way leave it out and check the outcome separately.
        if (arguments.at(0).value<Operation>() == operation
            && (!outcome || arguments.at(2).value<Outcome>() == *outcome)) {
            ++count;
        }
    }
    return count;
}

void TestHomeController::checkOrderCategoryIds_data()
{
    QTest::addColumn<QString>("terminalIds");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<bool>("matches");

    // The rows pin down a comparison of whole pieces between commas, with nothing trimmed. "3, 7"
    // holds the ids "3" and " 7", so it matches " 7" but not "7"; "4," and ",9" share the empty
    // id, and "1" is no match for "10" or "11".
    QTest::newRow("shared id") << "3,7"
                               << "7,9" << true;
    QTest::newRow("no shared id") << "3,7"
                                  << "8" << false;
    QTest::newRow("blank stays part of the id") << "3, 7"
                                                << "7" << false;
    QTest::newRow("blank on both sides") << "3, 7"
                                         << " 7" << true;
    QTest::newRow("no prefix matching") << "1"
                                        << "10,11" << false;
    QTest::newRow("empty texts are one empty id each") << ""
                                                       << "" << true;
    QTest::newRow("trailing comma gives an empty id") << "4,"
                                                      << ",9" << true;
}

void TestHomeController::checkOrderCategoryIds()
{
    QFETCH(QString, terminalIds);
    QFETCH(QString, ids);
    QFETCH(bool, matches);

    QCOMPARE(HomeController::checkOrderCategoryIds(terminalIds, ids), matches);
}

void TestHomeController::pendingListSharesTheModelsTickets()
{
    // Only the pending list is narrowed by this setting. It must be written before the fetch whose
    // answer is to be filtered.
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, "7");
    answerTickets(statusTarget("1"),
                  {ticket("K-3", "A", "7"), ticket("K-8", "B", "7"), ticket("K-9", "C", "8"), ticket("K-4", "A", "7")});

    HomeController controller(*m_services, m_shop);
    QSignalSpy listChanged(&controller, &HomeController::pendingKotListChanged);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);

    // Four tickets shrink to two: K-9 falls out because its category is 8, and K-4 because it
    // repeats the "A" of K-3, which came before it. The rest is ordered by falling number, so K-8
    // is first here although it is second in the model, which keeps the answer's order.
    QCOMPARE(kotIds(controller.pendingKotList()), QStringList({"K-8", "K-3"}));
    QCOMPARE(controller.pendingKotModel().ticketCount(), 4);
    // One signal for the whole answer, not one for each ticket.
    QCOMPARE(listChanged.size(), 1);
    QVERIFY(controller.pendingKotTimer() && controller.pendingKotTimer()->isActive());
    // An edit on the pending board is seen through the model: the records are shared.
    QCOMPARE(controller.pendingKotList().at(0).get(), controller.pendingKotModel().tickets()->at(1).get());

    // An empty answer empties the list; the running timer goes on.
    answerTickets(statusTarget("1"), {});
    controller.getTabBarLength("1");
    // The spy still holds the first settled fetch, so the second one brings the count to 2.
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
    QVERIFY(controller.pendingKotList().isEmpty());
    QCOMPARE(listChanged.size(), 2);
    QVERIFY(controller.pendingKotTimer()->isActive());
}

void TestHomeController::countsAndCancelledTickets()
{
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, "7");
    // No ticket here has the terminal's category 7, yet both are expected in the served list
    // below: that tab is not filtered by category.
    answerTickets(statusTarget("3"), {ticket("K-1", "A", "8"), ticket("K-2", "A", "9")});
    answerTickets(statusTarget("1"), {ticket("K-3", "B", "7"), ticket("K-4", "C", "8")});
    answerTickets(kCancelled, {ticket("K-5", "D", "8", "Cancelled")});
    answerTickets(statusTarget("4"), {ticket("K-6", "E", "8", "CANCELLED"), ticket("K-7", "F", "8", "Ready"),
                                      ticket("K-9", "G", "8", "Pending"), ticket("K-8", "H", "8", "cancelled")});

    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy cancelItemsChanged(&controller, &HomeController::cancelItemsCountChanged);
    for (const char *status : {"3", "1", "5", "4"})
        controller.getTabBarLength(status);
    // The four fetches run at the same time and may end in any order, so the test waits for all of
    // them before it looks at any result.
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 4);

    // Model counts take every ticket of their answer; the pending list only those kept.
    QCOMPARE(controller.servedTickets()->size(), 2);
    QCOMPARE(controller.cancelKotCount(), 1);
    // K-6 and K-8 are cancelled whatever the case of their word.
    QCOMPARE(controller.cancelItemsCount(), 2);
    // The count goes from unset to 2 in one step. A signal for each cancelled ticket would show up
    // here as more than one.
    QCOMPARE(cancelItemsChanged.size(), 1);
    QCOMPARE(kotIds(controller.pendingKotList()), QStringList({"K-3"}));

    // The board fetch of status 4 drops them too, and orders what is left.
    controller.getData("4");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    // K-9 stands before K-7 because the board orders by falling ticket number. Both have category
    // 8 while the terminal has 7, so the board of this tab is not filtered by category either.
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-9", "K-7"}));

    // A status-4 answer without a list counts 0 through an empty list.
    Answer noList;
    noList.body = R"({"data":{}})";
    answer(statusTarget("4"), noList);
    controller.getTabBarLength("4");
    // Six is four from the loop, one that getData("4") started beside its board fetch, and this
    // last one. Waiting for 5 could be satisfied by the earlier fetch, and the check below would
    // then read the old count.
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 6);
    QCOMPARE(controller.cancelItemsCount(), 0);
}

void TestHomeController::servedCountReadsWhatTheBoardReads_data()
{
    QTest::addColumn<QByteArray>("body");
    // What the count keeps of each ticket, in answer order.
    QTest::addColumn<QStringList>("served");
    // When true, the board fetch and the count fetch both have to settle as Failed, and `served`
    // holds what an earlier answer left behind.
    QTest::addColumn<bool>("refused");

    const QByteArray first = R"({"kot_id":"K-1","order_id":"A","pos_user_name":"Ann"},)"
                             R"({"kot_id":"K-2","order_id":"B","pos_user_name":"Bo"},)";
    QTest::newRow("three tickets") << QByteArray(R"({"data":{"order_list":[)" + first
                                                 + R"({"kot_id":"K-3","order_id":"C"}]}})")
                                   << QStringList{"K-1/Ann", "K-2/Bo", "K-3/"} << false;
    // The quick reader has handed two tickets over when it leaves the answer to the
    // general one, which reads all three: none may be counted twice.
    QTest::newRow("the quick reader gives up at the last ticket")
        << QByteArray(R"({"data":{"order_list":[)" + first
                      + R"({"kot_id":"K-3","order_id":"C","pos_user_name":"\ud83c\udf73 Chef"}]}})")
        << QStringList{"K-1/Ann", "K-2/Bo", QStringLiteral("K-3/\U0001F373 Chef")} << false;
    // Refused after two tickets were handed over: what was counted before stays.
    QTest::newRow("a wrong type in the last ticket") << QByteArray(
        R"({"data":{"order_list":[)" + first + R"({"kot_id":"K-3","sectionData":[{"itemList":[{"quantity":1}]}]}]}})")
                                                     << QStringList{"K-9/"} << true;
    // A null list is an answer too: it is applied and clears the earlier K-9, leaving no list at
    // all. The next row also clears it but leaves a list with nothing in it.
    QTest::newRow("no list") << QByteArray(R"({"data":{"order_list":null}})") << QStringList{"<no list>"} << false;
    QTest::newRow("an empty list") << QByteArray(R"({"data":{"order_list":[]}})") << QStringList{} << false;
}

void TestHomeController::servedCountReadsWhatTheBoardReads()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, served);
    QFETCH(bool, refused);

    // A first good answer gives the controller something to lose. K-9 must survive the refused row
    // and be gone after every other one.
    answerTickets(statusTarget("3"), {ticket("K-9", "Z")});
    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getTabBarLength("3");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);

    // The board and its count read the same answer.
    Answer same;
    same.body = body;
    answer(statusTarget("3"), same);
    controller.getData("3");
    // No outcome is named here because the refused row settles as Failed and the others as
    // Applied; the two comparisons further down tell them apart.
    QTRY_COMPARE(settled(done, Operation::BoardFetch), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch), 2);
    QCOMPARE(settled(done, Operation::CountFetch, Outcome::Failed), refused ? 1 : 0);
    QCOMPARE(settled(done, Operation::BoardFetch, Outcome::Failed), refused ? 1 : 0);
    QCOMPARE(namedIds(controller.servedTickets()), served);
    if (!refused) {
        // The board puts its tickets in ticket order; the count keeps answer order.
        QStringList board = namedIds(controller.currentKotModel());
        // The ids run from K-1 to K-3 in answer order, so sorting the text restores that order. A
        // single "<no list>" entry or an empty list is unchanged by it.
        board.sort();
        QCOMPARE(board, served);
    }
}

void TestHomeController::boardFetchEmptiesAtOnceAndRefreshesItsCount()
{
    answerTickets(kCancelled, {ticket("K-1", "A"), ticket("K-2", "B")});
    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy boardChanged(&controller, &HomeController::currentKotModelChanged);

    // One call sends two requests to the same target, one for the board and one for the tab's
    // count, which is why two requests are expected after it.
    controller.getData("5");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-2", "K-1"}));
    QCOMPARE(controller.cancelKotCount(), 2);
    QCOMPARE(m_backOffice->requests().size(), 2);
    for (const auto &request : m_backOffice->requests())
        QCOMPARE(request.target, kCancelled);

    // The next fetch empties the board before anything is sent.
    controller.getData("3");
    // Three changes: the first getData() emptied the board, its answer filled it, and this
    // getData() has emptied it again. The check comes before the event loop runs, so the emptying
    // must happen inside the call.
    QCOMPARE(boardChanged.size(), 3);
    QVERIFY(!controller.currentKotModel().data);
    // No answer was set for status 3, so the server sends a default one. Only the end of the fetch
    // matters here, not its outcome.
    QTRY_COMPARE(settled(done, Operation::BoardFetch), 2);
    // The board and its count, both for the shop signed in.
    QTRY_COMPARE(m_backOffice->requests().size(), 4);
    // Requests 0 and 1 belong to the first getData(). The two after it must have the same target,
    // so it does not matter which of them is the board's.
    QStringList targets;
    for (qsizetype i = 2; i < 4; ++i)
        targets.append(QString::fromLatin1(m_backOffice->requests().at(i).target));
    QCOMPARE(targets, QStringList(2, "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3"));
}

void TestHomeController::answerForALeftTabIsDropped()
{
    // Holds back the replies for status 3 alone. The answer for tab 5 can then overtake them,
    // although tab 3 was opened first.
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = request.target == statusTarget("3");
        return answer;
    });
    answerTickets(statusTarget("3"), {ticket("K-1", "A")});
    answerTickets(kCancelled, {ticket("K-2", "B")});

    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getData("3");
    controller.getData("5");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    // The two held requests are the board fetch and the count fetch of the tab that was left. Both
    // get the same body, but only the count may still use it.
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);
    for (const int held : m_backOffice->heldRequests())
        m_backOffice->answerHeld(held, m_answers.value(statusTarget("3")));

    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Stale), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-2"}));
    // The count of the left tab is still taken in.
    QTRY_VERIFY(controller.servedTickets());
    QCOMPARE(controller.servedTickets()->size(), 1);
}

void TestHomeController::unnumberedTicketsGoLast()
{
    // A kot_id that could forge console lines or steer a terminal is quoted and escaped.
    const QString hostile = QStringLiteral("KOT-\nlogin error : \u001b[2J");
    const QString hostileLine =
        QStringLiteral(R"(ticket id "KOT-\nlogin error : \u001b[2J" has no ticket number; listed after the )"
                       R"(numbered tickets)");
    const QString xLine =
        QStringLiteral(R"(ticket id "KOT-x" has no ticket number; listed after the numbered tickets)");
    const QString noIdLine = QStringLiteral("a ticket without a ticket id is listed after the numbered tickets");
    // Removes the key altogether, so this ticket has no id at all; it is not one with an empty id.
    QJsonObject noId = ticket("ignored", "E");
    noId.remove("kot_id");
    const QJsonArray tickets{ticket("KOT-1", "A"), ticket("KOT-x", "B", QJsonValue(), "Cancelled"),
                             ticket(hostile, "C"), ticket("KOT-3", "D"), noId};
    answerTickets(statusTarget("1"), tickets);
    answerTickets(statusTarget("4"), tickets);

    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    // ignoreMessage() swallows one matching message per call, and a test fails if an announced
    // message never comes. The helper is therefore called anew before each fetch that orders the
    // tickets, and it proves that each line is really written.
    const auto expectLines = [&] {
        for (const QString &line : {xLine, hostileLine, noIdLine})
            QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    };
    // KOT-3 and KOT-1 come first by falling number. The three without a number follow in the order
    // of the answer, the one without any id last.
    const QStringList expected{"KOT-3", "KOT-1", "KOT-x", hostile, "<none>"};

    // The pending list: ordered and ticking, as the live board's list is; one line per
    // unnumbered ticket.
    expectLines();
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.pendingKotList()), expected);
    QVERIFY(controller.pendingKotTimer() && controller.pendingKotTimer()->isActive());

    // The "Cancel Items" board leaves out the fully cancelled ticket all the same (its
    // count fetch is not ordered, so it writes no lines).
    expectLines();
    // The line about KOT-x is awaited here as well, although that ticket is missing from the
    // board: ordering meets it before the cancelled tickets are dropped.
    controller.getData("4");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"KOT-3", "KOT-1", hostile, "<none>"}));
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
}

void TestHomeController::boardAnswersAreNumbered()
{
    // With every reply held, the test itself decides the order in which the answers arrive. This
    // must be set up before the first getData().
    holdEveryRequest();
    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    // Taps on "Served KOT", "Cancel KOT" and "Served KOT" again, each for a shop of its
    // own, which tells the three apart here.
    for (const auto &[status, shop] : {std::pair{"3", "first"}, std::pair{"5", "second"}, std::pair{"3", "third"}}) {
        // The shop is changed before each fetch and shows in that request's target, so each
        // request carries the id that was current when it was made.
        m_shop.setShopId(QString::fromLatin1(shop));
        controller.getData(QString::fromLatin1(status));
    }
    // Three board fetches and three count fetches.
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 6);
    const auto answerBoard = [this](const QByteArray &shopId, const QJsonArray &tickets) {
        for (const int held : m_backOffice->heldRequests()) {
            // The status targets have '&' after the shop id, while the one for cancelled tickets
            // ends with it. Testing both forms finds the requests of either kind and matches the
            // id as a whole, not as the start of a longer one.
            if (m_backOffice->requests().at(held).target.contains("shop_id=" + shopId + '&')
                || m_backOffice->requests().at(held).target.endsWith("shop_id=" + shopId)) {
                Answer answer;
                answer.body = envelope(tickets);
                // Each shop has two held requests, for the board and for the count, and both are
                // answered with the same tickets.
                m_backOffice->answerHeld(held, answer);
            }
        }
    };

    // The newest fetch is answered first, so both others arrive when the board is already filled.
    answerBoard("third", {ticket("K-2", "B")});
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    // The first answer for the same status comes last: it is older than what shows.
    answerBoard("second", {ticket("K-5", "E")});
    answerBoard("first", {ticket("K-1", "A")});
    // "second" was asked for another tab, but "first" has the same status as the board on show.
    // Comparing statuses would let K-1 replace K-2; only the order of the fetches tells that its
    // answer is outdated.
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Stale), 2);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList{"K-2"});
}

void TestHomeController::failedFetchesKeepState_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // The body is a good one with a ticket in it, so the status code alone has to make this fetch
    // fail. The other rows come with status 200 and fail by what they contain.
    QTest::newRow("500") << 500 << QByteArray("application/json") << envelope({ticket("K-9", "Z")});
    QTest::newRow("not JSON") << 200 << QByteArray("text/html") << QByteArray("<html>");
    QTest::newRow("broken JSON") << 200 << QByteArray("application/json") << QByteArray(R"({"data":{"order)");
    // This is well-formed JSON. What gets it refused is the number given as the `quantity` of an
    // item, so the check reaches down into the sections of a ticket.
    QTest::newRow("wrong type") << 200 << QByteArray("application/json")
                                << QByteArray(R"({"data":{"order_list":[{"kot_id":"K-9","quantity":1,)"
                                              R"("sectionData":[{"itemList":[{"quantity":1}]}]}]}})");
}

void TestHomeController::failedFetchesKeepState()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    answerTickets(statusTarget("1"), {ticket("K-3", "C")});
    answerTickets(statusTarget("3"), {ticket("K-4", "D")});
    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getData("3");
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    // Two counts: one that getData("3") starts beside its board fetch, and one for the pending
    // tab.
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
    // The copy holds pointers to the same ticket records. The comparison at the end therefore
    // fails even if the list was rebuilt with equal contents.
    const TicketList pending = controller.pendingKotList();

    Answer failing;
    failing.status = status;
    failing.contentType = contentType;
    failing.body = body;
    for (const QByteArray &target : {statusTarget("1"), statusTarget("3")})
        answer(target, failing);
    // Created only after the good answers were taken in, so any signal it records comes from a
    // failed fetch.
    QSignalSpy pendingChanged(&controller, &HomeController::pendingKotListChanged);
    controller.getTabBarLength("1");
    controller.getData("3");
    // The count of the pending tab and the one beside the board fetch both fail, besides the board
    // fetch itself.
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Failed), 2);
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Failed), 1);

    QCOMPARE(controller.pendingKotList(), pending);
    QCOMPARE(pendingChanged.size(), 0);
    QCOMPARE(controller.servedTickets()->size(), 1);
    // The board emptied itself before asking and stays empty.
    QVERIFY(!controller.currentKotModel().data);
}

void TestHomeController::tickAdvancesRunningTicketsOnly()
{
    answerTickets(statusTarget("1"), {ticket("K-3", "C")});
    HomeController controller(*m_services, m_shop);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    // The list hands out the shared record itself, so setting the flag here stops the ticket that
    // the controller's own tick goes over.
    controller.pendingKotList().at(0)->isTimerStopped = true;

    QSignalSpy pendingTicked(&controller, &HomeController::pendingKotTimerTicked);
    QSignalSpy pendingTimeout(controller.pendingKotTimer(), &QTimer::timeout);
    // The spies are connected after the controller, so they fire after its tick.
    QVERIFY(pendingTimeout.wait(2000));

    // With every ticket stopped, a tick tells no one.
    QCOMPARE(controller.pendingKotList().at(0)->elapsedSeconds, 0);
    // The timer did fire, as the wait above has shown, so the silence comes from the stopped
    // ticket and not from a timer that never ran.
    QCOMPARE(pendingTicked.size(), 0);

    // Starting a running timer again changes nothing.
    const QTimer *timer = controller.pendingKotTimer();
    // The same timer object must still be there afterwards: code that has connected to its timeout
    // would otherwise be left with a dead connection.
    controller.startPendingTimer();
    QCOMPARE(controller.pendingKotTimer(), timer);
    QVERIFY(timer->isActive());
}

void TestHomeController::keptCountsReadAsFreshOnes_data()
{
    QTest::addColumn<QString>("statusId");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");

    // K-2 is marked as cancelled and is still expected among the served tickets. Dropping
    // cancelled tickets belongs to status 4 only.
    const QByteArray served = R"({"data":{"order_list":[{"kot_id":"K-1","order_id":"A","pos_user_name":"Ann"},)"
                              R"({"kot_id":"K-2","order_id":"B","kot_status":"Cancelled","pos_user_name":"Bo"},)";
    QTest::newRow("served") << "3" << QByteArray(served + R"({"kot_id":"K-3","order_id":"C"}]}})")
                            << QStringList{"K-1/Ann", "K-2/Bo", "K-3/"};
    // The quick reader hands two tickets over before it leaves the rest to the general one.
    QTest::newRow("served, read the long way")
        << "3" << QByteArray(served + R"({"kot_id":"K-3","order_id":"C","pos_user_name":"\ud83c\udf73 Chef"}]}})")
        << QStringList{"K-1/Ann", "K-2/Bo", QStringLiteral("K-3/\U0001F373 Chef")};
    // K-6 and K-8 make the 2, in whatever case their status is written. K-7 and K-9 are not
    // cancelled and do not count.
    QTest::newRow("cancelled items, without fully cancelled tickets")
        << "4"
        << envelope({ticket("K-6", "E", "8", "CANCELLED"), ticket("K-7", "F", "8", "Ready"),
                     ticket("K-9", "G", "8", "Pending"), ticket("K-8", "H", "8", "cancelled")})
        << QStringList{"2"};
    QTest::newRow("cancelled items, no list") << "4" << QByteArray(R"({"data":{}})") << QStringList{"0"};
    // This tab counts every ticket in its answer: K-4 carries no cancelled status and is still one
    // of the 2.
    QTest::newRow("cancelled tickets") << "5" << envelope({ticket("K-5", "D", "8", "Cancelled"), ticket("K-4", "C")})
                                       << QStringList{"2"};
}

// A start without the back office: the tab's kept list is read as the fresh answer
// was, so that the count and the statistics show what they showed before.
void TestHomeController::keptCountsReadAsFreshOnes()
{
    QFETCH(QString, statusId);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);

    LoginPreferences::writeText(LoginPreferences::terminalNameKey, "Grill");
    // Must name the target the controller will ask for, because the same key is used first for the
    // good answer and then for the failing one.
    const QByteArray target = statusId == QLatin1String("5") ? kCancelled : statusTarget(qPrintable(statusId));
    FakeClock clock;
    // Both controllers share this object and its store in the temporary home, so it is declared
    // before them and outlives them.
    KeptLists kept(std::make_unique<KeptListStore>(m_home->path()), m_shop, clock);

    Answer fresh;
    fresh.body = body;
    answer(target, fresh);
    {
        // The inner scope destroys the first controller, so nothing it held as a member can reach
        // the second one.
        HomeController first(*m_services, m_shop, &kept);
        QSignalSpy done(&first, &HomeController::operationSettled);
        first.getTabBarLength(statusId);
        QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
        QCOMPARE(countMember(first, statusId), expected);
        // No fetch time is reported while the tab shows a fresh answer. It is set only when what
        // shows was read from the kept lists.
        QVERIFY(!first.keptFetchedAtMs(statusId));
    }
    // Waits until the store has finished its work, so that the second controller cannot look for
    // the list before it is there.
    kept.store()->waitForIdle();

    Answer down;
    // From here on the back office only returns an error, so whatever the second controller shows
    // for this tab has to come from the kept list.
    down.status = 503;
    answer(target, down);
    HomeController next(*m_services, m_shop, &kept);
    QSignalSpy keptChanged(&next, &HomeController::keptListsChanged);
    next.getTabBarLength(statusId);
    // wait() sees only signals emitted after it has started, so the kept list must be delivered
    // from the event loop and not from within getTabBarLength().
    QVERIFY(keptChanged.wait(5000));
    // The fake clock is not moved in this test, so its present wall time is still the time at
    // which the first answer came in.
    QCOMPARE(next.keptFetchedAtMs(statusId), std::optional<qint64>(clock.wall));
    QCOMPARE(countMember(next, statusId), expected);
}

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
