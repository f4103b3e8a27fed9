// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller_registry.h"
#include "controller/home_controller.h"
#include "controller/outbox.h"
#include "fake_clock.h"
#include "network/api_service.h"
#include "offline_store/outbox_store.h"
#include "recording_http_server.h"
#include "settings/current_shop_id.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "short_request_timeout.h"
#include "silent_listener.h"
#include "temp_home.h"
#include "ticket_json.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/file.h>

using Operation = HomeController::Operation;
using Outcome = HomeController::Outcome;

// The board controller against a back office and a notification service on loopback.
class TestHomeController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void checkOrderCategoryIds_data();
    void checkOrderCategoryIds();
    void liveList_data();
    void liveList();
    void pendingListSharesTheModelsTickets();
    void countsAndCancelledTickets();
    void boardFetchEmptiesAtOnceAndRefreshesItsCount();
    void answerForALeftTabIsDropped();
    void olderLiveAnswerIsDropped_data();
    void olderLiveAnswerIsDropped();
    void unnumberedTicketsGoLast();
    void boardAnswersAreNumbered();
    void catchUpsAreSpaced();
    void silentBackOfficeLeavesNothingBehind();
    void failedFetchesKeepState_data();
    void failedFetchesKeepState();
    void tickAdvancesRunningTicketsOnly();
    void statusUpdates_data();
    void statusUpdates();
    void refusedUpdateSendsNoNotification();
    void endTimeHasNoNotification();
    void waitingChangesKeepTheCooksWord();
    void liveStagesSettleUnderTheCooksWord_data();
    void liveStagesSettleUnderTheCooksWord();
    void finishedTicketStaysOffForAListAskedBeforeItArrived_data();
    void finishedTicketStaysOffForAListAskedBeforeItArrived();
    void outboxThatLoadsLateKeepsTheCooksWord();
    void failedLiveFetchIsTriedAgain();
    void safetyRefreshFetchesWithoutEvents();
    void registryKeepsTheFirstInstance();

private:
    using Answer = RecordingHttpServer::Answer;

    void answer(const QByteArray &target, const Answer &answer) { m_answers.insert(target, answer); }
    void answerTickets(const QByteArray &target, const QJsonArray &tickets);
    // Keeps every request to the back office open until answerHeld().
    void holdEveryRequest();
    static int settled(const QSignalSpy &spy, Operation operation, std::optional<Outcome> outcome = {});
    // Fetches the live list and waits until an answer is taken in (`done` follows
    // the controller's operationSettled).
    static void refreshLive(HomeController &controller, const QSignalSpy &done);

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<RecordingHttpServer> m_notify;
    QHash<QByteArray, Answer> m_answers;
};

namespace {

const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";
const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";
const QByteArray kLivePath = "/api/MenuMaster/GetPoskotForShop";

QByteArray statusTarget(const char *statusId)
{
    return QByteArray("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=") + statusId;
}

QJsonObject ticket(const QString &kotId, const QString &orderId, const QJsonValue &categoryIds = QJsonValue(),
                   const QString &kotStatus = QStringLiteral("Pending"))
{
    TicketJson json = TicketJson(kotId).kotStatus(kotStatus).set("category_ids", categoryIds);
    if (!orderId.isNull())
        json.orderId(orderId);
    return json;
}

QByteArray envelope(const QJsonArray &tickets)
{
    return TicketJson::answer(tickets);
}

QStringList kotIds(const TicketList &tickets)
{
    QStringList ids;
    for (const auto &ticket : tickets)
        ids.append(ticket->kotId.value_or(QStringLiteral("<none>")));
    return ids;
}

QStringList kotIds(const KotModel &model)
{
    return model.tickets() ? kotIds(*model.tickets()) : QStringList{QStringLiteral("<no list>")};
}

} // namespace

void TestHomeController::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_notify = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    m_backOffice->setScript(
        [this](const RecordingHttpServer::Request &request) { return m_answers.value(request.target, Answer()); });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_notify->baseUrl();
    ServiceAddresses::setCurrent(addresses);
    setCurrentShopId(QStringLiteral("42"));
    // A failure the test does not expect must not pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(getSocketData error: |erroe : )")));
}

void TestHomeController::cleanup()
{
    m_backOffice.reset();
    m_notify.reset();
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
        if (arguments.at(0).value<Operation>() == operation
            && (!outcome || arguments.at(2).value<Outcome>() == *outcome)) {
            ++count;
        }
    }
    return count;
}

void TestHomeController::refreshLive(HomeController &controller, const QSignalSpy &done)
{
    const int before = settled(done, Operation::LiveFetch, Outcome::Applied);
    controller.getSocketData();
    QTRY_VERIFY_WITH_TIMEOUT(settled(done, Operation::LiveFetch, Outcome::Applied) > before, 10000);
}

void TestHomeController::checkOrderCategoryIds_data()
{
    QTest::addColumn<QString>("terminalIds");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<bool>("matches");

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

void TestHomeController::liveList_data()
{
    QTest::addColumn<QString>("terminalCategories"); // null: not stored
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("ticket order, highest first")
        << QString() << envelope({ticket("KOT-9", "1"), ticket("KOT-12", "2"), ticket("KOT-10", "3")})
        << QStringList{"KOT-12", "KOT-10", "KOT-9"};
    QTest::newRow("number between the first two dashes")
        << QString() << envelope({ticket("K-12-3", "1"), ticket("K-9", "2"), ticket("K-100-1", "3")})
        << QStringList{"K-100-1", "K-12-3", "K-9"};
    QTest::newRow("empty categories keep everything")
        << QString("") << envelope({ticket("K-1", "1", "8"), ticket("K-2", "2")}) << QStringList{"K-2", "K-1"};
    QTest::newRow("categories 3,7") << QString(
        "3,7") << envelope({ticket("K-1", "1", "7,9"), ticket("K-2", "2", "8"), ticket("K-3", "3")})
                                    << QStringList{"K-1"};
    QTest::newRow("categories with a blank")
        << QString("3, 7") << envelope({ticket("K-1", "1", "7"), ticket("K-2", "2", " 7")}) << QStringList{"K-2"};
    QTest::newRow("one ticket per order, the first")
        << QString() << envelope({ticket("K-5", "A"), ticket("K-6", "A"), ticket("K-4", "B")})
        << QStringList{"K-5", "K-4"};
    QTest::newRow("absent order ids are one order")
        << QString() << envelope({ticket("K-1", QString()), ticket("K-2", QString()), ticket("K-3", "")})
        << QStringList{"K-3", "K-1"};
    QTest::newRow("a dropped ticket does not claim its order")
        << QString("7") << envelope({ticket("K-1", "A", "8"), ticket("K-2", "A", "7")}) << QStringList{"K-2"};
    QTest::newRow("data null") << QString() << QByteArray(R"({"success":true,"data":null})") << QStringList();
    QTest::newRow("no order_list") << QString("7") << QByteArray(R"({"data":{}})") << QStringList();
}

void TestHomeController::liveList()
{
    QFETCH(QString, terminalCategories);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);

    if (!terminalCategories.isNull())
        LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, terminalCategories);
    Answer live;
    live.body = answer;
    this->answer(kLive, live);

    HomeController controller;
    QSignalSpy changed(&controller, &HomeController::kotListChanged);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getSocketData();
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);

    QCOMPARE(kotIds(controller.kotList()), expected);
    QCOMPARE(changed.size(), 1);
    QVERIFY(controller.kotTimer() && controller.kotTimer()->isActive());
    QCOMPARE(m_backOffice->requests().size(), 1);
    QCOMPARE(m_backOffice->requests().at(0).requestLine, "GET " + kLive + " HTTP/1.1");
}

void TestHomeController::pendingListSharesTheModelsTickets()
{
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, "7");
    answerTickets(statusTarget("1"),
                  {ticket("K-3", "A", "7"), ticket("K-8", "B", "7"), ticket("K-9", "C", "8"), ticket("K-4", "A", "7")});

    HomeController controller;
    QSignalSpy listChanged(&controller, &HomeController::pendingKotListChanged);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);

    QCOMPARE(kotIds(controller.pendingKotList()), QStringList({"K-8", "K-3"}));
    QCOMPARE(controller.pendingKotModel().ticketCount(), 4);
    QCOMPARE(listChanged.size(), 1);
    QVERIFY(controller.pendingKotTimer() && controller.pendingKotTimer()->isActive());
    // An edit on the pending board is seen through the model: the records are shared.
    QCOMPARE(controller.pendingKotList().at(0).get(), controller.pendingKotModel().tickets()->at(1).get());

    // An empty answer empties the list; the running timer goes on.
    answerTickets(statusTarget("1"), {});
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
    QVERIFY(controller.pendingKotList().isEmpty());
    QCOMPARE(listChanged.size(), 2);
    QVERIFY(controller.pendingKotTimer()->isActive());
}

void TestHomeController::countsAndCancelledTickets()
{
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, "7");
    answerTickets(statusTarget("3"), {ticket("K-1", "A", "8"), ticket("K-2", "A", "9")});
    answerTickets(statusTarget("1"), {ticket("K-3", "B", "7"), ticket("K-4", "C", "8")});
    answerTickets(kCancelled, {ticket("K-5", "D", "8", "Cancelled")});
    answerTickets(statusTarget("4"), {ticket("K-6", "E", "8", "CANCELLED"), ticket("K-7", "F", "8", "Ready"),
                                      ticket("K-9", "G", "8", "Pending"), ticket("K-8", "H", "8", "cancelled")});
    answerTickets(kLive, {ticket("K-10", "I", "7"), ticket("K-11", "I", "7"), ticket("K-12", "J", "1")});

    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy cancelItemsChanged(&controller, &HomeController::cancelItemsModelChanged);
    for (const char *status : {"3", "1", "5", "4"})
        controller.getTabBarLength(status);
    controller.getSocketData();
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 4);
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);

    // Model counts take every ticket of their answer; the two lists only those kept.
    QCOMPARE(controller.servedKotModel().ticketCount(), 2);
    QCOMPARE(controller.cancelKotModel().ticketCount(), 1);
    QCOMPARE(kotIds(controller.cancelItemsModel()), QStringList({"K-7", "K-9"}));
    QCOMPARE(cancelItemsChanged.size(), 1);
    QCOMPARE(kotIds(controller.pendingKotList()), QStringList({"K-3"}));
    QCOMPARE(kotIds(controller.kotList()), QStringList({"K-10"}));

    // The board fetch of status 4 drops them too, and orders what is left.
    controller.getData("4", "42");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-9", "K-7"}));

    // A status-4 answer without a list counts 0 through an empty list.
    Answer noList;
    noList.body = R"({"data":{}})";
    answer(statusTarget("4"), noList);
    controller.getTabBarLength("4");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 6);
    QVERIFY(controller.cancelItemsModel().tickets());
    QCOMPARE(controller.cancelItemsModel().ticketCount(), 0);
}

void TestHomeController::boardFetchEmptiesAtOnceAndRefreshesItsCount()
{
    answerTickets(kCancelled, {ticket("K-1", "A"), ticket("K-2", "B")});
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy boardChanged(&controller, &HomeController::currentKotModelChanged);

    controller.getData("5", "42");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-2", "K-1"}));
    QCOMPARE(controller.cancelKotModel().ticketCount(), 2);
    QCOMPARE(m_backOffice->requests().size(), 2);
    for (const auto &request : m_backOffice->requests())
        QCOMPARE(request.target, kCancelled);

    // The next fetch empties the board before anything is sent.
    controller.getData("3", "");
    QCOMPARE(boardChanged.size(), 3);
    QVERIFY(!controller.currentKotModel().data);
    QTRY_COMPARE(settled(done, Operation::BoardFetch), 2);
    // The board fetch uses the shop id it is given, the count fetch currentShopId.
    QTRY_COMPARE(m_backOffice->requests().size(), 4);
    QStringList targets;
    for (qsizetype i = 2; i < 4; ++i)
        targets.append(QString::fromLatin1(m_backOffice->requests().at(i).target));
    targets.sort();
    QCOMPARE(targets, QStringList({"/api/MenuMaster/GetPoskotOrderByStatus?shop_id=&status_id=3",
                                   "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3"}));
}

void TestHomeController::answerForALeftTabIsDropped()
{
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = request.target == statusTarget("3");
        return answer;
    });
    answerTickets(statusTarget("3"), {ticket("K-1", "A")});
    answerTickets(kCancelled, {ticket("K-2", "B")});

    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getData("3", "42");
    controller.getData("5", "42");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);
    for (const int held : m_backOffice->heldRequests())
        m_backOffice->answerHeld(held, m_answers.value(statusTarget("3")));

    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Stale), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"K-2"}));
    // The count of the left tab is still taken in.
    QTRY_COMPARE(controller.servedKotModel().ticketCount(), 1);
}

void TestHomeController::olderLiveAnswerIsDropped_data()
{
    QTest::addColumn<bool>("newerAnswersFirst");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("stale");

    QTest::newRow("newer answer first") << true << QStringList{"K-2"} << 1;
    QTest::newRow("in order") << false << QStringList{"K-2"} << 0;
}

void TestHomeController::olderLiveAnswerIsDropped()
{
    QFETCH(bool, newerAnswersFirst);
    QFETCH(QStringList, expected);
    QFETCH(int, stale);

    holdEveryRequest();
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getSocketData();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    controller.getSocketData();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);

    Answer older;
    older.body = envelope({ticket("K-1", "A")});
    Answer newer;
    newer.body = envelope({ticket("K-2", "B")});
    if (newerAnswersFirst) {
        m_backOffice->answerHeld(1, newer);
        QTRY_COMPARE(settled(done, Operation::LiveFetch), 1);
        m_backOffice->answerHeld(0, older);
    } else {
        m_backOffice->answerHeld(0, older);
        QTRY_COMPARE(settled(done, Operation::LiveFetch), 1);
        m_backOffice->answerHeld(1, newer);
    }
    QTRY_COMPARE(settled(done, Operation::LiveFetch), 2);
    QCOMPARE(settled(done, Operation::LiveFetch, Outcome::Stale), stale);
    QCOMPARE(kotIds(controller.kotList()), expected);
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
    QJsonObject noId = ticket("ignored", "E");
    noId.remove("kot_id");
    const QJsonArray tickets{ticket("KOT-1", "A"), ticket("KOT-x", "B", QJsonValue(), "Cancelled"),
                             ticket(hostile, "C"), ticket("KOT-3", "D"), noId};
    answerTickets(kLive, tickets);
    answerTickets(statusTarget("1"), tickets);
    answerTickets(statusTarget("4"), tickets);

    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy liveChanged(&controller, &HomeController::kotListChanged);
    const auto expectLines = [&] {
        for (const QString &line : {xLine, hostileLine, noIdLine})
            QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    };
    const QStringList expected{"KOT-3", "KOT-1", "KOT-x", hostile, "<none>"};

    // The live list: ordered, announced, ticking; one line per unnumbered ticket.
    expectLines();
    controller.getSocketData();
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.kotList()), expected);
    QCOMPARE(liveChanged.size(), 1);
    QVERIFY(controller.kotTimer() && controller.kotTimer()->isActive());

    // The pending list, the same.
    expectLines();
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.pendingKotList()), expected);
    QVERIFY(controller.pendingKotTimer() && controller.pendingKotTimer()->isActive());

    // The "Cancel Items" board leaves out the fully cancelled ticket all the same (its
    // count fetch is not ordered, so it writes no lines).
    expectLines();
    controller.getData("4", "42");
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList({"KOT-3", "KOT-1", hostile, "<none>"}));
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
}

void TestHomeController::boardAnswersAreNumbered()
{
    holdEveryRequest();
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    // Taps on "Served KOT", "Cancel KOT" and "Served KOT" again. The board fetch takes
    // the shop id it is given, which tells the three apart here.
    controller.getData("3", "first");
    controller.getData("5", "second");
    controller.getData("3", "third");
    // Three board fetches and three count fetches.
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 6);
    const auto answerBoard = [this](const QByteArray &shopId, const QJsonArray &tickets) {
        for (const int held : m_backOffice->heldRequests()) {
            if (m_backOffice->requests().at(held).target.contains("shop_id=" + shopId + '&')
                || m_backOffice->requests().at(held).target.endsWith("shop_id=" + shopId)) {
                Answer answer;
                answer.body = envelope(tickets);
                m_backOffice->answerHeld(held, answer);
            }
        }
    };

    answerBoard("third", {ticket("K-2", "B")});
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    // The first answer for the same status comes last: it is older than what shows.
    answerBoard("second", {ticket("K-5", "E")});
    answerBoard("first", {ticket("K-1", "A")});
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Stale), 2);
    QCOMPARE(kotIds(controller.currentKotModel()), QStringList{"K-2"});
}

void TestHomeController::catchUpsAreSpaced()
{
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    HomeController controller(nullptr, clock);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    const auto requestsInFlight = [&controller] { return controller.findChildren<ApiService *>().size(); };

    // Nothing fetched yet: the link coming up fetches at once.
    controller.catchUpLiveList();
    QCOMPARE(requestsInFlight(), 1);
    QTRY_COMPARE(settled(done, Operation::LiveFetch), 1);
    QTRY_COMPARE(requestsInFlight(), 0);

    // Within the second, the board's return needs nothing newer, while the link coming
    // up (three times here) must be followed by a fetch: one, once the second is over,
    // counted from the moment the first fetch went out.
    clock.advance(400);
    controller.refreshStaleLiveList();
    controller.catchUpLiveList();
    controller.catchUpLiveList();
    controller.catchUpLiveList();
    QCOMPARE(requestsInFlight(), 0);
    QVERIFY(controller.catchUpPending());
    clock.advance(599);
    QCOMPARE(requestsInFlight(), 0);
    clock.advance(1);
    QCOMPARE(requestsInFlight(), 1);
    QTRY_COMPARE(settled(done, Operation::LiveFetch), 2);
    QCOMPARE(m_backOffice->requests().size(), 2);
    // A second later the board's return fetches again.
    clock.advance(1000);
    controller.refreshStaleLiveList();
    QCOMPARE(requestsInFlight(), 1);
}

void TestHomeController::silentBackOfficeLeavesNothingBehind()
{
    SilentListener silent;
    QVERIFY(silent.isListening());
    ServiceAddresses addresses = ServiceAddresses::current();
    addresses.backOffice = silent.baseUrl();
    ServiceAddresses::setCurrent(addresses);
    const ShortRequestTimeout timeout(1);
    QCOMPARE(timeout.error(), QString());

    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    constexpr int fetches = 50;
    for (int i = 0; i < fetches; ++i)
        QTest::ignoreMessage(QtWarningMsg, "getSocketData error: timed out: no answer for 1 s");
    for (int i = 0; i < fetches; ++i)
        controller.getSocketData();

    QTRY_COMPARE_WITH_TIMEOUT(settled(done, Operation::LiveFetch, Outcome::Failed), fetches, 5000);
    // The fetches share the few connections the network layer keeps to one server;
    // those still queued when the time-out passes fail with the rest.
    QVERIFY(silent.acceptedConnections() >= 1);
    // No request, reply or connection is left once the time-out has passed.
    QTRY_VERIFY(controller.findChildren<ApiService *>().isEmpty());
    QVERIFY(controller.findChildren<QNetworkReply *>().isEmpty());
    QTRY_COMPARE(silent.openConnections(), 0);
    QVERIFY(controller.kotList().isEmpty());
}

void TestHomeController::failedFetchesKeepState_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("liveLine");

    QTest::newRow("500") << 500 << QByteArray("application/json") << envelope({ticket("K-9", "Z")})
                         << "getSocketData error: the server answered with status 500";
    QTest::newRow("not JSON") << 200 << QByteArray("text/html") << QByteArray("<html>")
                              << "getSocketData error: the answer is not a JSON object";
    QTest::newRow("broken JSON") << 200 << QByteArray("application/json") << QByteArray(R"({"data":{"order)")
                                 << "getSocketData error: the answer is not valid JSON (unterminated string)";
    QTest::newRow("wrong type") << 200 << QByteArray("application/json")
                                << QByteArray(R"({"data":{"order_list":[{"kot_id":"K-9","quantity":1,)"
                                              R"("sectionData":[{"itemList":[{"quantity":1}]}]}]}})")
                                << "getSocketData error: \"quantity\" must be a string, not a number";
}

void TestHomeController::failedFetchesKeepState()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, liveLine);

    answerTickets(kLive, {ticket("K-1", "A"), ticket("K-2", "B")});
    answerTickets(statusTarget("1"), {ticket("K-3", "C")});
    answerTickets(statusTarget("3"), {ticket("K-4", "D")});
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getSocketData();
    controller.getData("3", "42");
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Applied), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 2);
    const TicketList live = controller.kotList();
    const TicketList pending = controller.pendingKotList();

    Answer failing;
    failing.status = status;
    failing.contentType = contentType;
    failing.body = body;
    for (const QByteArray &target : {kLive, statusTarget("1"), statusTarget("3")})
        answer(target, failing);
    QSignalSpy liveChanged(&controller, &HomeController::kotListChanged);
    QSignalSpy pendingChanged(&controller, &HomeController::pendingKotListChanged);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(liveLine));
    controller.getSocketData();
    controller.getTabBarLength("1");
    controller.getData("3", "42");
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Failed), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Failed), 2);
    QTRY_COMPARE(settled(done, Operation::BoardFetch, Outcome::Failed), 1);

    QCOMPARE(controller.kotList(), live);
    QCOMPARE(controller.pendingKotList(), pending);
    QCOMPARE(liveChanged.size(), 0);
    QCOMPARE(pendingChanged.size(), 0);
    QCOMPARE(controller.servedKotModel().ticketCount(), 1);
    // The board emptied itself before asking and stays empty.
    QVERIFY(!controller.currentKotModel().data);
}

void TestHomeController::tickAdvancesRunningTicketsOnly()
{
    answerTickets(kLive, {ticket("K-1", "A"), ticket("K-2", "B")});
    answerTickets(statusTarget("1"), {ticket("K-3", "C")});
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.getSocketData();
    controller.getTabBarLength("1");
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);
    QTRY_COMPARE(settled(done, Operation::CountFetch, Outcome::Applied), 1);
    controller.kotList().at(1)->isTimerStopped = true;
    controller.pendingKotList().at(0)->isTimerStopped = true;

    QSignalSpy kotTicked(&controller, &HomeController::kotTimerTicked);
    QSignalSpy pendingTicked(&controller, &HomeController::pendingKotTimerTicked);
    QSignalSpy liveChanged(&controller, &HomeController::kotListChanged);
    QSignalSpy kotTimeout(controller.kotTimer(), &QTimer::timeout);
    QSignalSpy pendingTimeout(controller.pendingKotTimer(), &QTimer::timeout);
    // The spies are connected after the controller, so they fire after its tick.
    QVERIFY(kotTimeout.wait(2000));
    QTRY_COMPARE(pendingTimeout.size(), 1);

    QCOMPARE(controller.kotList().at(0)->elapsedSeconds, 1);
    QCOMPARE(controller.kotList().at(1)->elapsedSeconds, 0);
    QCOMPARE(controller.pendingKotList().at(0)->elapsedSeconds, 0);
    QCOMPARE(kotTicked.size(), 1);
    QCOMPARE(pendingTicked.size(), 0);
    QCOMPARE(liveChanged.size(), 0);

    // With every ticket stopped, a tick tells no one.
    controller.kotList().at(0)->isTimerStopped = true;
    QVERIFY(kotTimeout.wait(2000));
    QCOMPARE(kotTicked.size(), 1);
    QCOMPARE(controller.kotList().at(0)->elapsedSeconds, 1);

    // Starting a running timer again changes nothing.
    const QTimer *timer = controller.kotTimer();
    controller.startTimer();
    QCOMPARE(controller.kotTimer(), timer);

    // A finished ticket leaves the live list once.
    const auto finished = controller.kotList().at(0);
    QVERIFY(controller.removeFromKotList(finished));
    QVERIFY(!controller.removeFromKotList(finished));
    QCOMPARE(kotIds(controller.kotList()), QStringList({"K-1"}));
    QCOMPARE(liveChanged.size(), 1);
}

void TestHomeController::statusUpdates_data()
{
    QTest::addColumn<bool>("wholeTicket");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("code"); // empty: nothing may be sent

    QTest::newRow("item Pending") << false << "Pending"
                                  << "1";
    QTest::newRow("item Ready") << false << "Ready"
                                << "2";
    QTest::newRow("item Served") << false << "Served"
                                 << "3";
    QTest::newRow("item Picked Up") << false << "Picked Up"
                                    << "3";
    QTest::newRow("item Delivered") << false << "Delivered"
                                    << "3";
    QTest::newRow("item Cancelled") << false << "Cancelled"
                                    << "";
    QTest::newRow("item ready, lower case") << false << "ready"
                                            << "";
    QTest::newRow("ticket Pending") << true << "Pending"
                                    << "1";
    QTest::newRow("ticket Complete") << true << "Complete"
                                     << "2";
    QTest::newRow("ticket Finish") << true << "Finish"
                                   << "3";
    QTest::newRow("ticket Ready") << true << "Ready"
                                  << "";
}

void TestHomeController::statusUpdates()
{
    QFETCH(bool, wholeTicket);
    QFETCH(QString, word);
    QFETCH(QString, code);

    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    const Operation operation = wholeTicket ? Operation::TicketUpdate : Operation::ItemUpdate;
    if (wholeTicket)
        controller.updateKotStatus("KOT-7", word, "42", "1041");
    else
        controller.updateStatus("KOT-7", "I 5", word, "42", "1041");

    if (code.isEmpty()) {
        QCOMPARE(settled(done, operation, Outcome::Failed), 1);
        // A later update goes through alone: nothing was sent for this word.
        controller.updateKotStatus("KOT-8", "Finish", "42", "1042");
        QTRY_COMPARE(m_notify->requests().size(), 1);
        QCOMPARE(m_backOffice->requests().size(), 1);
        QVERIFY(m_backOffice->requests().at(0).target.contains("kot_id=KOT-8"));
        return;
    }
    QTRY_COMPARE(settled(done, operation, Outcome::Applied), 1);
    QTRY_COMPARE(m_notify->requests().size(), 1);

    QCOMPARE(m_backOffice->requests().size(), 1);
    const QByteArray itemId = wholeTicket ? "" : "I%205";
    QCOMPARE(m_backOffice->requests().at(0).requestLine,
             "POST " + kUpdatePath + "?kot_id=KOT-7&order_id=1041&item_id=" + itemId + "&item_status=" + code.toLatin1()
                 + "&shop_id=42 HTTP/1.1");
    QCOMPARE(m_backOffice->requests().at(0).body, QByteArray("{}"));
    const RecordingHttpServer::Request &notification = m_notify->requests().at(0);
    QCOMPARE(notification.requestLine, QByteArray("POST /api/v1/order HTTP/1.1"));
    QCOMPARE(notification.body, QByteArray(R"({"shopId":"42","orderId":"1041"})"));
}

void TestHomeController::refusedUpdateSendsNoNotification()
{
    Answer refused;
    refused.status = 409;
    m_backOffice->setScript([refused](const RecordingHttpServer::Request &request) {
        return request.target.contains("order_id=1041") ? refused : Answer();
    });
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^\"KOT-7\": the back office refused the change \\(409\\), which is dropped")));
    controller.updateStatus("KOT-7", "I5", "Ready", "42", "1041");
    QTRY_COMPARE(settled(done, Operation::ItemUpdate, Outcome::Failed), 1);

    controller.updateKotStatus("KOT-8", "Complete", "42", "1042");
    QTRY_COMPARE(settled(done, Operation::TicketUpdate, Outcome::Applied), 1);
    QTRY_COMPARE(m_notify->requests().size(), 1);
    QCOMPARE(m_notify->requests().at(0).body, QByteArray(R"({"shopId":"42","orderId":"1042"})"));

    // A notification the service refuses is a console line and nothing more.
    Answer broken;
    broken.status = 400;
    m_notify->setAnswer("/api/v1/order", broken);
    QTest::ignoreMessage(QtWarningMsg, "erroe : the server answered with status 400");
    controller.updateKotStatus("KOT-8", "Finish", "42", "1042");
    QTRY_COMPARE(settled(done, Operation::TicketUpdate, Outcome::Applied), 2);
    QTRY_COMPARE(m_notify->requests().size(), 2);
    QTRY_COMPARE(controller.outbox()->size(), 0);
    QTRY_VERIFY(controller.findChildren<ApiService *>().isEmpty());
}

void TestHomeController::waitingChangesKeepTheCooksWord()
{
    auto withItems = [](const QString &kotId, const QString &orderId, const QStringList &itemIds) {
        TicketJson::Section section = TicketJson::Section().items({});
        for (const QString &itemId : itemIds)
            section.item(TicketJson::Item(itemId).status("Pending").quantity("1"));
        return TicketJson().merge(ticket(kotId, orderId)).section(section).json();
    };
    // The back office keeps reporting every ticket as it was, and holds every change.
    answerTickets(kLive, {withItems("KOT-7", "1041", {"I1", "I2"}), withItems("KOT-8", "1042", {"I3"}),
                          withItems("KOT-9", "1043", {"I4"})});
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = request.path() == kUpdatePath;
        return answer;
    });
    FakeClock clock;
    HomeController controller(nullptr, clock);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    auto refresh = [&] { refreshLive(controller, done); };
    auto itemsOf = [&controller](const QString &kotId) {
        QStringList items;
        for (const auto &record : controller.kotList()) {
            if (record->kotId != kotId)
                continue;
            for (const SectionData &section : record->sectionData.value_or(QList<SectionData>())) {
                for (const ItemList &item : section.itemList.value_or(QList<ItemList>()))
                    items.append(*item.itemId + '=' + item.itemStatus.value_or(QString()));
            }
        }
        return items;
    };
    refresh();
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"KOT-9", "KOT-8", "KOT-7"}));

    // One item ready, one served, one ticket finished: all waiting.
    controller.updateStatus("KOT-7", "I1", "Ready", "42", "1041");
    controller.updateStatus("KOT-7", "I2", "Served", "42", "1041");
    controller.updateKotStatus("KOT-8", "Finish", "42", "1042");
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);
    refresh();
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"KOT-9", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), QStringList{"I1=Ready"});
    QCOMPARE(controller.kotList().constLast()->localKotStatus, QStringLiteral("Complete"));
    QCOMPARE(itemsOf("KOT-9"), QStringList{"I4=Pending"});

    // Every change is through, yet this back office still lists the old state: its
    // word stands for the items, but the finished ticket stays off for a few minutes.
    while (controller.outbox()->size() > 0) {
        QTRY_VERIFY(controller.outbox()->size() == 0 || !m_backOffice->heldRequests().isEmpty());
        for (const int held : m_backOffice->heldRequests())
            m_backOffice->answerHeld(held, Answer());
    }
    refresh();
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"KOT-9", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), (QStringList{"I1=Pending", "I2=Pending"}));
    clock.advance(RecentDeliveries::keepMs);
    refresh();
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"KOT-9", "KOT-8", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), (QStringList{"I1=Pending", "I2=Pending"}));
}

void TestHomeController::liveStagesSettleUnderTheCooksWord_data()
{
    QTest::addColumn<QString>("listed");  // K-1's item as the back office lists it
    QTest::addColumn<QString>("waiting"); // the cook's word for it, still in the outbox; empty: none
    QTest::addColumn<QString>("stage");   // K-1 on the live board
    QTest::addColumn<QString>("item");

    QTest::newRow("a ready item completes the ticket") << "Ready" << QString() << "Complete"
                                                       << "Ready";
    QTest::newRow("a pending item leaves it pending") << "Pending" << QString() << "Pending"
                                                      << "Pending";
    QTest::newRow("the cook's ready word completes it") << "Pending"
                                                        << "Ready"
                                                        << "Complete"
                                                        << "Ready";
    // The stage settles after the cook's word is laid over the list as sent, not
    // before: the word takes the item back, and nothing else made the ticket complete.
    QTest::newRow("the cook's pending word over a ready item") << "Ready"
                                                               << "Pending"
                                                               << "Pending"
                                                               << "Pending";
}

void TestHomeController::liveStagesSettleUnderTheCooksWord()
{
    QFETCH(QString, listed);
    QFETCH(QString, waiting);
    QFETCH(QString, stage);
    QFETCH(QString, item);

    auto withItem = [](const QString &kotId, const QString &orderId, const QString &itemId, const QString &status) {
        return TicketJson()
            .merge(ticket(kotId, orderId))
            .section(TicketJson::Section().item(TicketJson::Item(itemId).status(status).quantity("1")))
            .json();
    };
    // K-2 has no word of the cook's: its ready item completes it either way.
    answerTickets(kLive, {withItem("K-2", "B", "I2", "Ready"), withItem("K-1", "A", "I1", listed)});
    // The back office holds every change, so that the cook's word stays waiting.
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = request.path() == kUpdatePath;
        return answer;
    });
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    if (!waiting.isEmpty()) {
        controller.updateStatus("K-1", "I1", waiting, "42", "A");
        QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    }
    refreshLive(controller, done);

    QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));
    const OrderList &k1 = *controller.kotList().constLast();
    QCOMPARE(k1.localKotStatus, stage);
    QCOMPARE(k1.sectionData->constFirst().itemList->constFirst().itemStatus.value_or(QString()), item);
    QCOMPARE(controller.kotList().constFirst()->localKotStatus, QStringLiteral("Complete"));
}

void TestHomeController::endTimeHasNoNotification()
{
    HomeController controller;
    QSignalSpy done(&controller, &HomeController::operationSettled);
    controller.stopTimerForKot("1041", "KOT-7", "42");
    QTRY_COMPARE(settled(done, Operation::EndTime, Outcome::Applied), 1);
    QCOMPARE(m_backOffice->requests().size(), 1);
    const QByteArray target = m_backOffice->requests().at(0).target;
    QVERIFY2(QRegularExpression(R"(^/api/MenuMaster/updatePoskotEndTime\?order_id=1041&kot_id=KOT-7&shop_id=42)"
                                R"(&end_time=\d{4}-\d\d-\d\d%20\d\d%3A\d\d%3A\d\d\.\d{3}(\d{3})?$)")
                 .match(QString::fromLatin1(target))
                 .hasMatch(),
             target);

    // A refused end time ends with its console line, and no notification either.
    Answer refused;
    refused.status = 404;
    m_backOffice->setScript([refused](const RecordingHttpServer::Request &) { return refused; });
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^\"KOT-7\": the back office refused the change \\(404\\), which is dropped: "
                                          "end time, GET ")));
    controller.stopTimerForKot("1041", "KOT-7", "42");
    QTRY_COMPARE(settled(done, Operation::EndTime, Outcome::Failed), 1);
    QCOMPARE(m_notify->requests().size(), 0);
}

void TestHomeController::finishedTicketStaysOffForAListAskedBeforeItArrived_data()
{
    QTest::addColumn<bool>("backOfficeCatchesUp"); // the next list leaves the finished ticket out

    QTest::newRow("the next list leaves it out") << true;
    QTest::newRow("the back office is slow to leave it out") << false;
}

void TestHomeController::finishedTicketStaysOffForAListAskedBeforeItArrived()
{
    QFETCH(bool, backOfficeCatchesUp);
    const QJsonArray both{ticket("K-2", "B"), ticket("K-1", "A")};
    answerTickets(kLive, both);
    bool holdLive = false;
    m_backOffice->setScript([this, &holdLive](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = holdLive && request.target == kLive;
        return answer;
    });
    FakeClock clock;
    HomeController controller(nullptr, clock);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    auto refresh = [&] { refreshLive(controller, done); };
    refresh();
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));

    // A fetch goes out, and the back office is slow to answer it; meanwhile the cook
    // finishes K-1 and the back office has the finish.
    holdLive = true;
    controller.getSocketData();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    QSignalSpy delivered(controller.outbox(), &Outbox::delivered);
    controller.updateKotStatus("K-1", "Finish", "42", "A");
    QTRY_COMPARE(delivered.size(), 2); // the finish and its notification
    QCOMPARE(controller.outbox()->size(), 0);

    // The answer, from before the finish, comes after it: K-1 does not come back.
    Answer before;
    before.body = envelope(both);
    m_backOffice->answerHeld(m_backOffice->heldRequests().first(), before);
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 2);
    QCOMPARE(kotIds(controller.kotList()), QStringList{"K-2"});
    holdLive = false;

    if (backOfficeCatchesUp) {
        // A list asked for after the finish leaves it out: the finish is done with, and
        // from then on the back office's word stands, should it list the ticket again.
        answerTickets(kLive, {ticket("K-2", "B")});
        refresh();
        QCOMPARE(kotIds(controller.kotList()), QStringList{"K-2"});
        answerTickets(kLive, both);
        refresh();
        QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));
    } else {
        // Lists asked for after the finish still list it: kept off for a few minutes.
        refresh();
        QCOMPARE(kotIds(controller.kotList()), QStringList{"K-2"});
        clock.advance(RecentDeliveries::keepMs - 1);
        refresh();
        QCOMPARE(kotIds(controller.kotList()), QStringList{"K-2"});
        clock.advance(1);
        refresh();
        QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));
    }
}

void TestHomeController::outboxThatLoadsLateKeepsTheCooksWord()
{
    // The last run left K-1's finish in the outbox file.
    QTemporaryDir folder;
    FakeClock clock;
    const Outbox::Timing timing{&clock, [] { return 0.0; }};
    {
        ControllerRegistry::clear();
        auto *outbox =
            ControllerRegistry::put(std::make_unique<Outbox>(std::make_unique<OutboxStore>(folder.path()), timing));
        outbox->setSending(false);
        QTRY_VERIFY(outbox->isLoaded());
        HomeController writer(nullptr, clock);
        QCOMPARE(writer.outbox(), outbox);
        writer.updateKotStatus("K-1", "Finish", "42", "A");
        ControllerRegistry::clear();
    }

    // Started again while the file can't be opened yet (another program holds its
    // lock): the first list comes before the outbox knows of the finish.
    QFile lock(folder.path() + QStringLiteral("/outbox.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Changes are sent from memory")));
    auto *outbox =
        ControllerRegistry::put(std::make_unique<Outbox>(std::make_unique<OutboxStore>(folder.path()), timing));
    outbox->setSending(false);
    QTRY_VERIFY(outbox->isLoaded());
    answerTickets(kLive, {ticket("K-2", "B"), ticket("K-1", "A")});
    HomeController controller(nullptr, clock);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy changed(&controller, &HomeController::kotListChanged);
    controller.getSocketData();
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));

    // The file opens on the next try: the finish in it counts for the list on show.
    lock.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is open again: 1 changes from before")));
    clock.advance(1000);
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(kotIds(controller.kotList()), QStringList{"K-2"});
    QCOMPARE(outbox->size(), 1);

    // And it goes to the back office.
    outbox->setSending(true);
    QTRY_COMPARE(outbox->size(), 0);
    QCOMPARE(m_backOffice->requestsTo(kUpdatePath).size(), 1);
    ControllerRegistry::clear();
}

void TestHomeController::failedLiveFetchIsTriedAgain()
{
    int failures = 3;
    m_backOffice->setScript([this, &failures](const RecordingHttpServer::Request &request) {
        if (request.target == kLive && failures-- > 0) {
            Answer failed;
            failed.status = 503;
            return failed;
        }
        return m_answers.value(request.target, Answer());
    });
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    HomeController controller(nullptr, clock);
    controller.setLiveRefreshSeconds(0);
    QObject board;
    controller.setLiveListWanted(&board, true);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    const auto liveRequests = [this] { return m_backOffice->requestsTo(kLivePath).size(); };

    // After 1, 2 and 4 s, each counted from a failure, until the list is there.
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
    controller.getSocketData();
    int failed = 0;
    for (const qint64 wait : {1000, 2000, 4000}) {
        ++failed;
        QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Failed), failed);
        QVERIFY(controller.liveRetryPending());
        const int before = liveRequests();
        clock.advance(wait - 1);
        QCoreApplication::processEvents();
        QCOMPARE(liveRequests(), before);
        if (failed < 3)
            QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
        clock.advance(1);
        QTRY_COMPARE(liveRequests(), before + 1);
    }
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Applied), 1);
    QVERIFY(!controller.liveRetryPending());
    QCOMPARE(kotIds(controller.kotList()), QStringList{"K-1"});

    // With no board on show nothing is tried again, until one comes back.
    controller.setLiveListWanted(&board, false);
    failures = 1;
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
    controller.getSocketData();
    QTRY_COMPARE(settled(done, Operation::LiveFetch, Outcome::Failed), 4);
    QVERIFY(!controller.liveRetryPending());
    controller.setLiveListWanted(&board, true);
    QVERIFY(controller.liveRetryPending());
}

void TestHomeController::safetyRefreshFetchesWithoutEvents()
{
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    HomeController controller(nullptr, clock);
    controller.setLiveRefreshSeconds(30);
    QSignalSpy done(&controller, &HomeController::operationSettled);
    QSignalSpy changed(&controller, &HomeController::kotListChanged);
    const auto liveRequests = [this] { return m_backOffice->requestsTo(kLivePath).size(); };
    const auto applied = [&] { return settled(done, Operation::LiveFetch, Outcome::Applied); };
    QObject board;
    controller.setLiveListWanted(&board, true);
    controller.getSocketData();
    QTRY_COMPARE(applied(), 1);
    QCOMPARE(changed.size(), 1);

    // Nothing came for 30 s: the list is fetched all the same, and, being the same,
    // changes nothing on show.
    clock.advance(29999);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 1);
    clock.advance(1);
    QTRY_COMPARE(applied(), 2);
    QCOMPARE(changed.size(), 1);

    // An order the live server never announced shows at the next refresh.
    answerTickets(kLive, {ticket("K-2", "B"), ticket("K-1", "A")});
    clock.advance(30000);
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(kotIds(controller.kotList()), (QStringList{"K-2", "K-1"}));

    // A fetch for an event starts the count again.
    clock.advance(20000);
    controller.getSocketData();
    QTRY_COMPARE(applied(), 4);
    clock.advance(29999);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 4);
    clock.advance(1);
    QTRY_COMPARE(liveRequests(), 5);

    // No board that wants the list, or the refresh off: no fetch.
    controller.setLiveListWanted(&board, false);
    clock.advance(120000);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 5);
    controller.setLiveRefreshSeconds(0);
    controller.setLiveListWanted(&board, true);
    clock.advance(120000);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 5);
}

void TestHomeController::registryKeepsTheFirstInstance()
{
    ControllerRegistry::clear();
    QCOMPARE(ControllerRegistry::find<HomeController>(), nullptr);

    auto first = std::make_unique<HomeController>();
    HomeController *kept = first.get();
    QCOMPARE(ControllerRegistry::put(std::move(first)), kept);

    auto second = std::make_unique<HomeController>();
    QPointer<HomeController> dropped = second.get();
    QCOMPARE(ControllerRegistry::put(std::move(second)), kept);
    QVERIFY(dropped.isNull());
    QCOMPARE(ControllerRegistry::find<HomeController>(), kept);

    // The registry keeps it alive beyond its creator, until the application ends.
    QCOMPARE(kept->parent(), QCoreApplication::instance());
    QPointer<HomeController> registered = kept;
    ControllerRegistry::clear();
    QVERIFY(registered.isNull());
    QCOMPARE(ControllerRegistry::find<HomeController>(), nullptr);
}

QTEST_GUILESS_MAIN(TestHomeController)
#include "tst_home_controller.moc"
