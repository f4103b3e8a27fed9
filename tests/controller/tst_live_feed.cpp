// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/live_change.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "controller/ticket_answer.h"
#include "fake_clock.h"
#include "model/kot_model.h"
#include "model/ticket_key.h"
#include "network/api_service.h"
#include "offline_store/outbox_store.h"
#include "recording_http_server.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "settings/shop_context.h"
#include "short_request_timeout.h"
#include "silent_listener.h"
#include "status/wire_words.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_services.h"
#include "ticket_json.h"
#include "ticket_lists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <sys/file.h>

using Outcome = Settled::Outcome;

// The live board's list against a back office and a notification service on
// loopback: which tickets a fetched list holds and in what order, what a new list
// changed (the same list twice tells nothing), older and failed answers, the pacing
// of fetches, the retries and the safety refresh, the tick, the cook's waiting changes
// laid over every list, the one link that serves every view that wants the list and
// survives a hand-over between two, and that the cook's gestures say what they
// changed.
class TestLiveFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void liveList_data();
    void liveList();
    void changeBetweenLists_data();
    void changeBetweenLists();
    void fetchedListsTellWhatChanged();
    void olderLiveAnswerIsDropped_data();
    void olderLiveAnswerIsDropped();
    void unnumberedTicketsGoLast();
    void catchUpsAreSpaced();
    void silentBackOfficeLeavesNothingBehind();
    void failedFetchesKeepState_data();
    void failedFetchesKeepState();
    void tickAdvancesRunningTicketsOnly();
    void waitingChangesKeepTheCooksWord();
    void liveStagesSettleUnderTheCooksWord_data();
    void liveStagesSettleUnderTheCooksWord();
    void finishedTicketStaysOffForAListAskedBeforeItArrived_data();
    void finishedTicketStaysOffForAListAskedBeforeItArrived();
    void outboxThatLoadsLateKeepsTheCooksWord();
    void failedLiveFetchIsTriedAgain();
    void safetyRefreshFetchesWithoutEvents();
    void oneLinkWhileAnyViewWantsIt();
    void backOnShowWhileTheLinkIsDown();
    void gesturesTellWhatTheyChanged();

private:
    using Answer = RecordingHttpServer::Answer;

    void answer(const QByteArray &target, const Answer &answer) { m_answers.insert(target, answer); }
    void answerTickets(const QByteArray &target, const QJsonArray &tickets);
    void answerLive(const QJsonArray &tickets);
    // Keeps every request to the back office open until answerHeld().
    void holdEveryRequest();
    // Fetches and waits for the answer to be taken in.
    void fetch(LiveFeed &feed);
    // How many of the fetches `spy` (on fetchSettled) saw end, with `outcome` if given.
    static int settled(const QSignalSpy &spy, std::optional<Outcome> outcome = {});
    // The link a demand opens waits long between its attempts, so that it stays as
    // its first attempt left it.
    static void quietLink(LiveFeed &feed);
    // Waits until the link has failed its first attempt (there is no live server
    // here) and the feed has done what that asks for.
    static void waitForRefusedLink(LiveFeed &feed);

    ServiceAddresses addresses() const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<RecordingHttpServer> m_notify;
    QHash<QByteArray, Answer> m_answers;
    std::unique_ptr<TestServices> m_services;
    ShopContext m_shop{QStringLiteral("42")};
    // The changes in memory only, on the system's clock.
    std::unique_ptr<Outbox> m_outbox;
};

namespace {

const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";
const QByteArray kLivePath = "/api/MenuMaster/GetPoskotForShop";

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

using TicketLists::kotIds;
using TicketLists::ticket;

QByteArray envelope(const QJsonArray &tickets)
{
    return TicketJson::answer(tickets);
}

// Tickets as a fetched list holds them, from a "tickets" row: "KOT-1:Ready" is the
// ticket KOT-1 (order 101) with one item of that status; "-:7" a ticket without an id
// of order 7.
TicketList parse(const QStringList &tickets)
{
    QJsonArray list;
    for (const QString &ticket : tickets) {
        const QStringList parts = ticket.split(QLatin1Char(':'));
        TicketJson json = parts.first() == QLatin1String("-")
                              ? TicketJson().orderId(parts.value(1))
                              : TicketJson(parts.first()).orderId(QStringLiteral("10") + parts.first().right(1));
        if (parts.first() != QLatin1String("-") && parts.size() > 1)
            json.statusSections({parts.at(1)});
        list.append(json);
    }
    const TicketAnswer answer = TicketAnswer::read("application/json", TicketJson::answer(list));
    return answer.model.tickets() ? *answer.model.tickets() : TicketList();
}

QStringList kotIdsOf(const QStringList &keys)
{
    QStringList ids;
    for (const QString &key : keys)
        ids.append(key.section(QChar(0x1f), 0, 0));
    return ids;
}

} // namespace

void TestLiveFeed::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_notify = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    m_backOffice->setScript(
        [this](const RecordingHttpServer::Request &request) { return m_answers.value(request.target, Answer()); });
    answerLive({});
    m_services = std::make_unique<TestServices>(addresses());
    m_shop.setShopId(QStringLiteral("42"));
    m_outbox = std::make_unique<Outbox>(nullptr, *m_services);
    // A failure the test does not expect must not pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(getSocketData error: |erroe : )")));
}

ServiceAddresses TestLiveFeed::addresses() const
{
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_notify->baseUrl();
    // No live server: a link only ever tries.
    addresses.live = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    return addresses;
}

void TestLiveFeed::cleanup()
{
    m_outbox.reset();
    m_services.reset();
    m_backOffice.reset();
    m_notify.reset();
    m_home.reset();
}

void TestLiveFeed::answerTickets(const QByteArray &target, const QJsonArray &tickets)
{
    Answer answer;
    answer.body = envelope(tickets);
    m_answers.insert(target, answer);
}

void TestLiveFeed::answerLive(const QJsonArray &tickets)
{
    answerTickets(kLive, tickets);
}

void TestLiveFeed::holdEveryRequest()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &) {
        Answer answer;
        answer.hold = true;
        return answer;
    });
}

void TestLiveFeed::fetch(LiveFeed &feed)
{
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    feed.refresh();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().at(0).value<Outcome>(), Outcome::Applied);
}

int TestLiveFeed::settled(const QSignalSpy &spy, std::optional<Outcome> outcome)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy)
        count += !outcome || arguments.at(0).value<Outcome>() == *outcome;
    return count;
}

void TestLiveFeed::quietLink(LiveFeed &feed)
{
    SocketIoOptions options;
    options.reconnectionDelay = 60 * 60 * 1000;
    options.reconnectionDelayMax = options.reconnectionDelay;
    options.randomizationFactor = 0;
    feed.setChannelOptions(options);
}

void TestLiveFeed::waitForRefusedLink(LiveFeed &feed)
{
    QTRY_VERIFY(feed.channel() && feed.channel()->state() == SocketIoClient::State::Reconnecting);
}

void TestLiveFeed::liveList_data()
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
    // Both at once: the other tabs' counts take every ticket of the same answer.
    QTest::newRow("categories, then one ticket per order")
        << QString("7") << envelope({ticket("K-10", "I", "7"), ticket("K-11", "I", "7"), ticket("K-12", "J", "1")})
        << QStringList{"K-10"};
    QTest::newRow("absent order ids are one order")
        << QString() << envelope({ticket("K-1", QString()), ticket("K-2", QString()), ticket("K-3", "")})
        << QStringList{"K-3", "K-1"};
    QTest::newRow("a dropped ticket does not claim its order")
        << QString("7") << envelope({ticket("K-1", "A", "8"), ticket("K-2", "A", "7")}) << QStringList{"K-2"};
    QTest::newRow("data null") << QString() << QByteArray(R"({"success":true,"data":null})") << QStringList();
    QTest::newRow("no order_list") << QString("7") << QByteArray(R"({"data":{}})") << QStringList();
}

void TestLiveFeed::liveList()
{
    QFETCH(QString, terminalCategories);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);

    if (!terminalCategories.isNull())
        LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, terminalCategories);
    Answer live;
    live.body = answer;
    this->answer(kLive, live);

    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy changed(&feed, &LiveFeed::listChanged);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);

    QCOMPARE(kotIds(feed.tickets()), expected);
    QCOMPARE(changed.size(), 1);
    QVERIFY(feed.tickTimer() && feed.tickTimer()->isActive());
    QCOMPARE(m_backOffice->requests().size(), 1);
    QCOMPARE(m_backOffice->requests().at(0).requestLine, "GET " + kLive + " HTTP/1.1");
}

void TestLiveFeed::changeBetweenLists_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("changed");

    const QStringList none;
    QTest::newRow("the same list") << QStringList{"KOT-1:Pending", "KOT-2:Pending"}
                                   << QStringList{"KOT-1:Pending", "KOT-2:Pending"} << false << none << none << none;
    QTest::newRow("another order only") << QStringList{"KOT-1:Pending", "KOT-2:Pending"}
                                        << QStringList{"KOT-2:Pending", "KOT-1:Pending"} << false << none << none
                                        << none;
    QTest::newRow("one added, one gone") << QStringList{"KOT-1:Pending", "KOT-2:Pending"}
                                         << QStringList{"KOT-2:Pending", "KOT-3:Pending"} << false
                                         << QStringList{"KOT-3"} << QStringList{"KOT-1"} << none;
    QTest::newRow("an item's status") << QStringList{"KOT-1:Pending", "KOT-2:Pending"}
                                      << QStringList{"KOT-1:Ready", "KOT-2:Pending"} << false << none << none
                                      << QStringList{"KOT-1"};
    // Two tickets without an id in one order can't be told apart: no guess.
    QTest::newRow("a key twice") << QStringList{"KOT-1:Pending"} << QStringList{"KOT-1:Pending", "-:7", "-:7"} << true
                                 << none << none << none;
    QTest::newRow("from an empty list") << QStringList{} << QStringList{"KOT-1:Pending"} << false
                                        << QStringList{"KOT-1"} << none << none;
}

void TestLiveFeed::changeBetweenLists()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(bool, replaced);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, changed);

    const LiveChange change = LiveChange::between(parse(before), parse(after));
    QCOMPARE(change.replaced, replaced);
    QCOMPARE(kotIdsOf(change.added), added);
    QCOMPARE(kotIdsOf(change.removed), removed);
    QCOMPARE(kotIdsOf(change.changed), changed);
    // Without a list before, every list is new.
    QVERIFY(LiveChange::between(parse(before), parse(after), false).replaced);
}

void TestLiveFeed::fetchedListsTellWhatChanged()
{
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy changes(&feed, &LiveFeed::listChanged);
    const auto ticket = [](int number, const QString &status) {
        return TicketJson::numbered(number).statusSections({status});
    };

    answerLive({ticket(1, "Pending"), ticket(2, "Pending")});
    fetch(feed);
    QCOMPARE(changes.size(), 1);
    QVERIFY(changes.last().at(1).value<LiveChange>().replaced);

    // The same answer again: nothing on show changes.
    fetch(feed);
    QCOMPARE(changes.size(), 1);

    answerLive({ticket(3, "Pending"), ticket(2, "Ready")});
    fetch(feed);
    QCOMPARE(changes.size(), 2);
    const LiveChange change = changes.last().at(1).value<LiveChange>();
    QVERIFY(!change.replaced);
    QCOMPARE(kotIdsOf(change.added), QStringList{"KOT-3"});
    QCOMPARE(kotIdsOf(change.removed), QStringList{"KOT-1"});
    QCOMPARE(kotIdsOf(change.changed), QStringList{"KOT-2"});
    // The list the signal carries is the feed's list, in ticket order.
    const TicketList carried = changes.last().at(0).value<TicketList>();
    QCOMPARE(carried, feed.tickets());
    QCOMPARE(carried.size(), 2);
    QCOMPARE(carried.first()->kotId, std::optional<QString>("KOT-3"));
}

void TestLiveFeed::olderLiveAnswerIsDropped_data()
{
    QTest::addColumn<bool>("newerAnswersFirst");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("stale");

    QTest::newRow("newer answer first") << true << QStringList{"K-2"} << 1;
    QTest::newRow("in order") << false << QStringList{"K-2"} << 0;
}

void TestLiveFeed::olderLiveAnswerIsDropped()
{
    QFETCH(bool, newerAnswersFirst);
    QFETCH(QStringList, expected);
    QFETCH(int, stale);

    holdEveryRequest();
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    feed.refresh();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    feed.refresh();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);

    Answer older;
    older.body = envelope({ticket("K-1", "A")});
    Answer newer;
    newer.body = envelope({ticket("K-2", "B")});
    if (newerAnswersFirst) {
        m_backOffice->answerHeld(1, newer);
        QTRY_COMPARE(settled(done), 1);
        m_backOffice->answerHeld(0, older);
    } else {
        m_backOffice->answerHeld(0, older);
        QTRY_COMPARE(settled(done), 1);
        m_backOffice->answerHeld(1, newer);
    }
    QTRY_COMPARE(settled(done), 2);
    QCOMPARE(settled(done, Outcome::Stale), stale);
    QCOMPARE(kotIds(feed.tickets()), expected);
}

void TestLiveFeed::unnumberedTicketsGoLast()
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
    answerTickets(kLive, {ticket("KOT-1", "A"), ticket("KOT-x", "B", QJsonValue(), "Cancelled"), ticket(hostile, "C"),
                          ticket("KOT-3", "D"), noId});

    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    QSignalSpy liveChanged(&feed, &LiveFeed::listChanged);

    // The live list: ordered, announced, ticking; one line per unnumbered ticket.
    for (const QString &line : {xLine, hostileLine, noIdLine})
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"KOT-3", "KOT-1", "KOT-x", hostile, "<none>"}));
    QCOMPARE(liveChanged.size(), 1);
    QVERIFY(feed.tickTimer() && feed.tickTimer()->isActive());
}

void TestLiveFeed::catchUpsAreSpaced()
{
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    const auto requestsInFlight = [&feed] { return feed.findChildren<ApiService *>().size(); };

    // Nothing fetched yet: the link coming up fetches at once.
    feed.catchUp();
    QCOMPARE(requestsInFlight(), 1);
    QTRY_COMPARE(settled(done), 1);
    QTRY_COMPARE(requestsInFlight(), 0);

    // Within the second, the board's return needs nothing newer, while the link coming
    // up (three times here) must be followed by a fetch: one, once the second is over,
    // counted from the moment the first fetch went out.
    clock.advance(400);
    feed.refreshIfStale();
    feed.catchUp();
    feed.catchUp();
    feed.catchUp();
    QCOMPARE(requestsInFlight(), 0);
    QVERIFY(feed.catchUpPending());
    clock.advance(599);
    QCOMPARE(requestsInFlight(), 0);
    clock.advance(1);
    QCOMPARE(requestsInFlight(), 1);
    QTRY_COMPARE(settled(done), 2);
    QCOMPARE(m_backOffice->requests().size(), 2);
    // A second later the board's return fetches again.
    clock.advance(1000);
    feed.refreshIfStale();
    QCOMPARE(requestsInFlight(), 1);
}

void TestLiveFeed::silentBackOfficeLeavesNothingBehind()
{
    SilentListener silent;
    QVERIFY(silent.isListening());
    ServiceAddresses addresses = this->addresses();
    addresses.backOffice = silent.baseUrl();
    const ShortRequestTimeout timeout(1);
    QCOMPARE(timeout.error(), QString());
    TestServices services(addresses, timeout.limits());

    LiveFeed feed(services, m_shop, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    constexpr int fetches = 50;
    for (int i = 0; i < fetches; ++i)
        QTest::ignoreMessage(QtWarningMsg, "getSocketData error: timed out: no answer for 1 s");
    for (int i = 0; i < fetches; ++i)
        feed.refresh();

    QTRY_COMPARE_WITH_TIMEOUT(settled(done, Outcome::Failed), fetches, 5000);
    // The fetches share the few connections the network layer keeps to one server;
    // those still queued when the time-out passes fail with the rest.
    QVERIFY(silent.acceptedConnections() >= 1);
    // No request, reply or connection is left once the time-out has passed.
    QTRY_VERIFY(feed.findChildren<ApiService *>().isEmpty());
    QVERIFY(feed.findChildren<QNetworkReply *>().isEmpty());
    QTRY_COMPARE(silent.openConnections(), 0);
    QVERIFY(feed.tickets().isEmpty());
}

void TestLiveFeed::failedFetchesKeepState_data()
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

void TestLiveFeed::failedFetchesKeepState()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, liveLine);

    answerTickets(kLive, {ticket("K-1", "A"), ticket("K-2", "B")});
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);
    const TicketList live = feed.tickets();

    Answer failing;
    failing.status = status;
    failing.contentType = contentType;
    failing.body = body;
    answer(kLive, failing);
    QSignalSpy liveChanged(&feed, &LiveFeed::listChanged);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(liveLine));
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Failed), 1);

    QCOMPARE(feed.tickets(), live);
    QCOMPARE(liveChanged.size(), 0);
}

void TestLiveFeed::tickAdvancesRunningTicketsOnly()
{
    answerTickets(kLive, {ticket("K-1", "A"), ticket("K-2", "B")});
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);
    feed.tickets().at(1)->isTimerStopped = true;

    QSignalSpy ticked(&feed, &LiveFeed::timersAdvanced);
    QSignalSpy liveChanged(&feed, &LiveFeed::listChanged);
    QSignalSpy timeout(feed.tickTimer(), &QTimer::timeout);
    // The spies are connected after the feed, so they fire after its tick.
    QVERIFY(timeout.wait(2000));

    QCOMPARE(feed.tickets().at(0)->elapsedSeconds, 1);
    QCOMPARE(feed.tickets().at(1)->elapsedSeconds, 0);
    QCOMPARE(ticked.size(), 1);
    QCOMPARE(liveChanged.size(), 0);

    // With every ticket stopped, a tick tells no one.
    feed.tickets().at(0)->isTimerStopped = true;
    QVERIFY(timeout.wait(2000));
    QCOMPARE(ticked.size(), 1);
    QCOMPARE(feed.tickets().at(0)->elapsedSeconds, 1);

    // A finished ticket leaves the live list once.
    const auto finished = feed.tickets().at(0);
    QVERIFY(feed.remove(finished));
    QVERIFY(!feed.remove(finished));
    QCOMPARE(kotIds(feed.tickets()), QStringList({"K-1"}));
    QCOMPARE(liveChanged.size(), 1);

    // A list taken in while the tick runs keeps it as it is: no second timer, no
    // restart.
    const QTimer *timer = feed.tickTimer();
    fetch(feed);
    QCOMPARE(liveChanged.size(), 2);
    QCOMPARE(feed.tickTimer(), timer);
    QVERIFY(timer->isActive());
}

void TestLiveFeed::liveStagesSettleUnderTheCooksWord_data()
{
    QTest::addColumn<ItemStatus>("listed");                 // K-1's item as the back office lists it
    QTest::addColumn<std::optional<ItemStatus>>("waiting"); // the cook's word for it, still in the outbox
    QTest::addColumn<TicketStage>("stage");                 // K-1 on the live board
    QTest::addColumn<ItemStatus>("item");

    QTest::newRow("a ready item completes the ticket")
        << ItemStatus::Ready << std::optional<ItemStatus>() << TicketStage::Complete << ItemStatus::Ready;
    QTest::newRow("a pending item leaves it pending")
        << ItemStatus::Pending << std::optional<ItemStatus>() << TicketStage::Pending << ItemStatus::Pending;
    QTest::newRow("the cook's ready word completes it")
        << ItemStatus::Pending << std::optional<ItemStatus>(ItemStatus::Ready) << TicketStage::Complete
        << ItemStatus::Ready;
    // The stage settles after the cook's word is laid over the list as sent, not
    // before: the word takes the item back, and nothing else made the ticket complete.
    QTest::newRow("the cook's pending word over a ready item")
        << ItemStatus::Ready << std::optional<ItemStatus>(ItemStatus::Pending) << TicketStage::Pending
        << ItemStatus::Pending;
}

void TestLiveFeed::liveStagesSettleUnderTheCooksWord()
{
    QFETCH(ItemStatus, listed);
    QFETCH(std::optional<ItemStatus>, waiting);
    QFETCH(TicketStage, stage);
    QFETCH(ItemStatus, item);

    auto withItem = [](const QString &kotId, const QString &orderId, const QString &itemId, ItemStatus status) {
        return TicketJson()
            .merge(ticket(kotId, orderId))
            .section(
                TicketJson::Section().item(TicketJson::Item(itemId).status(WireWords::itemWord(status)).quantity("1")))
            .json();
    };
    // K-2 has no word of the cook's: its ready item completes it either way.
    answerTickets(kLive, {withItem("K-2", "B", "I2", ItemStatus::Ready), withItem("K-1", "A", "I1", listed)});
    // The back office holds every change, so that the cook's word stays waiting.
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        Answer answer = m_answers.value(request.target, Answer());
        answer.hold = request.path() == kUpdatePath;
        return answer;
    });
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    KitchenChanges changes(*m_services, *m_outbox);
    if (waiting) {
        changes.updateStatus("K-1", "I1", *waiting, "42", "A");
        QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    }
    fetch(feed);

    QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));
    const OrderList &k1 = *feed.tickets().constLast();
    QCOMPARE(k1.stage, stage);
    QCOMPARE(k1.sectionData->constFirst().itemList->constFirst().status, std::optional<ItemStatus>(item));
    QCOMPARE(feed.tickets().constFirst()->stage, TicketStage::Complete);
}

void TestLiveFeed::waitingChangesKeepTheCooksWord()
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
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    KitchenChanges changes(*m_services, *m_outbox);
    auto refresh = [&] { fetch(feed); };
    auto itemsOf = [&feed](const QString &kotId) {
        QStringList items;
        for (const auto &record : feed.tickets()) {
            if (record->kotId != kotId)
                continue;
            for (const SectionData &section : record->sectionData.value_or(QList<SectionData>())) {
                for (const ItemList &item : section.itemList.value_or(QList<ItemList>()))
                    items.append(*item.itemId + '=' + item.statusWord().value_or(QString()));
            }
        }
        return items;
    };
    refresh();
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"KOT-9", "KOT-8", "KOT-7"}));

    // One item ready, one served, one ticket finished: all waiting.
    changes.updateStatus("KOT-7", "I1", ItemStatus::Ready, "42", "1041");
    changes.updateStatus("KOT-7", "I2", ItemStatus::Served, "42", "1041");
    changes.updateKotStatus("KOT-8", TicketStage::Finish, "42", "1042");
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 2);
    refresh();
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"KOT-9", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), QStringList{"I1=Ready"});
    QCOMPARE(feed.tickets().constLast()->stage, TicketStage::Complete);
    QCOMPARE(itemsOf("KOT-9"), QStringList{"I4=Pending"});

    // Every change is through, yet this back office still lists the old state: its
    // word stands for the items, but the finished ticket stays off for a few minutes.
    while (m_outbox->size() > 0) {
        QTRY_VERIFY(m_outbox->size() == 0 || !m_backOffice->heldRequests().isEmpty());
        for (const int held : m_backOffice->heldRequests())
            m_backOffice->answerHeld(held, Answer());
    }
    refresh();
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"KOT-9", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), (QStringList{"I1=Pending", "I2=Pending"}));
    clock.advance(RecentDeliveries::keepMs);
    refresh();
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"KOT-9", "KOT-8", "KOT-7"}));
    QCOMPARE(itemsOf("KOT-7"), (QStringList{"I1=Pending", "I2=Pending"}));
}

void TestLiveFeed::finishedTicketStaysOffForAListAskedBeforeItArrived_data()
{
    QTest::addColumn<bool>("backOfficeCatchesUp"); // the next list leaves the finished ticket out

    QTest::newRow("the next list leaves it out") << true;
    QTest::newRow("the back office is slow to leave it out") << false;
}

void TestLiveFeed::finishedTicketStaysOffForAListAskedBeforeItArrived()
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
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    KitchenChanges changes(*m_services, *m_outbox);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    auto refresh = [&] { fetch(feed); };
    refresh();
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));

    // A fetch goes out, and the back office is slow to answer it; meanwhile the cook
    // finishes K-1 and the back office has the finish.
    holdLive = true;
    feed.refresh();
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);
    QSignalSpy delivered(m_outbox.get(), &Outbox::delivered);
    changes.updateKotStatus("K-1", TicketStage::Finish, "42", "A");
    QTRY_COMPARE(delivered.size(), 2); // the finish and its notification
    QCOMPARE(m_outbox->size(), 0);

    // The answer, from before the finish, comes after it: K-1 does not come back.
    Answer before;
    before.body = envelope(both);
    m_backOffice->answerHeld(m_backOffice->heldRequests().first(), before);
    QTRY_COMPARE(settled(done, Outcome::Applied), 2);
    QCOMPARE(kotIds(feed.tickets()), QStringList{"K-2"});
    holdLive = false;

    if (backOfficeCatchesUp) {
        // A list asked for after the finish leaves it out: the finish is done with, and
        // from then on the back office's word stands, should it list the ticket again.
        answerTickets(kLive, {ticket("K-2", "B")});
        refresh();
        QCOMPARE(kotIds(feed.tickets()), QStringList{"K-2"});
        answerTickets(kLive, both);
        refresh();
        QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));
    } else {
        // Lists asked for after the finish still list it: kept off for a few minutes.
        refresh();
        QCOMPARE(kotIds(feed.tickets()), QStringList{"K-2"});
        clock.advance(RecentDeliveries::keepMs - 1);
        refresh();
        QCOMPARE(kotIds(feed.tickets()), QStringList{"K-2"});
        clock.advance(1);
        refresh();
        QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));
    }
}

void TestLiveFeed::outboxThatLoadsLateKeepsTheCooksWord()
{
    // The last run left K-1's finish in the outbox file.
    QTemporaryDir folder;
    FakeClock clock;
    const Outbox::Timing timing{&clock, [] { return 0.0; }};
    {
        Outbox outbox(std::make_unique<OutboxStore>(folder.path()), *m_services, timing);
        outbox.setSending(false);
        QTRY_VERIFY(outbox.isLoaded());
        KitchenChanges writer(*m_services, outbox);
        writer.updateKotStatus("K-1", TicketStage::Finish, "42", "A");
        // It waits in the outbox it was given.
        QCOMPARE(outbox.size(), 1);
    }

    // Started again while the file can't be opened yet (another program holds its
    // lock): the first list comes before the outbox knows of the finish.
    QFile lock(folder.path() + QStringLiteral("/outbox.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Changes are sent from memory")));
    auto fileOutbox = std::make_unique<Outbox>(std::make_unique<OutboxStore>(folder.path()), *m_services, timing);
    Outbox *outbox = fileOutbox.get();
    outbox->setSending(false);
    QTRY_VERIFY(outbox->isLoaded());
    answerTickets(kLive, {ticket("K-2", "B"), ticket("K-1", "A")});
    LiveFeed feed(*m_services, m_shop, *outbox, clock);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    QSignalSpy changed(&feed, &LiveFeed::listChanged);
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));
    const std::shared_ptr<OrderList> k2 = feed.tickets().constFirst();

    // The file opens on the next try: the finish in it counts for the list on show.
    lock.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is open again: 1 changes from before")));
    clock.advance(1000);
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(kotIds(feed.tickets()), QStringList{"K-2"});
    // Laid over the records on show: whoever holds one still holds what is on show,
    // and the change names the ticket that left.
    QCOMPARE(feed.tickets().constFirst(), k2);
    QCOMPARE(kotIdsOf(changed.last().at(1).value<LiveChange>().removed), QStringList{"K-1"});
    QCOMPARE(outbox->size(), 1);

    // And it goes to the back office.
    outbox->setSending(true);
    QTRY_COMPARE(outbox->size(), 0);
    QCOMPARE(m_backOffice->requestsTo(kUpdatePath).size(), 1);
}

void TestLiveFeed::failedLiveFetchIsTriedAgain()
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
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    feed.setRefreshSeconds(0);
    quietLink(feed);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    const auto liveRequests = [this] { return m_backOffice->requestsTo(kLivePath).size(); };

    // After 1, 2 and 4 s, each counted from a failure, until the list is there.
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
    LiveFeed::Demand board = feed.demand();
    feed.refresh();
    // The board's link can't come up here; for it the list just asked for is recent
    // enough, so from now on only the retries fetch.
    waitForRefusedLink(feed);
    int failed = 0;
    for (const qint64 wait : {1000, 2000, 4000}) {
        ++failed;
        QTRY_COMPARE(settled(done, Outcome::Failed), failed);
        QVERIFY(feed.retryPending());
        const int before = liveRequests();
        clock.advance(wait - 1);
        QCoreApplication::processEvents();
        QCOMPARE(liveRequests(), before);
        if (failed < 3)
            QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
        clock.advance(1);
        QTRY_COMPARE(liveRequests(), before + 1);
    }
    QTRY_COMPARE(settled(done, Outcome::Applied), 1);
    QVERIFY(!feed.retryPending());
    QCOMPARE(kotIds(feed.tickets()), QStringList{"K-1"});

    // With no board on show nothing is tried again, until one comes back.
    board.release();
    failures = 1;
    QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 503");
    feed.refresh();
    QTRY_COMPARE(settled(done, Outcome::Failed), 4);
    QVERIFY(!feed.retryPending());
    board = feed.demand();
    QVERIFY(feed.retryPending());
}

void TestLiveFeed::safetyRefreshFetchesWithoutEvents()
{
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    feed.setRefreshSeconds(30);
    quietLink(feed);
    QSignalSpy done(&feed, &LiveFeed::fetchSettled);
    QSignalSpy changed(&feed, &LiveFeed::listChanged);
    const auto liveRequests = [this] { return m_backOffice->requestsTo(kLivePath).size(); };
    const auto applied = [&] { return settled(done, Outcome::Applied); };
    LiveFeed::Demand board = feed.demand();
    feed.refresh();
    QTRY_COMPARE(applied(), 1);
    QCOMPARE(changed.size(), 1);
    // The board's link can't come up here; for it the list just fetched is recent
    // enough.
    waitForRefusedLink(feed);
    QCOMPARE(liveRequests(), 1);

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
    QCOMPARE(kotIds(feed.tickets()), (QStringList{"K-2", "K-1"}));

    // A fetch for an event starts the count again.
    clock.advance(20000);
    feed.refresh();
    QTRY_COMPARE(applied(), 4);
    clock.advance(29999);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 4);
    clock.advance(1);
    QTRY_COMPARE(liveRequests(), 5);

    // No board that wants the list, or the refresh off: no fetch.
    board.release();
    QTRY_VERIFY(!feed.channel());
    clock.advance(120000);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 5);
    feed.setRefreshSeconds(0);
    board = feed.demand();
    // Except the one a board coming back asks for: its link can't come up, and the
    // list is two minutes old.
    waitForRefusedLink(feed);
    QTRY_COMPARE(liveRequests(), 6);
    clock.advance(120000);
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 6);
}

void TestLiveFeed::backOnShowWhileTheLinkIsDown()
{
    answerTickets(kLive, {ticket("K-1", "A")});
    FakeClock clock;
    LiveFeed feed(*m_services, m_shop, *m_outbox, clock);
    feed.setRefreshSeconds(0);
    quietLink(feed);
    const auto liveRequests = [this] { return m_backOffice->requestsTo(kLivePath).size(); };
    LiveFeed::Demand board = feed.demand();
    waitForRefusedLink(feed);
    // The refused first attempt fetched the list: nothing newer to be had.
    QTRY_COMPARE(liveRequests(), 1);

    // The board hands over to a page and back a second later: the link is still down,
    // so "new-order" events of that time may be lost; the list is fetched again.
    clock.advance(1000);
    board.release();
    LiveFeed::Demand page = feed.demand();
    page.release();
    board = feed.demand();
    QTRY_COMPARE(liveRequests(), 2);
    // Within the second nothing more: the list just fetched is recent enough.
    page = feed.demand();
    page.release();
    QCoreApplication::processEvents();
    QCOMPARE(liveRequests(), 2);
}

void TestLiveFeed::oneLinkWhileAnyViewWantsIt()
{
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    QVERIFY(!feed.channel());

    // Wanted: the link opens once the current event is over.
    LiveFeed::Demand board = feed.demand();
    QVERIFY(!feed.channel());
    QTRY_VERIFY(feed.channel());
    QPointer<LiveChannel> link = feed.channel();

    // The board hands over to a page over it, and back: the one link stays.
    board.release();
    LiveFeed::Demand page = feed.demand();
    QCoreApplication::processEvents();
    QCOMPARE(feed.channel(), link.data());
    page.release();
    board = feed.demand();
    QCoreApplication::processEvents();
    QCOMPARE(feed.channel(), link.data());

    // Nobody wants it: it closes, and the link is paused on purpose.
    board.release();
    QTRY_VERIFY(link.isNull());
    QVERIFY(!feed.channel());
    QCOMPARE(feed.linkStatus()->state(), LiveLinkStatus::State::Paused);

    // A demand that outlives the feed lets go without harm.
    auto lasting = std::make_unique<LiveFeed::Demand>();
    {
        LiveFeed shortLived(*m_services, m_shop, *m_outbox);
        *lasting = shortLived.demand();
        QVERIFY(*lasting);
    }
    QVERIFY(!*lasting);
    lasting.reset();
}

void TestLiveFeed::gesturesTellWhatTheyChanged()
{
    LiveFeed feed(*m_services, m_shop, *m_outbox);
    answerLive(
        {TicketJson::numbered(1).statusSections({"Pending"}), TicketJson::numbered(2).statusSections({"Pending"})});
    fetch(feed);
    QSignalSpy changes(&feed, &LiveFeed::listChanged);
    const std::shared_ptr<OrderList> first = feed.tickets().first();
    const QString key = TicketKey::of(*first);
    const auto lastChange = [&changes] { return changes.last().at(1).value<LiveChange>(); };

    OrderList edited = *first;
    edited.isTimerStopped = true;
    QVERIFY(feed.replaceTicket(first, edited));
    QCOMPARE(lastChange(), LiveChange::edit(key));
    // The same record, so that whoever holds it sees the change.
    QCOMPARE(feed.tickets().first(), first);
    QVERIFY(first->isTimerStopped);

    QVERIFY(feed.remove(first));
    QCOMPARE(lastChange(), LiveChange::removal(key));
    QVERIFY(!feed.remove(first));
    QVERIFY(!feed.replaceTicket(first, edited));

    QVERIFY(feed.putBack(first, nullptr));
    QCOMPARE(lastChange(), LiveChange::addition(key));
    // Back in the place of another record, of another ticket: one left, one came.
    const std::shared_ptr<OrderList> second = feed.tickets().constLast();
    auto other = std::make_shared<OrderList>(*second);
    other->kotId = QStringLiteral("KOT-9");
    other->orderId = QStringLiteral("109");
    QVERIFY(feed.putBack(other, second));
    QCOMPARE(kotIdsOf(lastChange().removed), QStringList{"KOT-1"});
    QCOMPARE(kotIdsOf(lastChange().added), QStringList{"KOT-9"});
    QVERIFY(!lastChange().replaced);
    // Already back (a fetch brought it): nothing changes.
    QVERIFY(!feed.putBack(std::make_shared<OrderList>(*first), nullptr));
    QCOMPARE(changes.size(), 4);

    // A gesture changed the list: the next answer is taken in even when it is the
    // one taken before.
    fetch(feed);
    QCOMPARE(changes.size(), 5);
}

QTEST_GUILESS_MAIN(TestLiveFeed)
#include "tst_live_feed.moc"
