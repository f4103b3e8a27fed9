// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/socket_io_client.h"
#include "live/socket_io_url.h"
#include "raw_engine_server.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Checks SocketIoClient against a scripted WebSocket server that can send broken frames, withhold
// parts of the handshake or fall silent. The tests fall into two groups: frames that must leave
// the link untouched, and failures that must lead to exactly one retry and a working link.
// RawEngineServer keeps every link it has accepted, so its connectionCount() tells whether the
// client reconnected. The server lives in the same thread as the client, so both advance only
// while a test waits in the event loop.
class TestLiveClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void malformedFramesAreDropped_data();
    void malformedFramesAreDropped();
    void eventsBeforeTheConnectReplyCount();
    void largeFramesAreRead_data();
    void largeFramesAreRead();
    void failedAttemptIsRetried_data();
    void failedAttemptIsRetried();
    void endedLinkIsRetried_data();
    void endedLinkIsRetried();
    void silentServerIsNoticed();
};

using State = SocketIoClient::State;

namespace {
// Short waits, so that every retry happens within a few tens of milliseconds, and a
// small frame limit, so that frames over it are quick to send.
constexpr qint64 kSmallFrameLimit = 4096;
// Retries start at 20 ms and are capped at 100 ms; with the variation of one half, the first comes
// after 10 to 30 ms.
const SocketIoOptions kFastOptions{20, 100, 0.5, 300, kSmallFrameLimit};

// Allows 25000 + 20000 ms without a ping. RawEngineServer sends no pings of its own, so shorter
// timings would end links in the middle of a test.
const QString kHealthyOpen =
    QStringLiteral(R"(0{"sid":"raw","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000})");
const QString kHealthyConnectReply = QStringLiteral(R"(40{"sid":"socket"})");

// A "big" event of exactly `bytes` bytes in UTF-8, its argument made of `fill`.
QString eventFrame(qint64 bytes, char16_t fill)
{
    // Head and tail take 10 + 2 = 12 bytes, so `bytes` must be at least 12. largeFramesAreRead()
    // subtracts the same 12, so the two change together.
    const QString head = QStringLiteral(R"(42["big",")");
    const QString tail = QStringLiteral(R"("])");
    const qsizetype fillBytes = QString(QChar(fill)).toUtf8().size();
    // For 4096 bytes of '€', which takes 3 bytes, room is 4084: 1361 signs and one 'x', so 1374
    // characters in all.
    const qint64 room = bytes - head.size() - tail.size();
    // Whole fill characters, topped up with plain ones to the exact size.
    return head + QString(room / fillBytes, QChar(fill)) + QString(room % fillBytes, QLatin1Char('x')) + tail;
}

// The port survives stopListening(), so the URL also holds for a server that is down now and
// listens again later.
QUrl urlOf(const RawEngineServer &server)
{
    return socketIoUrl(server.address(), QStringLiteral("42"));
}
} // namespace

void TestLiveClient::init()
{
    // Every console line a test expects is announced with ignoreMessage.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Each row is one frame that an established link must survive. The console text has to match in
// full, and a row with an empty text fails on any warning because of init().
void TestLiveClient::malformedFramesAreDropped_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("consoleLine"); // empty: let go without a word

    const QString dropped = QStringLiteral("socket frame dropped: ");
    QTest::newRow("empty frame") << "" << false << dropped + "an empty frame";
    QTest::newRow("unknown Engine.IO type") << "9" << false << dropped + "unknown Engine.IO packet type \"9\"";
    // A character that cannot be shown is named by its code point in the warning.
    QTest::newRow("control character as type")
        << "\u0001x" << false << dropped + "unknown Engine.IO packet type U+0001";
    // Its tiny ping timings would end the link within milliseconds if they were taken.
    QTest::newRow("second open packet") << R"(0{"sid":"again","pingInterval":1,"pingTimeout":1})" << false
                                        << dropped + "a second open packet";
    QTest::newRow("empty Socket.IO packet") << "4" << false << dropped + "an empty Socket.IO packet";
    // The 4 marks an Engine.IO message and the 7 is the Socket.IO type, one past the highest that
    // the protocol defines.
    QTest::newRow("unknown Socket.IO type")
        << R"(47["new-order"])" << false << dropped + "unknown Socket.IO packet type \"7\"";
    QTest::newRow("bad JSON") << R"(42["new-order",)" << false << dropped + "a payload that is not JSON";
    QTest::newRow("event without a name") << "42[]" << false << dropped + "an event without a name";
    const qint64 cap = kSmallFrameLimit;
    // 4097 bytes, one more than allowed; largeFramesAreRead() covers the accepted side of this
    // edge.
    QTest::newRow("over the limit") << eventFrame(cap + 1, u'x') << false
                                    << dropped + QStringLiteral("%1 bytes, over the limit of %2").arg(cap + 1).arg(cap);
    // Fewer characters than the limit but more bytes: the limit counts bytes.
    QTest::newRow("over the limit in bytes")
        << eventFrame(cap + 2, u'€') << false
        << dropped + QStringLiteral("%1 bytes, over the limit of %2").arg(cap + 2).arg(cap);

    // From here on the frames are valid in the protocol but of no use to this client, so they are
    // ignored silently.
    QTest::newRow("noop") << "6" << false << "";
    QTest::newRow("pong") << "3" << false << "";
    QTest::newRow("upgrade") << "5" << false << "";
    QTest::newRow("event on another namespace") << R"(42/admin,["new-order"])" << false << "";
    // Must not end the link, unlike the plain "41" in endedLinkIsRetried_data(), which addresses
    // the client's own namespace.
    QTest::newRow("disconnect of another namespace") << "41/admin," << false << "";
    // Type 43 with the id 1, an answer to a request that this client never made.
    QTest::newRow("ack") << R"(431["x"])" << false << "";
    QTest::newRow("binary frame") << "\u0000\u00ff\u0004" << true << "";
}

void TestLiveClient::malformedFramesAreDropped()
{
    QFETCH(QString, frame);
    QFETCH(bool, binary);
    QFETCH(QString, consoleLine);

    RawEngineServer server;
    SocketIoClient client(urlOf(server), kFastOptions);
    client.open();
    QTRY_COMPARE(client.state(), State::Connected);
    // Attached after the handshake, so its state changes do not count against the frame under
    // test.
    QSignalSpy states(&client, &SocketIoClient::stateChanged);
    QSignalSpy events(&client, &SocketIoClient::eventReceived);

    // Has to be announced before the frame goes out. It also works as a check: QtTest fails the
    // test if the announced message never appears.
    if (!consoleLine.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(consoleLine));
    if (binary)
        server.link()->sendBinaryMessage(frame.toLatin1());
    else
        server.send(frame);
    // A healthy frame after the bad one shows the link is still up and still read.
    server.send(QStringLiteral(R"(42["probe"])"));

    // Frames arrive in order, so one event, and that one the probe, means the frame before it
    // produced none.
    QTRY_COMPARE(events.count(), 1);
    QCOMPARE(events.first().first().toString(), QStringLiteral("probe"));
    QCOMPARE(states.count(), 0);
    // A quick drop and reconnect would leave two links here.
    QCOMPARE(server.connectionCount(), 1);
}

void TestLiveClient::largeFramesAreRead_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<char16_t>("fill");

    // The server's maxPayload (1000 here) is what it takes in, not what it sends.
    QTest::newRow("over the server's maxPayload") << kSmallFrameLimit << qint64(1001) << u'x';
    // 4096 bytes but only 1374 characters: exactly at the limit is still accepted.
    QTest::newRow("at the limit, fewer characters than bytes") << kSmallFrameLimit << kSmallFrameLimit << u'€';
    // The program's own limit, which the socket underneath must let through too.
    const qint64 limit = SocketIoOptions().maxIncomingFrameBytes;
    QTest::newRow("16 MiB, the program's limit") << limit << limit << u'x';
}

void TestLiveClient::largeFramesAreRead()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, bytes);
    QFETCH(char16_t, fill);

    RawEngineServer server;
    SocketIoOptions options = kFastOptions;
    // Only the limit differs from the fast options, so the large row keeps the short retry waits.
    options.maxIncomingFrameBytes = limit;
    SocketIoClient client(urlOf(server), options);
    client.open();
    QTRY_COMPARE(client.state(), State::Connected);
    QSignalSpy events(&client, &SocketIoClient::eventReceived);

    const QString frame = eventFrame(bytes, fill);
    // Guards the test itself: a frame of the wrong size would no longer probe the edge of the
    // limit.
    QCOMPARE(frame.toUtf8().size(), bytes);
    server.send(frame);
    // The largest row moves 16 MiB through both ends and the JSON parser, which can take long on a
    // slow build.
    QTRY_COMPARE_WITH_TIMEOUT(events.count(), 1, 30000);
    QCOMPARE(events.first().first().toString(), QStringLiteral("big"));
    // Everything but the 12 characters around the argument must arrive, so a truncated text fails:
    // 1374 - 12 = 1362 for the '€' row.
    QCOMPARE(events.first().at(1).toJsonArray().first().toString().size(), frame.size() - 12);
    QCOMPARE(server.connectionCount(), 1);
}

// An event that overtakes the CONNECT reply must be delivered, not thrown away because the client
// is not yet connected.
void TestLiveClient::eventsBeforeTheConnectReplyCount()
{
    RawEngineServer server;
    server.beforeConnectReply = {QStringLiteral(R"(42["new-order",{"id":1}])")};
    SocketIoClient client(urlOf(server), kFastOptions);
    QStringList order;
    // Both handlers append to one list, which records the order between two different signals;
    // separate spies would only give counts.
    connect(&client, &SocketIoClient::eventReceived, this, [&](const QString &name) { order.append(name); });
    connect(&client, &SocketIoClient::connected, this, [&] { order.append(QStringLiteral("connected")); });

    client.open();
    QTRY_COMPARE(client.state(), State::Connected);
    QCOMPARE(order, (QStringList{QStringLiteral("new-order"), QStringLiteral("connected")}));
    // The client has to send its CONNECT first, since the server holds back both the early event
    // and the reply until then.
    QCOMPARE(server.received().first(), QStringLiteral("40"));
}

// Every row spoils the first attempt at a different stage, from the refused TCP connection to the
// rejected CONNECT. Only the unusable open packet is worth a warning.
void TestLiveClient::failedAttemptIsRetried_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("openPacket");
    QTest::addColumn<QString>("connectReply");
    QTest::addColumn<QString>("consoleLine");

    QTest::newRow("connection refused") << false << kHealthyOpen << kHealthyConnectReply << "";
    QTest::newRow("no open packet: time-out") << true << "" << kHealthyConnectReply << "";
    QTest::newRow("no CONNECT reply: time-out") << true << kHealthyOpen << ""
                                                << "";
    QTest::newRow("CONNECT_ERROR") << true << kHealthyOpen << R"(44{"message":"Not authorized"})"
                                   << "";
    QTest::newRow("open packet without ping timings")
        << true << R"(0{"sid":"x","upgrades":[]})" << kHealthyConnectReply
        << "socket handshake failed: the open packet has no usable pingInterval and pingTimeout";
}

void TestLiveClient::failedAttemptIsRetried()
{
    QFETCH(bool, listening);
    QFETCH(QString, openPacket);
    QFETCH(QString, connectReply);
    QFETCH(QString, consoleLine);

    RawEngineServer server;
    // The server's constructor already listens, so the refused row has to close it before the
    // client opens.
    if (!listening)
        server.stopListening();
    server.openPacket = openPacket;
    server.connectReply = connectReply;
    if (!consoleLine.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(consoleLine));

    SocketIoClient client(urlOf(server), kFastOptions);
    QList<State> states;
    // Runs inside the client's own signal, so the server is repaired before the retry wait can
    // end. The count of one limits the repair to the first failure.
    connect(&client, &SocketIoClient::stateChanged, this, [&](State state) {
        states.append(state);
        // The server mends itself as soon as the first attempt has failed.
        if (state == State::Reconnecting && states.count(State::Reconnecting) == 1) {
            server.openPacket = kHealthyOpen;
            server.connectReply = kHealthyConnectReply;
            if (!listening)
                server.listen();
        }
    });
    QSignalSpy connected(&client, &SocketIoClient::connected);

    client.open();
    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 3000);
    // The exact list rules out a second failed attempt, a skipped state and a repeated one.
    QCOMPARE(states, (QList<State>{State::Connecting, State::Reconnecting, State::Connecting, State::Connected}));
}

// Ways for a server to end a link that was already up. All of them must lead to a retry, including
// the CONNECT_ERROR that normally belongs to the handshake.
void TestLiveClient::endedLinkIsRetried_data()
{
    QTest::addColumn<QString>("frame"); // empty: the server closes the WebSocket

    QTest::newRow("Engine.IO close") << "1";
    QTest::newRow("Socket.IO disconnect") << "41";
    QTest::newRow("CONNECT_ERROR") << R"(44{"message":"gone"})";
    QTest::newRow("WebSocket closed") << "";
}

void TestLiveClient::endedLinkIsRetried()
{
    QFETCH(QString, frame);

    RawEngineServer server;
    SocketIoClient client(urlOf(server), kFastOptions);
    QSignalSpy connected(&client, &SocketIoClient::connected);
    client.open();
    QTRY_COMPARE(connected.count(), 1);
    // Starts after the first connection, which leaves only the three changes of the reconnect to
    // count.
    QSignalSpy states(&client, &SocketIoClient::stateChanged);

    if (frame.isEmpty())
        server.link()->close();
    else
        server.send(frame);

    QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 2, 3000);
    QCOMPARE(server.connectionCount(), 2);
    QCOMPARE(states.count(), 3); // reconnecting, connecting, connected
    QCOMPARE(states.first().first().value<State>(), State::Reconnecting);
}

// A server that keeps the connection open but sends nothing must be given up once the time for the
// next ping has passed.
void TestLiveClient::silentServerIsNoticed()
{
    RawEngineServer server;
    // RawEngineServer never pings, so these short timings alone make the link overdue.
    server.openPacket = QStringLiteral(R"(0{"sid":"raw","upgrades":[],"pingInterval":150,"pingTimeout":100})");
    SocketIoClient client(urlOf(server), kFastOptions);
    QElapsedTimer sinceOpenPacket;
    qint64 silence = -1;
    connect(&server, &RawEngineServer::textReceived, this, [&](const QString &text) {
        // The count of one keeps the CONNECT of the second link from restarting the clock.
        if (text == QLatin1String("40") && server.connectionCount() == 1)
            sinceOpenPacket.start(); // the client answers the open packet at once
    });
    connect(&client, &SocketIoClient::stateChanged, this, [&](State state) {
        // Keeps the first loss only: later links get the same timings and fall silent too.
        if (state == State::Reconnecting && silence < 0)
            silence = sinceOpenPacket.elapsed();
    });

    client.open();
    QTRY_COMPARE(client.state(), State::Connected);
    QTRY_VERIFY_WITH_TIMEOUT(silence >= 0, 3000);
    // pingInterval + pingTimeout = 250 ms; coarse timers may fire a little early.
    QVERIFY2(silence >= 225 && silence < 1000, qPrintable(QString::number(silence)));
    // This link also lasts only about 250 ms without a ping, so a long wait added before the state
    // check could find it gone again.
    QTRY_COMPARE(server.connectionCount(), 2);
    QTRY_COMPARE(client.state(), State::Connected);
}

QTEST_GUILESS_MAIN(TestLiveClient)
#include "tst_live_client.moc"
