// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"
#include "fake_clock.h"
#include "health/health_probe.h"
#include "health/health_server.h"
#include "link_driver.h"
#include "test_services.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

// The health server on loopback, asked by a real HTTP client as the monitoring asks
// it: which paths and methods answer what, while the board is live and while it is
// offline, and what happens when its port can't be had.
class TestHealthServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void halfSentRequestHoldsNoOneUp();
    void addressThatCantBeHad_data();
    void addressThatCantBeHad();

private:
    struct Answer
    {
        int status = 0;
        QByteArray contentType;
        QByteArray allow;
        QByteArray cacheControl;
        QByteArray body;
    };
    Answer ask(const QByteArray &method, const QString &path);

    // Declared first and so destroyed last: the link, the outbox and the probe are all built on
    // this clock. cleanup() leaves it in place, and the next init() replaces it once they are
    // gone.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<LinkDriver> m_link;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<Outbox> m_outbox;
    std::unique_ptr<HealthProbe> m_probe;
    std::unique_ptr<HealthServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

namespace {
using Event = LinkDriver::Event;
const QByteArray kJson = "application/json";
const QByteArray kMetrics = "text/plain; version=0.0.4; charset=utf-8";
} // namespace

// Runs before each row of data, so no link state or connection carries over from one row to the
// next. The order follows the dependencies: the clock, then the link and the outbox, then the
// probe built on them, then the server that answers from the probe.
void TestHealthServer::init()
{
    m_clock = std::make_unique<FakeClock>();
    m_link = std::make_unique<LinkDriver>(*m_clock);
    m_services = std::make_unique<TestServices>();
    // The outbox runs on the fake clock and on a function that gives 0.0 every time, so neither
    // varies between runs.
    m_outbox = std::make_unique<Outbox>(nullptr, *m_services, Outbox::Timing{m_clock.get(), [] { return 0.0; }});
    m_outbox->setSending(false);
    m_probe = std::make_unique<HealthProbe>(m_link->status(), *m_outbox, *m_clock, QStringLiteral("1.4.2"));
    m_server = std::make_unique<HealthServer>(*m_probe);
    // Port 0 lets the system choose a free one. ask() reaches it through baseUrl(), so the url has
    // to carry the number that was chosen and not the 0.
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0), qPrintable(m_server->error()));
    QVERIFY(m_server->port() != 0);
    QCOMPARE(m_server->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()));
    m_network = std::make_unique<QNetworkAccessManager>();
}

// Takes the parts down so that each goes before what it was built on, with the client and its
// connections first.
void TestHealthServer::cleanup()
{
    m_network.reset();
    m_server.reset();
    m_probe.reset();
    m_outbox.reset();
    m_services.reset();
    m_link.reset();
}

// Gives back the default Answer with status 0 when nothing comes within 10 seconds, which no row
// expects. An error status isn't treated as a failure: 404, 405 and 503 are read like 200.
TestHealthServer::Answer TestHealthServer::ask(const QByteArray &method, const QString &path)
{
    QNetworkRequest request(QUrl(m_server->baseUrl() + path));
    std::unique_ptr<QNetworkReply> reply(m_network->sendCustomRequest(request, method));
    // Client and server are both driven from this thread. wait() turns the event loop, on which
    // the server reads and answers; a wait that blocked the thread would keep it from doing so.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    Answer answer;
    if (!finished.wait(10000))
        return answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.allow = reply->rawHeader("Allow");
    answer.cacheControl = reply->rawHeader("Cache-Control");
    answer.body = reply->readAll();
    return answer;
}

void TestHealthServer::answers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType"); // empty: not checked
    QTest::addColumn<QByteArray>("inBody");      // empty: not checked

    QTest::newRow("health while live") << QByteArray("GET") << "/health" << false << 200 << kJson
                                       << QByteArray("\"healthy\":true");
    QTest::newRow("health while offline: 503, with the figures")
        << QByteArray("GET") << "/health" << true << 503 << kJson << QByteArray("\"state\":\"offline\"");
    QTest::newRow("metrics while live") << QByteArray("GET") << "/metrics" << false << 200 << kMetrics
                                        << QByteArray("\nkds_healthy 1\n");
    // A scrape that fails would lose every figure just when they matter.
    QTest::newRow("metrics while offline: still 200")
        << QByteArray("GET") << "/metrics" << true << 200 << kMetrics << QByteArray("\nkds_healthy 0\n");
    QTest::newRow("a query changes nothing")
        << QByteArray("GET") << "/health?verbose=1" << false << 200 << kJson << QByteArray("\"healthy\":true");
    QTest::newRow("another path") << QByteArray("GET") << "/status" << false << 404 << QByteArray() << QByteArray();
    QTest::newRow("the root") << QByteArray("GET") << "/" << false << 404 << QByteArray() << QByteArray();
    // This row and the two below are near misses of the real paths: a server that matched on the
    // start of the path would answer /healthz with 200.
    QTest::newRow("a longer name") << QByteArray("GET") << "/healthz" << false << 404 << QByteArray() << QByteArray();
    QTest::newRow("below it") << QByteArray("GET") << "/metrics/kds" << false << 404 << QByteArray() << QByteArray();
    QTest::newRow("a trailing slash") << QByteArray("GET") << "/health/" << false << 404 << QByteArray()
                                      << QByteArray();
    // Real paths with other methods give 405 and not 404, and answers() also asks these rows for
    // the Allow header.
    QTest::newRow("POST") << QByteArray("POST") << "/health" << false << 405 << QByteArray() << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << "/metrics" << false << 405 << QByteArray() << QByteArray();
    QTest::newRow("PUT") << QByteArray("PUT") << "/health" << false << 405 << QByteArray() << QByteArray();
}

void TestHealthServer::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, inBody);

    // Each row begins live. For offline the link goes down at 1000 and a tick follows at 31000,
    // 30000 later. The state is compared before the server is asked, so a link that didn't get
    // there isn't blamed on the server.
    m_link->play({{0, Event::Watch}, {10, Event::Up}, {20, Event::FetchOk}});
    if (offline)
        m_link->play({{1000, Event::Down}, {31000, Event::Tick}});
    QCOMPARE(m_link->status().state(), offline ? LiveLinkStatus::State::Offline : LiveLinkStatus::State::Live);

    const Answer answer = ask(method, path);
    QCOMPARE(answer.status, status);
    if (!contentType.isEmpty())
        QCOMPARE(answer.contentType, contentType);
    if (!inBody.isEmpty())
        QVERIFY2(answer.body.contains(inBody), answer.body.constData());
    if (status == 405)
        QCOMPARE(answer.allow, QByteArray("GET"));
    // The offline health row comes through here too, so the body of a 503 must also parse and
    // carry the version that init() gave the probe.
    if (contentType == kJson) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object()[QStringLiteral("version")].toString(), QStringLiteral("1.4.2"));
    }
    // Figures of a moment: nothing between here and the monitoring may keep them.
    if (status == 200 || status == 503)
        QCOMPARE(answer.cacheControl, QByteArray("no-store"));
}

// Requests are read on the screen's thread; one that never ends must not keep the
// server, or the screen, waiting for it.
void TestHealthServer::halfSentRequestHoldsNoOneUp()
{
    QTcpSocket stalled;
    stalled.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(stalled.waitForConnected(5000));
    // The last header line has no end and the blank line that closes the headers is missing, so
    // the server can't take the request as complete.
    stalled.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Half: ");
    QVERIFY(stalled.waitForBytesWritten(5000));

    const Answer answer = ask("GET", QStringLiteral("/metrics"));
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body.contains("kds_uptime_seconds"));
    // ask() turned the event loop, so an early answer to the half request would have been read
    // into this socket by now; there must be none.
    QCOMPARE(stalled.bytesAvailable(), qint64(0));
}

void TestHealthServer::addressThatCantBeHad_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("portTaken");
    QTest::addColumn<QString>("reason");

    QTest::newRow("port taken") << "127.0.0.1" << true << "The bound address is already in use";
    // A documentation address: no interface of this machine has it.
    QTest::newRow("not an address of this machine") << "192.0.2.1" << false << "The address is not available";
}

void TestHealthServer::addressThatCantBeHad()
{
    QFETCH(QString, address);
    QFETCH(bool, portTaken);
    QFETCH(QString, reason);

    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    const quint16 port = portTaken ? holder.serverPort() : quint16(9100);

    HealthServer second(*m_probe);
    QVERIFY(!second.listen(QHostAddress(address), port));
    QCOMPARE(second.error(), QStringLiteral("health: cannot listen on %1:%2: %3; no health answers in this run")
                                 .arg(address)
                                 .arg(port)
                                 .arg(reason));
    QCOMPARE(second.port(), quint16(0));
    // The first server still answers.
    QCOMPARE(ask("GET", QStringLiteral("/health")).status, 200);
}

// The guiless main gives a QCoreApplication, which has the event loop that server and client need
// and asks for no display.
QTEST_GUILESS_MAIN(TestHealthServer)
#include "tst_health_server.moc"
