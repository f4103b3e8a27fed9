// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_channel.h"
#include "settings/service_addresses.h"
#include "settings/shop_context.h"
#include "silent_listener.h"
#include "socket_server_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Drives a LiveChannel against a socket server in a process of its own and checks the link from
// handshake to reconnection. Tests mostly go through openChannel(), then compare two views: the
// channel's state and signals on this side, and the reports the server process sends back. The
// handshake, event and owner tests share one server, started before them, whose reports pile up
// from test to test; they therefore count from a starting point or match an id. Tests that stop
// the server or change its ping times start their own.
class TestLiveChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void handshake_data();
    void handshake();
    void events_data();
    void events();
    void ownerGoneClosesTheLink();
    void pingsKeepTheLink();
    void serverRestart();
    void firstRetryInRealTime();
    void saysWhenToCatchUp_data();
    void saysWhenToCatchUp();

private:
    std::unique_ptr<LiveChannel> openChannel(const SocketServerProcess &server, const QString &shopId,
                                             const SocketIoOptions &options = {});

    SocketServerProcess m_server;
    // The shop the channels open for; it outlives each of them.
    ShopContext m_shop;
};

using State = SocketIoClient::State;

// Returns as soon as opening has begun, so callers wait for Connected themselves. The channel has
// no parent and belongs to the caller. The shop id is set first because the channel opens for the
// shop it is given.
std::unique_ptr<LiveChannel> TestLiveChannel::openChannel(const SocketServerProcess &server, const QString &shopId,
                                                          const SocketIoOptions &options)
{
    m_shop.setShopId(shopId);
    auto channel = std::make_unique<LiveChannel>(server.address(), m_shop, nullptr, options);
    channel->open();
    return channel;
}

void TestLiveChannel::initTestCase()
{
    const QString error = m_server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// failOnWarning() lasts only until the end of the current test function, so it is set here and not
// in initTestCase(). It also covers the tests that stop the server: losing the link and retrying
// must not warn either.
void TestLiveChannel::init()
{
    // A healthy server gives the channel nothing to complain about.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestLiveChannel::handshake_data()
{
    QTest::addColumn<QString>("shopId");

    QTest::newRow("plain") << "42";
    // An unescaped "&" would split the query, giving shopId "4" and a stray fourth parameter named
    // "2".
    QTest::newRow("ampersand") << "4&2";
    QTest::newRow("blank") << "4 2";
    QTest::newRow("empty") << "";
    // Each of these has a meaning in a URL: "+" can be read as a blank, "%" starts an escape and
    // "#" starts the fragment, which is not sent to the server.
    QTest::newRow("query syntax") << "+=%/?#";
    QTest::newRow("non-ASCII") << "café";
}

void TestLiveChannel::handshake()
{
    QFETCH(QString, shopId);

    // Earlier rows have left reports on the shared server, so the wait below is for one more than
    // there were before opening.
    const qsizetype before = m_server.reports(QStringLiteral("connection")).size();
    const auto channel = openChannel(m_server, shopId);
    QVERIFY(m_server.waitForReports(QStringLiteral("connection"), before + 1));
    QTRY_COMPARE(channel->state(), State::Connected);

    const QJsonObject connection = m_server.reports(QStringLiteral("connection")).last();
    const QJsonObject query = connection.value(QStringLiteral("query")).toObject();
    QCOMPARE(query.value(QStringLiteral("shopId")).toString(), shopId);
    QCOMPARE(query.value(QStringLiteral("EIO")).toString(), QStringLiteral("4"));
    QCOMPARE(query.value(QStringLiteral("transport")).toString(), QStringLiteral("websocket"));
    // The three are shopId, EIO and transport; a fourth would mean that part of the id had been
    // read as a parameter.
    QCOMPARE(query.size(), 3);
    const QString url = connection.value(QStringLiteral("url")).toString();
    QVERIFY2(url.startsWith(QLatin1String("/socket.io/?")), qPrintable(url));
    // Only this id is compared as raw text, since it needs no escaping; the other rows are judged
    // by what the server decodes.
    if (shopId == QLatin1String("42"))
        QCOMPARE(url, QStringLiteral("/socket.io/?EIO=4&transport=websocket&shopId=42"));
}

void TestLiveChannel::events_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QJsonArray>("arguments");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("binary");
    // How many newOrder signals the row's event must cause. A burst of five gives five, as the
    // channel does not merge them, and events of other names give none.
    QTest::addColumn<int>("refreshes");

    const QJsonArray order{QJsonObject{{"order_id", 7}, {"shop_id", "42"}}};
    QTest::newRow("new-order with a payload") << "new-order" << order << 1 << false << 1;
    QTest::newRow("new-order without payload") << "new-order" << QJsonArray() << 1 << false << 1;
    QTest::newRow("new-order with several payloads")
        << "new-order" << QJsonArray{1, "two", QJsonValue()} << 1 << false << 1;
    QTest::newRow("new-order with a binary payload") << "new-order" << QJsonArray() << 1 << true << 1;
    QTest::newRow("new-order burst") << "new-order" << order << 5 << false << 5;
    QTest::newRow("update-order") << "update-order" << order << 1 << false << 0;
    QTest::newRow("connectionResponse") << "connectionResponse" << QJsonArray{QJsonObject{{"message", "hello"}}} << 1
                                        << false << 0;
}

void TestLiveChannel::events()
{
    QFETCH(QString, event);
    QFETCH(QJsonArray, arguments);
    QFETCH(int, times);
    QFETCH(bool, binary);
    QFETCH(int, refreshes);

    const auto channel = openChannel(m_server, QStringLiteral("42"));
    QTRY_COMPARE(channel->state(), State::Connected);
    QSignalSpy newOrders(channel.get(), &LiveChannel::newOrder);

    m_server.emitEvent(event, arguments, times, binary);
    // The events of one link arrive in order: once this last one is in, all are.
    m_server.emitEvent(QStringLiteral("new-order"));
    // The extra one is the closing event sent just above: the burst row waits for 5 + 1 = 6, the
    // update-order row for 0 + 1 = 1. Waiting for a bare 0 would succeed before anything had
    // arrived.
    QTRY_COMPARE(newOrders.count(), refreshes + 1);
    QCOMPARE(channel->state(), State::Connected);
}

void TestLiveChannel::ownerGoneClosesTheLink()
{
    auto owner = std::make_unique<QObject>();
    m_shop.setShopId(QStringLiteral("42"));
    // The owner object deletes the channel, so it is held by a plain pointer that must not be used
    // once the owner is reset.
    auto *channel = new LiveChannel(m_server.address(), m_shop, owner.get());
    channel->open();
    QTRY_COMPARE(channel->state(), State::Connected);
    // The server's id for this link tells its goodbye from those of channels closed by earlier
    // tests, which are in the same reports.
    const QString id = m_server.reports(QStringLiteral("connection")).last().value(QStringLiteral("id")).toString();

    owner.reset();
    // The list is tested for being empty first, because last() must not be called on an empty
    // list.
    QTRY_VERIFY(!m_server.reports(QStringLiteral("disconnect")).isEmpty()
                && m_server.reports(QStringLiteral("disconnect")).last().value(QStringLiteral("id")).toString() == id);
    // The channel said goodbye on the namespace rather than just dropping the line.
    QCOMPARE(m_server.reports(QStringLiteral("disconnect")).last().value(QStringLiteral("reason")).toString(),
             QStringLiteral("client namespace disconnect"));
}

void TestLiveChannel::pingsKeepTheLink()
{
    // The server ends a link that misses a pong, and the client one that misses a
    // ping, within pingInterval + pingTimeout = 200 ms; five pongs take 500 ms.
    SocketServerProcess server;
    // The ping times are start arguments, and the check for zero disconnects needs a server that
    // no other channel has used.
    const QString error = server.start({QStringLiteral("--ping-interval"), QStringLiteral("100"),
                                        QStringLiteral("--ping-timeout"), QStringLiteral("100")});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto channel = openChannel(server, QStringLiteral("42"));
    QTRY_COMPARE(channel->state(), State::Connected);
    // Set up only after the link is connected, so a count of 0 means that the state never moved
    // during the five pongs.
    QSignalSpy states(channel.get(), &LiveChannel::stateChanged);

    QVERIFY(server.waitForReports(QStringLiteral("pong"), 5));
    QCOMPARE(server.reports(QStringLiteral("disconnect")).size(), 0);
    QCOMPARE(states.count(), 0);
}

void TestLiveChannel::serverRestart()
{
    SocketServerProcess server;
    const QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The real waits scaled down tenfold: 100 ms doubling up to 500 ms.
    const SocketIoOptions options{100, 500, 0.5, 2000};
    const auto channel = openChannel(server, QStringLiteral("42"), options);
    QTRY_COMPARE(channel->state(), State::Connected);

    QList<int> delays;   // as chosen by the channel
    QList<qint64> waits; // as they passed
    QElapsedTimer clock;
    // Connected after the first link is up, so only the reconnection is recorded. Each
    // Reconnecting stores the chosen delay and restarts the clock, and the next Connecting stores
    // the time that really passed. The server is told to start as the fifth wait begins; that wait
    // is 500 ms, which gives it time to listen before the fifth attempt.
    connect(channel.get(), &LiveChannel::stateChanged, this, [&](State state) {
        if (state == State::Reconnecting) {
            delays.append(channel->reconnectDelay());
            clock.start();
            // Back after five failed waits.
            if (delays.size() == 5)
                server.command({{"cmd", "start"}});
        } else if (state == State::Connecting && clock.isValid()) {
            waits.append(clock.elapsed());
        }
    });
    QSignalSpy newOrders(channel.get(), &LiveChannel::newOrder);

    server.command({{"cmd", "stop"}});
    QTRY_COMPARE_WITH_TIMEOUT(delays.size(), 5, 5000);
    QTRY_COMPARE(channel->state(), State::Connected);
    // The first link and the one after the restart. The failed attempts in between never reached
    // the server.
    QCOMPARE(server.reports(QStringLiteral("connection")).size(), 2);
    QCOMPARE(server.reports(QStringLiteral("connection"))
                 .last()
                 .value(QStringLiteral("query"))
                 .toObject()
                 .value(QStringLiteral("shopId"))
                 .toString(),
             QStringLiteral("42"));

    // Checked again now that the link is up: a sixth delay would mean that the fifth attempt had
    // failed too.
    QCOMPARE(delays.size(), 5);
    QCOMPARE(waits.size(), 5);
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The nominal delays are 100, 200, 400, 800 and 1600 ms. Each may vary by half either way
        // and is then capped at 500, so the ranges are 50 to 150, 100 to 300, 200 to 500, 400 to
        // 500, and exactly 500.
        const int nominal = 100 << attempt;
        const int lowest = std::min(nominal / 2, 500);
        const int highest = std::min(nominal * 3 / 2, 500);
        const QString detail =
            QStringLiteral("attempt %1: delay %2, wait %3").arg(attempt).arg(delays[attempt]).arg(waits[attempt]);
        QVERIFY2(delays[attempt] >= lowest && delays[attempt] <= highest, qPrintable(detail));
        // Coarse timers may fire a little early; the margin above absorbs a busy machine.
        QVERIFY2(waits[attempt] >= delays[attempt] * 9 / 10 && waits[attempt] <= delays[attempt] + 400,
                 qPrintable(detail));
    }

    // One subscription per connection, however often it reconnected.
    server.emitEvent(QStringLiteral("new-order"));
    QVERIFY(server.waitForReports(QStringLiteral("emitted"), 1));
    // A channel that had subscribed again on reconnecting would signal twice for this one event.
    QTRY_COMPARE(newOrders.count(), 1);
    server.emitEvent(QStringLiteral("new-order"));
    QTRY_COMPARE(newOrders.count(), 2);
}

// Runs with the default options, where serverRestart() uses shortened waits, so the delay a
// kitchen would really see is measured once.
void TestLiveChannel::firstRetryInRealTime()
{
    SocketServerProcess server;
    const QString error = server.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto channel = openChannel(server, QStringLiteral("42"));
    QTRY_COMPARE(channel->state(), State::Connected);

    int delay = -1;
    qint64 wait = -1;
    QElapsedTimer clock;
    connect(channel.get(), &LiveChannel::stateChanged, this, [&](State state) {
        // The checks for negative values keep the first delay and the first wait only; the server
        // stays down, so later attempts would overwrite them.
        if (state == State::Reconnecting && delay < 0) {
            delay = channel->reconnectDelay();
            clock.start();
        } else if (state == State::Connecting && wait < 0 && clock.isValid()) {
            wait = clock.elapsed();
        }
    });

    server.command({{"cmd", "stop"}});
    QTRY_VERIFY_WITH_TIMEOUT(wait >= 0, 3000);
    const QString detail = QStringLiteral("delay %1, wait %2").arg(delay).arg(wait);
    QVERIFY2(delay >= 500 && delay <= 1500, qPrintable(detail));
    // A chosen delay of 1000 ms accepts a measured wait from 900 to 1400 ms. The longest wait
    // accepted is 1900 ms, well inside the 3000 ms limit above.
    QVERIFY2(wait >= delay * 9 / 10 && wait <= delay + 400, qPrintable(detail));
}

void TestLiveChannel::saysWhenToCatchUp_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("accepts, then restarts") << "healthy";
    QTest::newRow("nobody listening") << "refusing";
    QTest::newRow("accepts the connection, never answers the handshake") << "silent";
}

void TestLiveChannel::saysWhenToCatchUp()
{
    QFETCH(QString, server);
    SocketServerProcess healthy;
    SilentListener silent;
    QString address = silent.baseUrl();
    if (server == QLatin1String("healthy")) {
        const QString error = healthy.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        address = healthy.address();
    } else if (server == QLatin1String("refusing")) {
        // Port 0 lets the system pick a free port. The listener is destroyed at the end of this
        // block, which leaves an address where connections are refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    m_shop.setShopId(QStringLiteral("42"));
    LiveChannel channel(address, m_shop, nullptr, SocketIoOptions{100, 500, 0.5, 5000});
    // Both spies are in place before open(), so a signal sent early in the attempt is not missed.
    QSignalSpy connected(&channel, &LiveChannel::connected);
    QSignalSpy notConnected(&channel, &LiveChannel::notConnectedAfterOpen);
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    channel.open();

    if (server == QLatin1String("healthy")) {
        QTRY_COMPARE(connected.count(), 1);
        // Every link that comes up says so again; a restart is no "not connected".
        healthy.command({{"cmd", "stop"}});
        // The drop must be noticed before the server comes back; otherwise the wait for a second
        // connection would not be tied to a lost link.
        QTRY_COMPARE(channel.state(), State::Reconnecting);
        healthy.command({{"cmd", "start"}});
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, 5000);
        QCOMPARE(notConnected.count(), 0);
        return;
    }
    // Once, as soon as the first attempt has failed, or after three seconds without a link.
    QTRY_COMPARE_WITH_TIMEOUT(notConnected.count(), 1, 6000);
    // A coarse timer may fire up to 5 % early: three seconds can read as 2850 ms.
    if (server == QLatin1String("silent"))
        QVERIFY2(sinceOpen.elapsed() >= 2850, qPrintable(QString::number(sinceOpen.elapsed())));
    else
        QVERIFY2(sinceOpen.elapsed() < 2850, qPrintable(QString::number(sinceOpen.elapsed())));
    QCOMPARE(connected.count(), 0);
    if (server == QLatin1String("refusing")) {
        // Later failed attempts say nothing more.
        QSignalSpy states(&channel, &LiveChannel::stateChanged);
        // Two more state changes show that the channel is still retrying, so the unchanged count
        // after them means something.
        QTRY_VERIFY(states.count() >= 2);
        QCOMPARE(notConnected.count(), 1);
    }
}

QTEST_GUILESS_MAIN(TestLiveChannel)
#include "tst_live_channel.moc"
