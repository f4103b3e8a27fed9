// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "network/api_service.h"
#include "network/back_office_time.h"
#include "network/back_office_urls.h"
#include "network/network_access.h"
#include "network/success_feed.h"
#include "recording_http_server.h"
#include "settings/service_addresses.h"
#include "short_request_timeout.h"
#include "silent_listener.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Requests reach a real HTTP server on loopback, which records them as they came
// off the wire: every URL must arrive exactly as the back office expects it.
class TestApiService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // Qt Test runs a slot named X_data before X to fill a table, then calls X once per row; QFETCH
    // reads the columns of the current row by name and type.
    void timeText_data();
    void timeText();
    void urlArrivesExactly_data();
    void urlArrivesExactly();
    void ownTimeRequests();
    void answer_data();
    void answer();
    void postedAnswerIsNotRead();
    void changeIsSentAsRecorded();
    void successesAreReported();
    void loginErrorsHoldNoPassword_data();
    void loginErrorsHoldNoPassword();
    void requestsShareNoCookies();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void backOfficeRestartedBetweenRequests_data();
    void backOfficeRestartedBetweenRequests();

private:
    // Sends one GET through the given service and waits for its result, so that a case can treat
    // it as a plain call.
    ApiResult get(ApiService &api, const QString &url);

    // Shared by the cases; init() empties its request record and its prepared answers, so the
    // counts checked in a case start from zero.
    RecordingHttpServer m_server;
    // One for every case, as the program has one: a request must not carry anything
    // of an earlier one on the same manager.
    NetworkAccess m_network;
    // Handed to each ApiService made here. Cases that check reports must attach their spy first
    // and count only what it saw, as the feed outlives them.
    SuccessFeed m_successes;
    // The addresses of the recording server.
    BackOfficeUrls m_urls;
};

namespace {

// Holds spaces, &, = and +, which would split or change a query if left raw. Encoded it reads
// Tea%20%26%20Toast%3D4%2B2, so the plain and the encoded form differ, while the word Toast is the
// same in both.
const QString kPassword = QStringLiteral("Tea & Toast=4+2");

// An independent encoder for the expectations: keep A–Z a–z 0–9 - . _ ~, encode
// every other UTF-8 byte as %XX in capitals.
QByteArray expectedEncoding(const QString &value)
{
    // Written out by hand and not taken from Qt's URL classes, so that a mistake in the encoding
    // under test can't appear in the expected value as well.
    QByteArray encoded;
    for (const char c : value.toUtf8()) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and would not print as
        // two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '.' || byte == '_' || byte == '~') {
            encoded += c;
        } else {
            // A space (0x20) becomes %20, and é, two bytes in UTF-8, becomes %C3%A9. The padding
            // keeps two digits for bytes below 0x10.
            encoded += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        }
    }
    return encoded;
}

QString everyPrintableCharacter()
{
    QString text;
    // Runs from the space to ~ (0x7e), 95 characters, and stops before the control character 0x7f.
    for (char c = 0x20; c < 0x7f; ++c)
        text += QLatin1Char(c);
    // These three take two, three and four bytes in UTF-8, so each longer sequence length is
    // covered.
    return text + QStringLiteral("é€😀");
}

// QTime ends at milliseconds, so the microseconds come as a separate number and are added to the
// finished time point: 318 ms and 204 µs make .318204.
std::chrono::system_clock::time_point localTime(QDate date, QTime time, int extraMicroseconds)
{
    // The row's date and time are read in the machine's own time zone. The expected texts repeat
    // the same wall-clock values, so they hold in whatever zone the test runs.
    const qint64 ms = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))
           + std::chrono::microseconds(extraMicroseconds);
}

// The time texts as they appear in a query: 2026-12-14%2010%3A29%3A42.318 and microseconds maybe.
const QRegularExpression kEncodedTime(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}%20\d{2}%3A\d{2}%3A\d{2}\.\d{3}(\d{3})?$)"));

} // namespace

// Runs once, before the data functions. That order matters: urlArrivesExactly_data() already
// builds its rows from m_urls.
void TestApiService::initTestCase()
{
    QVERIFY(m_server.isListening());
    ServiceAddresses addresses;
    // Both services share one server, so the cases tell their requests apart by path and not by
    // host.
    addresses.backOffice = m_server.baseUrl();
    addresses.notify = m_server.baseUrl();
    m_urls = BackOfficeUrls(addresses);
}

// Runs before each test function and again before each data row. Without it, checks for exactly
// one request would also count earlier rows, and an answer prepared for a path would stay in force
// for later cases.
void TestApiService::init()
{
    m_server.clearRequests();
    m_server.clearAnswers();
}

// The callback stores the result and the wait lets the event loop run until it has come. If none
// comes in time the failure is recorded, and the caller goes on with a default ApiResult.
ApiResult TestApiService::get(ApiService &api, const QString &url)
{
    std::optional<ApiResult> result;
    api.getData(url, [&](const ApiResult &r) { result = r; });
    // QTRY_VERIFY leaves its function with a bare return when it fails, which does not compile in
    // a function that returns a value; the lambda gives it a void one to leave.
    [&] { QTRY_VERIFY(result.has_value()); }();
    return result.value_or(ApiResult());
}

void TestApiService::timeText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("extraMicroseconds");
    QTest::addColumn<QString>("expected");

    // The number of decimals depends on the microseconds: 204 gives six digits (.318204), while 0
    // in the next row gives three (.318).
    QTest::newRow("microseconds") << QDate(2026, 12, 14) << QTime(10, 29, 42, 318) << 204
                                  << "2026-12-14 10:29:42.318204";
    QTest::newRow("whole milliseconds") << QDate(2026, 12, 14) << QTime(10, 29, 42, 318) << 0
                                        << "2026-12-14 10:29:42.318";
    // Each part is padded on its own: 7 ms and 9 µs must read .007009, not .79.
    QTest::newRow("leading zeros") << QDate(2026, 1, 5) << QTime(3, 4, 5, 7) << 9 << "2026-01-05 03:04:05.007009";
    QTest::newRow("midnight") << QDate(2027, 2, 28) << QTime(0, 0, 0, 0) << 0 << "2027-02-28 00:00:00.000";
    QTest::newRow("evening, 24-hour clock")
        << QDate(2026, 7, 1) << QTime(23, 59, 59, 999) << 999 << "2026-07-01 23:59:59.999999";
}

void TestApiService::timeText()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(int, extraMicroseconds);
    QFETCH(QString, expected);

    QCOMPARE(BackOfficeTime::text(localTime(date, time, extraMicroseconds)), expected);
}

void TestApiService::urlArrivesExactly_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("expectedTarget");

    // Holds the characters that end or divide a query, and a % that must itself become %25. Left
    // raw, the # would start a fragment and cut off the rest of the URL.
    const QString odd = QStringLiteral("a&b=c+d#e%f g/h:i?j");
    const QByteArray oddEncoded = "a%26b%3Dc%2Bd%23e%25f%20g%2Fh%3Ai%3Fj";

    QTest::newRow("status list") << QByteArray("GET") << m_urls.ordersForStatus("42", "3")
                                 << QByteArray("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3");
    // Status 5 has its own path, and its query leaves out status_id altogether.
    QTest::newRow("status 5 has no status id") << QByteArray("GET") << m_urls.ordersForStatus("42", "5")
                                               << QByteArray("/api/MenuMaster/GetCancelledPosKot?shop_id=42");
    QTest::newRow("live list keeps ?&") << QByteArray("GET") << m_urls.liveOrders("42")
                                        << QByteArray("/api/MenuMaster/GetPoskotForShop?&shop_id=42");
    // An empty value keeps its key and the equals sign; the parameter is not dropped.
    QTest::newRow("empty shop id") << QByteArray("GET") << m_urls.ordersForStatus("", "1")
                                   << QByteArray("/api/MenuMaster/GetPoskotOrderByStatus?shop_id=&status_id=1");
    QTest::newRow("reserved characters") << QByteArray("GET") << m_urls.ordersForStatus(odd, "0")
                                         << "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=" + oddEncoded
                                                + "&status_id=0";
    // The expected target is computed by expectedEncoding() here, while the other rows spell it
    // out.
    QTest::newRow("every printable and non-ASCII")
        << QByteArray("GET") << m_urls.liveOrders(everyPrintableCharacter())
        << "/api/MenuMaster/GetPoskotForShop?&shop_id=" + expectedEncoding(everyPrintableCharacter());
    QTest::newRow("item update") << QByteArray("POST") << m_urls.updateOrder("KOT-7", "O 1", odd, 2, "42")
                                 << "/api/MenuMaster/updatePoskotOrder?kot_id=KOT-7&order_id=O%201&item_id="
                                        + oddEncoded + "&item_status=2&shop_id=42";
    QTest::newRow("whole-ticket update")
        << QByteArray("POST") << m_urls.updateOrder("KOT-7", "1041", "", 3, "")
        << QByteArray("/api/MenuMaster/updatePoskotOrder?kot_id=KOT-7&order_id=1041&item_id=&item_status=3&shop_id=");
    QTest::newRow("end time") << QByteArray("GET")
                              << m_urls.updateEndTime("1041", "KOT-7", "42", "2026-12-14 10:29:42.318")
                              << QByteArray("/api/MenuMaster/updatePoskotEndTime?order_id=1041&kot_id=KOT-7&shop_id=42"
                                            "&end_time=2026-12-14%2010%3A29%3A42.318");
    // The space at the end of the e-mail address is sent as %20 and not trimmed, + becomes %2B so
    // that it can't be read as a space, and device_id goes out with neither value nor equals sign.
    QTest::newRow("login") << QByteArray("GET")
                           << m_urls.login("Ann+K@x.test ", kPassword, "2026-12-14 10:29:42.318204")
                           << QByteArray("/api/UserMaster/AdminUserPOSLogin?email_id=Ann%2BK%40x.test%20"
                                         "&pwd=Tea%20%26%20Toast%3D4%2B2&device_type=2&device_id"
                                         "&login_datetime=2026-12-14%2010%3A29%3A42.318204");
    QTest::newRow("terminal list") << QByteArray("GET") << m_urls.terminalList("HB-07")
                                   << QByteArray("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop?shop_id=HB-07");
}

void TestApiService::urlArrivesExactly()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(QByteArray, expectedTarget);

    ApiService api(m_network.manager(), m_successes);
    // Set from result.ok, so a request that fails leaves it false and the case ends in the wait
    // below.
    bool done = false;
    if (method == "POST")
        api.postData(QJsonObject(), url, [&](const ApiResult &result) { done = result.ok; });
    else
        api.getData(url, [&](const ApiResult &result) { done = result.ok; });
    QTRY_VERIFY(done);

    // Exactly one: a request sent twice would fail here, even if both had the right URL.
    QCOMPARE(m_server.requests().size(), 1);
    const RecordingHttpServer::Request &request = m_server.requests().constFirst();
    // Compares the raw request line. A decoded URL would hide differences such as + against %20.
    QCOMPARE(request.requestLine, method + ' ' + expectedTarget + " HTTP/1.1");
    if (method == "POST") {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // An empty object is still sent as a JSON text of two characters, not as an empty body.
        QCOMPARE(request.body, QByteArray("{}"));
    } else {
        QCOMPARE(request.body, QByteArray());
    }
}

// The login time is the current one, so the target can't be compared whole: the fixed part is
// matched as a prefix, and what follows is matched by its form.
void TestApiService::ownTimeRequests()
{
    ApiService api(m_network.manager(), m_successes);
    bool finished = false;
    api.loginUser(m_urls.login("ann@x.test", kPassword, BackOfficeTime::now()), kPassword,
                  [&](const ApiResult &result) { finished = result.ok; });
    QTRY_VERIFY(finished);

    const auto login = m_server.requestsTo("/api/UserMaster/AdminUserPOSLogin");
    QCOMPARE(login.size(), 1);
    const QByteArray loginPrefix = "/api/UserMaster/AdminUserPOSLogin?email_id=ann%40x.test"
                                   "&pwd=Tea%20%26%20Toast%3D4%2B2&device_type=2&device_id&login_datetime=";
    QVERIFY2(login[0].target.startsWith(loginPrefix), login[0].target);
    // The pattern is anchored at both ends, so the time must also be the last thing in the query.
    QVERIFY(kEncodedTime.match(QString::fromLatin1(login[0].target.mid(loginPrefix.size()))).hasMatch());
}

void TestApiService::answer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("expectedBody"); // undefined when the request must fail
    QTest::addColumn<QString>("expectedError");

    // Undefined marks a failure because null can't: a JSON null is a value that an answer may
    // hold, as in the first row.
    const QJsonValue failed(QJsonValue::Undefined);
    QTest::newRow("json object") << 200 << QByteArray("application/json; charset=utf-8")
                                 << QByteArray(R"({"data":null})") << QJsonValue(QJsonObject{{"data", QJsonValue()}})
                                 << "";
    // The type is matched without regard to case, and 201 counts as success just as 200 does.
    QTest::newRow("json type, any case") << 201 << QByteArray("Text/JSON") << QByteArray("[1]")
                                         << QJsonValue(QJsonArray{1}) << "";
    QTest::newRow("+json type") << 200 << QByteArray("application/problem+json") << QByteArray(R"("hi")")
                                << QJsonValue("hi") << "";
    // The content type decides, not the look of the body: this JSON text must come back as one
    // string.
    QTest::newRow("text type is text") << 200 << QByteArray("text/plain") << QByteArray(R"({"a":1})")
                                       << QJsonValue(R"({"a":1})") << "";
    QTest::newRow("no type is text") << 200 << QByteArray() << QByteArray("ok") << QJsonValue("ok") << "";
    // The byte 0xE9 opens a three-byte sequence in UTF-8, but a ! follows, so it is replaced by
    // U+FFFD and the rest of the text is kept.
    QTest::newRow("malformed UTF-8 replaced")
        << 200 << QByteArray("text/plain") << QByteArray("caf\xe9!") << QJsonValue(QStringLiteral("caf\uFFFD!")) << "";
    // No bytes at all would be a parse error as JSON; the expected result is a success with an
    // empty string.
    QTest::newRow("empty json body is text")
        << 200 << QByteArray("application/json") << QByteArray() << QJsonValue("") << "";
    QTest::newRow("broken json") << 200 << QByteArray("application/json") << QByteArray(R"({"data":)") << failed
                                 << "the answer is not valid JSON";
    // 1 is a complete value by itself, so the error has to name what follows it rather than call
    // the text broken.
    QTest::newRow("two json values") << 200 << QByteArray("application/json") << QByteArray("1,2") << failed
                                     << "the answer is not valid JSON (more than one value)";
    QTest::newRow("400 with a body") << 400 << QByteArray("application/json") << QByteArray(R"({"data":{}})") << failed
                                     << "the server answered with status 400";
    QTest::newRow("500") << 500 << QByteArray("text/plain") << QByteArray("down") << failed
                         << "the server answered with status 500";
    QTest::newRow("redirect is not followed")
        << 302 << QByteArray("text/plain") << QByteArray() << failed << "the server answered with status 302";
}

void TestApiService::answer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, expectedBody);
    QFETCH(QString, expectedError);

    RecordingHttpServer::Answer answer;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    // Sent with each row's answer, though it matters for the 302 row: a client that followed it
    // would make a second request, and the count at the end would be 2.
    answer.extraHeaders = {{"Location", m_server.baseUrl().toLatin1() + "/elsewhere"}};
    m_server.setAnswer("/answer", answer);

    ApiService api(m_network.manager(), m_successes);
    const ApiResult result = get(api, m_server.baseUrl() + "/answer");
    // The status is handed on for failed answers too, so a caller can tell a 400 from a 500
    // without reading the error text.
    QCOMPARE(result.status, status);
    QCOMPARE(result.ok, !expectedBody.isUndefined());
    // An error needs to match only at its start, so it may go on with details. A success must have
    // no error text at all.
    if (expectedError.isEmpty())
        QCOMPARE(result.error, QString());
    else
        QVERIFY2(result.error.startsWith(expectedError), qPrintable(result.error));
    if (result.ok)
        QCOMPARE(result.body, expectedBody);
    QCOMPARE(m_server.requests().size(), 1);
}

// For postData() the status alone decides: a body that is not JSON does no harm to a success, and
// a 400 is still a failure.
void TestApiService::postedAnswerIsNotRead()
{
    RecordingHttpServer::Answer broken;
    broken.body = "not json";
    m_server.setAnswer("/stored", broken);
    RecordingHttpServer::Answer refused;
    refused.status = 400;
    m_server.setAnswer("/refused", refused);

    ApiService api(m_network.manager(), m_successes);
    std::optional<ApiResult> stored;
    std::optional<ApiResult> rejected;
    // Both requests are under way together. Each has its own result, so the order of the answers
    // does not matter.
    api.postData(QJsonObject(), m_server.baseUrl() + "/stored", [&](const ApiResult &r) { stored = r; });
    api.postData(QJsonObject(), m_server.baseUrl() + "/refused", [&](const ApiResult &r) { rejected = r; });
    QTRY_VERIFY(stored && rejected);
    QVERIFY2(stored->ok, qPrintable(stored->error));
    QVERIFY(!rejected->ok);
    QCOMPARE(rejected->error, QStringLiteral("the server answered with status 400"));
}

void TestApiService::changeIsSentAsRecorded()
{
    // A stored change goes out byte for byte; only its status counts, whatever the body.
    RecordingHttpServer::Answer broken;
    broken.body = "not json";
    m_server.setAnswer("/api/MenuMaster/updatePoskotEndTime", broken);
    const QString endTime = m_urls.updateEndTime("1041", "KOT-7", "42", "2026-12-14 10:29:42.318");
    const QByteArray body = ApiService::notificationBody("1041", "42");
    // The order of the keys is part of the check. A QJsonObject writes its keys sorted, which
    // would put orderId before shopId.
    QCOMPARE(body, QByteArray(R"({"shopId":"42","orderId":"1041"})"));

    ApiService api(m_network.manager(), m_successes);
    std::optional<ApiResult> got;
    std::optional<ApiResult> posted;
    // The GET goes with an empty body; its whole message is in the URL.
    api.sendChange(SuccessFeed::Service::BackOffice, "GET", endTime, {}, [&](const ApiResult &r) { got = r; });
    api.sendChange(SuccessFeed::Service::Notification, "POST", m_urls.orderNotification(), body,
                   [&](const ApiResult &r) { posted = r; });
    QTRY_VERIFY(got && posted);
    QVERIFY2(got->ok, qPrintable(got->error));
    QVERIFY2(posted->ok, qPrintable(posted->error));

    // Looked up by path, as the two changes were sent without waiting for each other and may
    // arrive in either order.
    const auto endTimes = m_server.requestsTo("/api/MenuMaster/updatePoskotEndTime");
    QCOMPARE(endTimes.size(), 1);
    QCOMPARE(endTimes[0].requestLine, QByteArray("GET /api/MenuMaster/updatePoskotEndTime?order_id=1041&kot_id=KOT-7"
                                                 "&shop_id=42&end_time=2026-12-14%2010%3A29%3A42.318 HTTP/1.1"));
    const auto notifications = m_server.requestsTo("/api/v1/order");
    QCOMPARE(notifications.size(), 1);
    QCOMPARE(notifications[0].method, QByteArray("POST"));
    QCOMPARE(notifications[0].header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(notifications[0].body, body);
}

void TestApiService::successesAreReported()
{
    RecordingHttpServer::Answer refused;
    refused.status = 409;
    m_server.setAnswer("/refused", refused);
    // Must exist before the first request: a spy records only what is emitted after it was made.
    QSignalSpy reached(&m_successes, &SuccessFeed::succeeded);

    ApiService api(m_network.manager(), m_successes);
    // get() waits for each answer, which fixes the order of the reports checked below.
    QVERIFY(get(api, m_server.baseUrl() + "/fine").ok);
    QVERIFY(!get(api, m_server.baseUrl() + "/refused").ok);
    bool done = false;
    api.sendChange(SuccessFeed::Service::Notification, "POST", m_server.baseUrl() + "/notified", "{}",
                   [&](const ApiResult &) { done = true; });
    QTRY_VERIFY(done);

    // One per success, naming its service; the refusal is none.
    QCOMPARE(reached.size(), 2);
    // The first index picks the emission, the second its argument. A plain getData() counts for
    // the back office; sendChange() counts for the service it is given.
    QCOMPARE(reached.at(0).at(0).value<SuccessFeed::Service>(), SuccessFeed::Service::BackOffice);
    QCOMPARE(reached.at(1).at(0).value<SuccessFeed::Service>(), SuccessFeed::Service::Notification);
}

void TestApiService::loginErrorsHoldNoPassword_data()
{
    QTest::addColumn<QString>("backOffice");
    QTest::addColumn<int>("status");

    // An empty address means the recording server. The last row brings its own address, so the
    // answer prepared with status 0 is not asked for there.
    QTest::newRow("500") << QString() << 500;
    QTest::newRow("302") << QString() << 302;
    // The address is quoted in the error when it is not a valid URL.
    QTest::newRow("invalid address") << QStringLiteral("http://127.0.0.1:1/a b") << 0;
}

void TestApiService::loginErrorsHoldNoPassword()
{
    QFETCH(QString, backOffice);
    QFETCH(int, status);

    ServiceAddresses addresses = m_urls.addresses();
    if (!backOffice.isEmpty())
        addresses.backOffice = backOffice;
    const BackOfficeUrls urls(addresses);
    RecordingHttpServer::Answer answer;
    answer.status = status;
    m_server.setAnswer("/api/UserMaster/AdminUserPOSLogin", answer);

    ApiService api(m_network.manager(), m_successes);
    std::optional<ApiResult> result;
    // The login URL carries the encoded password, so an error text that quotes the URL would show
    // it.
    api.loginUser(urls.login("ann@x.test", kPassword, BackOfficeTime::now()), kPassword,
                  [&](const ApiResult &r) { result = r; });
    QTRY_VERIFY(result.has_value());

    QVERIFY(!result->ok);
    // Without this, a result with no error text would pass the search below without proving
    // anything.
    QVERIFY(!result->error.isEmpty());
    // The password is looked for as typed and as encoded. Toast reads the same in both, so it also
    // catches a text that is cut short or only partly decoded.
    for (const QString &form : {kPassword, QString::fromLatin1(expectedEncoding(kPassword)), QStringLiteral("Toast")})
        QVERIFY2(!result->error.contains(form), qPrintable(result->error));
}

void TestApiService::requestsShareNoCookies()
{
    RecordingHttpServer::Answer withCookie;
    // Path=/ makes the cookie valid for the whole host, so a shared cookie store would send it
    // along to /second.
    withCookie.extraHeaders = {{"Set-Cookie", "session=abc; Path=/"}};
    m_server.setAnswer("/first", withCookie);

    ApiService api(m_network.manager(), m_successes);
    QVERIFY(get(api, m_server.baseUrl() + "/first").ok);
    QVERIFY(get(api, m_server.baseUrl() + "/second").ok);
    QCOMPARE(m_server.requests().size(), 2);
    // The second request must carry no Cookie header, although it uses the same service and
    // manager as the first.
    QCOMPARE(m_server.requests().at(1).header("Cookie"), QByteArray());
}

void TestApiService::silentServerTimesOut_data()
{
    QTest::addColumn<QString>("operation");
    // The row's name is also its value; silentServerTimesOut() picks the call to make from it.
    for (const char *operation : {"getData", "postData", "loginUser", "sendChange"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void TestApiService::silentServerTimesOut()
{
    QFETCH(QString, operation);
    SilentListener silent;
    QVERIFY(silent.isListening());
    ServiceAddresses addresses;
    addresses.backOffice = silent.baseUrl();
    addresses.notify = silent.baseUrl();
    const BackOfficeUrls urls(addresses);
    // Gives the service a limit of 1 s, so that each row ends soon. The checks that follow make
    // sure the limit took effect before anything is timed.
    const ShortRequestTimeout timeout(1);
    QCOMPARE(timeout.error(), QString());

    ApiService api(m_network.manager(), m_successes, timeout.limits());
    QCOMPARE(api.transferTimeout(), std::chrono::milliseconds(1000));
    const QString timedOut = QStringLiteral("timed out: no answer for 1 s");
    std::optional<ApiResult> result;
    const auto keep = [&](const ApiResult &r) { result = r; };
    // Started just before the request and read right after the wait, so the measured time leaves
    // out the setup and the later checks.
    QElapsedTimer clock;
    clock.start();
    if (operation == QLatin1String("getData"))
        api.getData(silent.baseUrl() + QStringLiteral("/x"), keep);
    else if (operation == QLatin1String("postData"))
        api.postData({}, silent.baseUrl() + QStringLiteral("/x"), keep);
    else if (operation == QLatin1String("loginUser"))
        api.loginUser(urls.login("a@b.c", kPassword, BackOfficeTime::now()), kPassword, keep);
    else
        api.sendChange(SuccessFeed::Service::Notification, "POST", urls.orderNotification(), "{}", keep);
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
    const qint64 elapsed = clock.elapsed();

    // Like a server that could not be reached: no status, and the words say why.
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 0);
    QVERIFY(!result->answered());
    QCOMPARE(result->error, timedOut);
    // The lower bound shows that the request really waited, with 100 ms to spare for coarse
    // timers; the upper one leaves room for a slow machine.
    QVERIFY2(elapsed >= 900 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    // The request was not tried again on a second connection after the time ran out.
    QCOMPARE(silent.acceptedConnections(), 1);
    // The connection is given up with the request.
    QTRY_COMPARE(silent.openConnections(), 0);
}

void TestApiService::backOfficeRestartedBetweenRequests_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"list", "change", "notification"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

// Connections are kept between requests. A back office restarted in between has
// closed the kept one under the client: the next request must still go through the
// first time, with no failure for the caller to see.
void TestApiService::backOfficeRestartedBetweenRequests()
{
    QFETCH(QString, operation);
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    const BackOfficeUrls urls(demo.addresses());

    // Made once, outside the loop: a new service for each round would not show what happens to a
    // connection kept from the round before.
    ApiService api(m_network.manager(), m_successes);
    std::optional<ApiResult> result;
    const auto keep = [&](const ApiResult &r) { result = r; };
    // Round 0 opens the first connection; rounds 1 and 2 each send right after a restart.
    for (int round = 0; round < 3; ++round) {
        if (round > 0)
            QVERIFY2(demo.restart(), qPrintable(demo.errorString()));
        // Otherwise the wait below would end at once on the result of the round before.
        result.reset();
        const QString shop = QStringLiteral("42");
        if (operation == QLatin1String("list")) {
            api.getData(urls.liveOrders(shop), keep);
        } else if (operation == QLatin1String("change")) {
            api.sendChange(SuccessFeed::Service::BackOffice, "POST",
                           urls.updateOrder("KOT-203", "1043", "111", 2, shop), "{}", keep);
        } else {
            api.sendChange(SuccessFeed::Service::Notification, "POST", urls.orderNotification(),
                           ApiService::notificationBody("1043", shop), keep);
        }
        QTRY_VERIFY(result.has_value());
        QVERIFY2(result->ok, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(result->error)));
        // One request in each round shows that a change was not delivered twice. It also relies on
        // the demo's record starting empty after a restart, or the later rounds would count 2 and
        // 3.
        QCOMPARE(
            demo.requests({{QStringLiteral("method"), operation == QLatin1String("list") ? "GET" : "POST"}}).size(), 1);
    }
}

// Runs the tests under a QCoreApplication: the network code gets its event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
