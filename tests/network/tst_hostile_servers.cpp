// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/live_feed.h"
#include "controller/login_controller.h"
#include "controller/outbox.h"
#include "hostile_http_server.h"
#include "network/api_service.h"
#include "network/back_office_time.h"
#include "network/back_office_urls.h"
#include "network/network_access.h"
#include "network/service_access.h"
#include "network/success_feed.h"
#include "outbox_records.h"
#include "recording_http_server.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "settings/service_settings.h"
#include "settings/shop_context.h"
#include "silent_listener.h"
#include "startup/app_root.h"
#include "temp_home.h"
#include "test_services.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTest>
#include <optional>

// Servers that answer too much or too slowly, on loopback: every request still ends,
// soon, without holding the answer's bytes, and fails like any other failure.
class TestHostileServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each row of each test, not once per class, so no row sees the home
    // of the row before it.
    void init();
    void cleanup();

    // QtTest pairs a slot with its "_data" slot by name and runs it once per row of that table.
    // Renaming one without the other cuts the test off from its rows.
    void answerOverTheCap_data();
    void answerOverTheCap();
    void tricklingAnswerMeetsTheDeadline_data();
    void tricklingAnswerMeetsTheDeadline();
    void limitsFollowTheSettings();
    void signInAgainstHostileServer_data();
    void signInAgainstHostileServer();
    void terminalListFromHostileServer_data();
    void terminalListFromHostileServer();
    void shopIdNumbers_data();
    void shopIdNumbers();
    void requesterGoneMidRequest_data();
    void requesterGoneMidRequest();

private:
    // The services at `addresses`, on the one network access of every case.
    ServiceAccess services(const ServiceAddresses &addresses)
    {
        // These services carry the default limits. A test that needs the short ones sets them on
        // the controller it makes, before the first request.
        return ServiceAccess(m_network, m_successes, RequestLimits(), addresses);
    }

    // Held in an optional so that init() and cleanup() can make and destroy it around each row,
    // while the test object itself lives through the whole run.
    std::optional<TempHome> m_home;
    NetworkAccess m_network;
    SuccessFeed m_successes;
};

using Plan = HostileHttpServer::Plan;
// Lets a Plan be stored in a QVariant, which is how QtTest carries it from addColumn() to
// QFETCH().
Q_DECLARE_METATYPE(Plan)

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// A small cap for most cases, so that they move little data.
constexpr qint64 kSmallCap = kMiB;
constexpr qint64 kDefaultCap = RequestLimits::defaultMaxAnswerBytes;
// Whatever socket buffers on both sides held when the reader gave up.
constexpr qint64 kInFlight = 32 * kMiB;

// Short enough for a quick test; the transfer time-out is longer, so that only the
// deadline can end a trickle that sends a byte every 20 ms.
RequestLimits quickLimits(qint64 maxAnswerBytes = kSmallCap)
{
    // The 300 ms deadline holds for the size rows too, so a whole 1 MiB answer has to arrive over
    // loopback within that time to be taken.
    RequestLimits limits;
    limits.transferTimeout = std::chrono::milliseconds(1500);
    limits.deadline = std::chrono::milliseconds(300);
    limits.maxAnswerBytes = maxAnswerBytes;
    return limits;
}

// What is sent and what is announced are set apart: an endless body can announce 256 MiB. With
// std::nullopt no length is announced, and the end of the connection ends the answer.
Plan bodyOf(qint64 bytes, std::optional<qint64> declared, int status = 200)
{
    Plan plan;
    plan.status = status;
    plan.contentType = "text/plain";
    plan.bodyBytes = bytes;
    plan.declaredLength = declared;
    return plan;
}

// The announced 1000000 bytes stay below the 1 MiB cap (1048576), so the size never ends this
// answer. At a byte every 20 ms it would take 20000 s, and by the 300 ms deadline only about 15
// bytes have come.
Plan trickling(bool head)
{
    Plan plan;
    plan.bodyBytes = HostileHttpServer::endless;
    plan.declaredLength = 1000000;
    plan.trickle = std::chrono::milliseconds(20);
    plan.trickleHead = head;
    return plan;
}

// Makes one request by the name of the operation and waits for its callback on the event loop,
// which turns the asynchronous call into a plain return value. A name that matches none of the
// branches is sent as a change, so a new operation needs its own branch.
ApiResult send(ApiService &api, const QString &operation, const QString &url)
{
    std::optional<ApiResult> result;
    const auto keep = [&](const ApiResult &r) { result = r; };
    if (operation == QLatin1String("getData"))
        api.getData(url, keep);
    else if (operation == QLatin1String("getRaw"))
        api.getRaw(url, keep);
    else if (operation == QLatin1String("postData"))
        api.postData(QJsonObject{{"a", 1}}, url, keep);
    else if (operation == QLatin1String("loginUser"))
        api.loginUser(url, QStringLiteral("pw"), keep);
    else
        api.sendChange(SuccessFeed::Service::Notification, "POST", url, "{}", keep);
    // On failure QTRY_VERIFY leaves its function with a bare return, which a function returning an
    // ApiResult can't have; the lambda gives it a void one. The 20 s are far above the 300 ms
    // deadline, so they run out only when a request never ends.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000); }();
    // Without an answer the failure is already recorded above, and the caller goes on with a
    // default ApiResult.
    return result.value_or(ApiResult());
}

} // namespace

void TestHostileServers::init()
{
    m_home.emplace();
}

// Runs after a failed row as well, so the home is given up whichever way the row ended.
void TestHostileServers::cleanup()
{
    m_home.reset();
}

// The cap is inclusive: 1048576 bytes are taken and 1048577 are refused. Both sides of the limit
// are tried with an announced length, which can be judged from the headers, and without one, where
// the bytes have to be counted.
void TestHostileServers::answerOverTheCap_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("expectedError"); // empty: the answer is taken

    // The text names the cap itself, so it has to change together with kSmallCap.
    const QString tooLarge = QStringLiteral("the answer is larger than 1 MiB");
    const qint64 endless = HostileHttpServer::endless;
    QTest::newRow("exactly the cap, announced") << "getRaw" << bodyOf(kSmallCap, kSmallCap) << kSmallCap << "";
    QTest::newRow("exactly the cap, ended by the connection")
        << "getRaw" << bodyOf(kSmallCap, std::nullopt) << kSmallCap << "";
    QTest::newRow("a byte over, announced")
        << "getRaw" << bodyOf(kSmallCap + 1, kSmallCap + 1) << kSmallCap << tooLarge;
    QTest::newRow("a byte over, ended by the connection")
        << "getRaw" << bodyOf(kSmallCap + 1, std::nullopt) << kSmallCap << tooLarge;
    QTest::newRow("endless, no length") << "getData" << bodyOf(endless, std::nullopt) << kSmallCap << tooLarge;
    QTest::newRow("endless, announced as 256 MiB") << "getData" << bodyOf(endless, 256 * kMiB) << kSmallCap << tooLarge;
    QTest::newRow("endless answer to a change, which is not read")
        << "sendChange" << bodyOf(endless, std::nullopt) << kSmallCap << tooLarge;
    QTest::newRow("endless answer to a post") << "postData" << bodyOf(endless, std::nullopt) << kSmallCap << tooLarge;
    // The status wins over the size: the error names the 500, though the endless body has to be
    // cut off here as well.
    QTest::newRow("endless refusal") << "getData" << bodyOf(endless, std::nullopt, 500) << kSmallCap
                                     << "the server answered with status 500";
    // The real cap where it costs little: announced, the answer is refused before its
    // body (the rows above count the bytes as they come, with the small cap).
    QTest::newRow("default cap, announced a byte over")
        << "getData" << bodyOf(endless, kDefaultCap + 1) << kDefaultCap << "the answer is larger than 64 MiB";
}

void TestHostileServers::answerOverTheCap()
{
    QFETCH(QString, operation);
    QFETCH(Plan, plan);
    QFETCH(qint64, cap);
    QFETCH(QString, expectedError);

    HostileHttpServer server;
    QVERIFY(server.isListening());
    server.setPlan(plan);
    // The row with the default cap takes the default time limits along with it; the other rows get
    // the short ones.
    ApiService api(m_network.manager(), m_successes, cap == kDefaultCap ? RequestLimits() : quickLimits(cap));
    // Makes sure the service really works with the row's cap, since the checks below mean nothing
    // under another one.
    QCOMPARE(api.limits().maxAnswerBytes, cap);

    const ApiResult result = send(api, operation, server.baseUrl() + QStringLiteral("/list"));
    QCOMPARE(result.error, expectedError);
    QCOMPARE(result.ok, expectedError.isEmpty());
    // An answer refused for its size still reports the status that came with it, unlike one that
    // missed the deadline, which reports 0.
    QCOMPARE(result.status, plan.status);
    if (result.ok)
        QCOMPARE(result.rawBody.size(), plan.bodyBytes);
    // Given up as the bytes came, not after all of them: the server was stopped early.
    QTRY_COMPARE(server.openConnections(), 0);
    // Giving up is final: a second connection would mean that the request had been sent again.
    QCOMPARE(server.acceptedConnections(), 1);
    // The server may have written more than the reader took, because socket buffers fill up first.
    // With the small cap the bound is 1 + 32 = 33 MiB, with the default one 64 + 32 = 96 MiB; an
    // endless body that nobody stops runs past either.
    QVERIFY2(server.bodyBytesWritten() <= cap + kInFlight, qPrintable(QString::number(server.bodyBytesWritten())));
}

void TestHostileServers::tricklingAnswerMeetsTheDeadline_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("headTrickles");

    // Here the headers themselves come slowly, so the deadline has to cover the time before a
    // status is known, not just the reading of the body.
    QTest::newRow("headers trickle") << "getData" << true;
    for (const char *operation : {"getData", "postData", "loginUser", "sendChange"})
        QTest::addRow("body trickles, %s", operation) << QString::fromLatin1(operation) << false;
}

void TestHostileServers::tricklingAnswerMeetsTheDeadline()
{
    QFETCH(QString, operation);
    QFETCH(bool, headTrickles);

    HostileHttpServer server;
    server.setPlan(trickling(headTrickles));
    ServiceAddresses addresses;
    addresses.backOffice = addresses.notify = server.baseUrl();
    // The login row uses a real login address, built from the same server address; the other rows
    // need just some path on the server.
    const QString url =
        operation == QLatin1String("loginUser")
            ? BackOfficeUrls(addresses).login(QStringLiteral("a@b.c"), QStringLiteral("pw"), BackOfficeTime::now())
            : server.baseUrl() + QStringLiteral("/slow");
    ApiService api(m_network.manager(), m_successes, quickLimits());

    // Started right before the request, so the measured time spans the whole wait in send().
    QElapsedTimer clock;
    clock.start();
    const ApiResult result = send(api, operation, url);
    const qint64 elapsed = clock.elapsed();
    // Like a server that did not answer, even where the status had come: for the
    // outbox a change to send again, for the login "did not answer".
    QVERIFY(!result.ok);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.error, QStringLiteral("timed out: no whole answer within 300 ms"));
    // The lower bound leaves 10 ms for a timer that fires a little early. The upper one is the
    // transfer time-out of quickLimits(), so a request that ends below it was not ended by that
    // time-out.
    QVERIFY2(elapsed >= 290 && elapsed < 1500, qPrintable(QString::number(elapsed)));
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestHostileServers::limitsFollowTheSettings()
{
    // The time-out as a user sets it, taken in by the program's parts as start-up makes them.
    QProcessEnvironment environment;
    // The setting is handed over in an environment of the test's own, so the process's real one
    // stays unchanged. It is in seconds and the limits are in milliseconds: "2" has to arrive as
    // 2000.
    environment.insert(QStringLiteral("KDS_REQUEST_TIMEOUT_SECONDS"), QStringLiteral("2"));
    const ServiceSettings::Result settings = ServiceSettings::resolve(QString(), environment, {});
    // Checked first, so that a refused setting shows up as its own error and not as wrong limits
    // further down.
    QCOMPARE(settings.error, QString());
    AppRoot root(AppRoot::setupFrom(settings, StartupSequence::Outcome(), nullptr));
    // Made without a parent, so the unique_ptr is the sole owner. It is declared after root and
    // therefore destroyed before the services it came from.
    const std::unique_ptr<ApiService> api(root.services().newApiService(nullptr));
    QCOMPARE(api->limits().transferTimeout, std::chrono::milliseconds(2000));
    // The deadline is not set by the user but grows with the time-out, by a fixed factor. The size
    // cap below does not depend on the time-out.
    QCOMPARE(api->limits().deadline, std::chrono::milliseconds(2000 * RequestTimeout::deadlineFactor));
    QCOMPARE(api->limits().maxAnswerBytes, 64 * kMiB);
}

void TestHostileServers::signInAgainstHostileServer_data()
{
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("toasts");

    // Both rows end the login with a line on the console, but only the time-out also shows the
    // user a message.
    QTest::newRow("trickling") << trickling(false) << "login error : timed out: no whole answer within 300 ms"
                               << QStringList{LoginController::noAnswerText};
    // An answer that can't be used, like a malformed one: the console says why.
    QTest::newRow("too large") << bodyOf(HostileHttpServer::endless, std::nullopt)
                               << "login error : the answer is larger than 1 MiB" << QStringList();
}

void TestHostileServers::signInAgainstHostileServer()
{
    QFETCH(Plan, plan);
    QFETCH(QString, line);
    QFETCH(QStringList, toasts);

    HostileHttpServer server;
    server.setPlan(plan);
    ServiceAddresses addresses;
    addresses.backOffice = server.baseUrl();
    // The local variable hides the method of the same name, so the call needs "this->".
    ServiceAccess services = this->services(addresses);
    ShopContext shop;
    LoginController controller(services, shop, nullptr);
    // Has to come before login(), or the request would run under the default limits that
    // services() passes on.
    controller.setRequestLimits(quickLimits());

    QStringList shown;
    bool finished = false;
    LoginController::ScreenSteps screen;
    screen.showFailure = [&](const QString &message) { shown.append(message); };
    // QFAIL leaves just the lambda, not the test, but the row is marked as failed all the same.
    screen.openHome = [] { QFAIL("no home screen without a login"); };
    screen.openTerminalSelection = [] { QFAIL("no terminal screen without a login"); };
    // Has to be announced before the login starts. It also works as a check: QtTest fails the row
    // if this exact warning never comes.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    controller.login(screen, QStringLiteral("a@b.c"), QStringLiteral("pw"), false, [&] { finished = true; });
    // The spinner stops: the step ends.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
    // Compares the whole list, so a message shown twice, or one in the row that expects none,
    // fails too.
    QCOMPARE(shown, toasts);
    // A failed login must leave no shop id behind in the preferences.
    QCOMPARE(LoginPreferences::readText(LoginPreferences::shopIdKey), QString());
}

// The last column tells the two kinds of failure apart: after a time-out the back office counts as
// not having answered, while an answer that is too large counts as one that could not be read.
void TestHostileServers::terminalListFromHostileServer_data()
{
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("answered");

    const QString unreadable = QStringLiteral("The back office's terminal list could not be read. Please try again.");
    QTest::newRow("trickling") << trickling(false) << "Error: timed out: no whole answer within 300 ms"
                               << LoginController::noAnswerText << false;
    QTest::newRow("headers trickling") << trickling(true) << "Error: timed out: no whole answer within 300 ms"
                                       << LoginController::noAnswerText << false;
    // Announces 2 MiB against a cap of 1 MiB, so the headers are enough to refuse it; the endless
    // row below has no length to go by.
    QTest::newRow("announced too large") << bodyOf(HostileHttpServer::endless, 2 * kSmallCap)
                                         << "Error: the answer is larger than 1 MiB" << unreadable << true;
    QTest::newRow("endless") << bodyOf(HostileHttpServer::endless, std::nullopt)
                             << "Error: the answer is larger than 1 MiB" << unreadable << true;
}

void TestHostileServers::terminalListFromHostileServer()
{
    QFETCH(Plan, plan);
    QFETCH(QString, line);
    QFETCH(QString, failure);
    QFETCH(bool, answered);

    HostileHttpServer server;
    server.setPlan(plan);
    ServiceAddresses addresses;
    addresses.backOffice = server.baseUrl();
    ServiceAccess services = this->services(addresses);
    ShopContext shop;
    LoginController controller(services, shop, nullptr);
    controller.setRequestLimits(quickLimits());

    // Empty until the callback has run, which keeps "not answered yet" apart from an answer that
    // carries no data.
    std::optional<LoginController::TerminalListAnswer> answer;
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    controller.getTerminalList([&](const LoginController::TerminalListAnswer &a) { answer = a; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 5000);
    QVERIFY(!answer->data.has_value());
    QCOMPARE(answer->failure, failure);
    QCOMPARE(answer->answered, answered);
    QTRY_COMPARE(server.openConnections(), 0);
}

// The id is a JSON number and is stored as text. A whole number loses its written fraction, so
// 42.0 becomes "42", while 42.5 keeps it.
void TestHostileServers::shopIdNumbers_data()
{
    QTest::addColumn<QByteArray>("shopId"); // as JSON
    QTest::addColumn<QString>("stored");    // empty: refused

    QTest::newRow("whole") << QByteArray("42") << "42";
    QTest::newRow("whole, written with a fraction") << QByteArray("42.0") << "42";
    QTest::newRow("fraction") << QByteArray("42.5") << "42.5";
    QTest::newRow("zero") << QByteArray("0") << "0";
    QTest::newRow("negative") << QByteArray("-7") << "-7";
    // This needs reading as an integer: a double can't hold 9223372036854775807 and would round it
    // to 9223372036854775808, one past the 64-bit range.
    QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807") << "9223372036854775807";
    // 1e19 lies just above the largest 64-bit number, about 9.22e18; the two rows below lie far
    // outside on either side.
    QTest::newRow("beyond 64 bits") << QByteArray("1e19") << "";
    QTest::newRow("1e300") << QByteArray("1e300") << "";
    QTest::newRow("-1e300") << QByteArray("-1e300") << "";
}

void TestHostileServers::shopIdNumbers()
{
    QFETCH(QByteArray, shopId);
    QFETCH(QString, stored);

    RecordingHttpServer server;
    RecordingHttpServer::Answer login;
    // The bytes go in without quotes, so that the id is a JSON number: 42 gives
    // {"success":true,"data":[{"shop_id":42}]}.
    login.body = R"({"success":true,"data":[{"shop_id":)" + shopId + "}]}";
    server.setAnswer("/api/UserMaster/AdminUserPOSLogin", login);
    ServiceAddresses addresses;
    addresses.backOffice = server.baseUrl();
    ServiceAccess services = this->services(addresses);
    ShopContext shop;
    LoginController controller(services, shop, nullptr);

    bool home = false;
    bool finished = false;
    LoginController::ScreenSteps screen;
    screen.openHome = [&] { home = true; };
    if (stored.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "login error : \"shop_id\" is a number too large for a shop id");
    controller.login(screen, QStringLiteral("a@b.c"), QStringLiteral("pw"), false, [&] { finished = true; });
    QTRY_VERIFY(finished);
    QCOMPARE(LoginPreferences::readText(LoginPreferences::shopIdKey), stored);
    // A refused shop id goes no further: no terminal list, no home screen.
    QCOMPARE(home, !stored.isEmpty());
    // An accepted id leads to exactly one request for the terminal list, a refused one to none.
    QCOMPARE(server.requestsTo("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop").size(),
             stored.isEmpty() ? 0 : 1);
}

void TestHostileServers::requesterGoneMidRequest_data()
{
    QTest::addColumn<QString>("requester");
    for (const char *requester : {"service", "sign-in", "terminal list", "live feed", "home controller", "outbox"})
        QTest::newRow(requester) << QString::fromLatin1(requester);
}

// The manager is shared and outlives every requester. One that goes away while its
// request hangs takes the request with it: the reply is aborted and deleted at once,
// its connection closed, and nothing calls back into the requester that is gone.
void TestHostileServers::requesterGoneMidRequest()
{
    QFETCH(QString, requester);
    SilentListener silent;
    QVERIFY(silent.isListening());
    ServiceAddresses addresses;
    addresses.backOffice = silent.baseUrl();
    addresses.notify = silent.baseUrl();
    // Has a network manager of its own, not the shared m_network, so the replies counted below can
    // come only from this row.
    TestServices services(addresses);
    ShopContext shop(QStringLiteral("42"));
    LoginPreferences::writeText(LoginPreferences::shopIdKey, QStringLiteral("42"), false);
    // The waiting changes the live feed lays over its list; there are none here.
    Outbox outbox(nullptr, services);
    QNetworkAccessManager &network = services.network().manager();
    // Qt makes each reply a child of the manager that started it, so the manager's children show
    // the requests that still exist.
    const auto replies = [&network] { return network.findChildren<QNetworkReply *>(); };
    QVERIFY(replies().isEmpty());

    bool calledBack = false;
    // Takes arguments of any number and type, so the same lambda fits the differing callbacks of
    // the service and the login controller.
    const auto callBack = [&calledBack](auto &&...) { calledBack = true; };
    // Each branch leaves its requester here as a QObject, whose virtual destructor lets the single
    // delete below serve them all.
    QObject *made = nullptr;
    if (requester == QLatin1String("service")) {
        auto *api = new ApiService(network, services.successes());
        api->getData(silent.baseUrl() + QStringLiteral("/x"), callBack);
        made = api;
    } else if (requester == QLatin1String("sign-in")) {
        auto *controller = new LoginController(services, shop, nullptr);
        controller->login({}, QStringLiteral("a@b.c"), QStringLiteral("pw"), false, callBack);
        made = controller;
    } else if (requester == QLatin1String("terminal list")) {
        auto *controller = new LoginController(services, shop, nullptr);
        controller->getTerminalList(callBack);
        made = controller;
    } else if (requester == QLatin1String("live feed")) {
        auto *feed = new LiveFeed(services, shop, outbox);
        // The feed, the home controller and the outbox take no callback here; a signal that
        // reports back counts as one instead.
        connect(feed, &LiveFeed::fetchSettled, this, [&calledBack] { calledBack = true; });
        feed->refresh();
        made = feed;
    } else if (requester == QLatin1String("home controller")) {
        auto *controller = new HomeController(services, shop);
        connect(controller, &HomeController::operationSettled, this, [&calledBack] { calledBack = true; });
        controller->getTabBarLength(QStringLiteral("1"));
        made = controller;
    } else {
        auto *sender = new Outbox(nullptr, services);
        connect(sender, &Outbox::changed, this, [&calledBack] { calledBack = true; });
        sender->add(itemUpdate(QStringLiteral("KOT-1"), QStringLiteral("77"), QStringLiteral("Ready"),
                               services.access().urls()));
        made = sender;
    }
    // The requester may go only once its connection has been accepted; before that the row would
    // not test a request under way.
    QTRY_COMPARE(silent.acceptedConnections(), 1);
    QCOMPARE(replies().size(), 1);
    // Becomes null by itself when the reply is destroyed, so it can be asked safely after the
    // delete.
    const QPointer<QNetworkReply> reply = replies().first();
    QVERIFY(!reply->isFinished());
    // Signals sent while the request was being started don't count; from here on, whatever comes
    // is due to the delete or follows it.
    calledBack = false;

    delete made;
    // No event loop runs between the delete and this line, so a reply merely marked with
    // deleteLater() would still be there and fail the check.
    QVERIFY(reply.isNull());
    QVERIFY(replies().isEmpty());
    QTRY_COMPARE(silent.openConnections(), 0);
    // Comes last because the wait above runs the event loop, which gives a late callback the
    // chance to show itself.
    QVERIFY(!calledBack);
}

// The tests need an event loop for the network but no window system, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestHostileServers)
#include "tst_hostile_servers.moc"
