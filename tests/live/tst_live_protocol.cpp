// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/engine_io_handshake.h"
#include "live/reconnect_backoff.h"
#include "live/socket_io_packet.h"
#include "live/socket_io_url.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Checks the parts of the live connection that work without a network: decoding Socket.IO packets,
// reading the Engine.IO handshake, building the WebSocket address and spacing out reconnect
// attempts. Qt Test pairs each test with the function of the same name ending in _data, calls that
// first to fill a table, then runs the test once per row. The rows hold the input and the expected
// result, so a new case usually needs only a new row. No state is kept between the tests.
class TestLiveProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodePacket_data();
    void decodePacket();
    void rejectPacket_data();
    void rejectPacket();
    void handshake_data();
    void handshake();
    void url_data();
    void url();
    void backoff_data();
    void backoff();
    void backoffStartsOverAfterReset();
};

using Type = SocketIoPacket::Type;
// Needed to use the packet type as a table column and to fetch it with QFETCH.
Q_DECLARE_METATYPE(SocketIoPacket::Type)

namespace {
// The compact JSON of a value, or "none" when there is no value.
QByteArray jsonText(const std::optional<QJsonValue> &value)
{
    // A missing value and a JSON null stay apart: the first gives none, the second null.
    if (!value)
        return "none";
    // QJsonDocument takes only an object or an array at the top, but a packet may carry a bare
    // string. The value is therefore put into a one-element array and the outer brackets are cut
    // off again: ["Not authorized"] becomes "Not authorized", quotes included. Objects are written
    // with their keys sorted, so expected texts must list them that way.
    const QByteArray wrapped = QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

void TestLiveProtocol::decodePacket_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Type>("type");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<QString>("namespaceName");
    QTest::addColumn<qint64>("ackId"); // -1: none
    QTest::addColumn<QByteArray>("data");

    // A packet without a namespace belongs to "/". The LL suffix gives the number the qint64 type
    // the ackId column was declared with.
    QTest::newRow("connect") << "0" << Type::Connect << 0 << "/" << -1LL << QByteArray("none");
    QTest::newRow("connect reply") << R"(0{"sid":"x1"})" << Type::Connect << 0 << "/" << -1LL
                                   << QByteArray(R"({"sid":"x1"})");
    QTest::newRow("connect other namespace")
        << R"(0/admin,{"sid":"x1"})" << Type::Connect << 0 << "/admin" << -1LL << QByteArray(R"({"sid":"x1"})");
    // A disconnect has no payload, and the next row shows that the comma after the namespace ends
    // the name and does not announce data.
    QTest::newRow("disconnect") << "1" << Type::Disconnect << 0 << "/" << -1LL << QByteArray("none");
    QTest::newRow("disconnect other namespace")
        << "1/admin," << Type::Disconnect << 0 << "/admin" << -1LL << QByteArray("none");
    // The event name stays in the data as the first element of the array; it is not split off.
    QTest::newRow("event without payload")
        << R"(2["new-order"])" << Type::Event << 0 << "/" << -1LL << QByteArray(R"(["new-order"])");
    QTest::newRow("event with payloads") << R"(2["new-order",{"id":7},null])" << Type::Event << 0 << "/" << -1LL
                                         << QByteArray(R"(["new-order",{"id":7},null])");
    // The first digit is the type and the digits up to the bracket are the ack id, so 212 reads as
    // type 2 with id 12.
    QTest::newRow("event with ack id") << R"(212["x"])" << Type::Event << 0 << "/" << 12LL << QByteArray(R"(["x"])");
    QTest::newRow("event with namespace and ack id")
        << R"(2/admin,12["x",1])" << Type::Event << 0 << "/admin" << 12LL << QByteArray(R"(["x",1])");
    QTest::newRow("event naming the default namespace")
        << R"(2/,["x"])" << Type::Event << 0 << "/" << -1LL << QByteArray(R"(["x"])");
    // The comma lies inside the JSON and must not be taken for the end of a namespace, which is
    // looked for only when the text after the type starts with a slash.
    QTest::newRow("event name with a comma")
        << R"(2["a,b"])" << Type::Event << 0 << "/" << -1LL << QByteArray(R"(["a,b"])");
    QTest::newRow("ack") << "3/admin,5[]" << Type::Ack << 0 << "/admin" << 5LL << QByteArray("[]");
    // The reason of a connect error may be an object or, as in the next row, a bare string.
    QTest::newRow("connect error object") << R"(4{"message":"Not authorized"})" << Type::ConnectError << 0 << "/"
                                          << -1LL << QByteArray(R"({"message":"Not authorized"})");
    QTest::newRow("connect error text") << R"(4"Not authorized")" << Type::ConnectError << 0 << "/" << -1LL
                                        << QByteArray(R"("Not authorized")");
    // For binary types the digits before the dash are the number of attachments, so 51- is type 5
    // with one. The placeholder object is left in the data as it came.
    QTest::newRow("binary event") << R"(51-["x",{"_placeholder":true,"num":0}])" << Type::BinaryEvent << 1 << "/"
                                  << -1LL << QByteArray(R"(["x",{"_placeholder":true,"num":0}])");
    // All optional parts at once, in their fixed order: type 6, 12 attachments, namespace /admin,
    // ack id 3, then the data.
    QTest::newRow("binary ack") << "612-/admin,3[]" << Type::BinaryAck << 12 << "/admin" << 3LL << QByteArray("[]");
}

void TestLiveProtocol::decodePacket()
{
    QFETCH(QString, text);
    QFETCH(Type, type);
    QFETCH(int, attachments);
    QFETCH(QString, namespaceName);
    QFETCH(qint64, ackId);
    QFETCH(QByteArray, data);

    QString error;
    const std::optional<SocketIoPacket> packet = SocketIoPacket::decode(text, &error);
    // Ends the test when decoding failed, with the decoder's own message, before the empty
    // optional is dereferenced below.
    QVERIFY2(packet, qPrintable(error));
    QCOMPARE(packet->type, type);
    QCOMPARE(packet->attachments, attachments);
    QCOMPARE(packet->namespaceName, namespaceName);
    // A missing id becomes -1, the mark used for it in the table.
    QCOMPARE(packet->ackId.value_or(-1), ackId);
    QCOMPARE(jsonText(packet->data), data);
}

void TestLiveProtocol::rejectPacket_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("type beyond the protocol") << R"(7["x"])";
    QTest::newRow("type not a digit") << R"(x["x"])";
    // An event needs a non-empty array whose first element is a string; this row and the three
    // after it each break one part of that.
    QTest::newRow("event without payload") << "2";
    QTest::newRow("event with empty array") << "2[]";
    QTest::newRow("event name not text") << "2[1]";
    QTest::newRow("event payload an object") << R"(2{"x":1})";
    QTest::newRow("unterminated JSON") << R"(2["new-order",)";
    // The JSON must reach exactly to the end of the text. Taking the first value and dropping the
    // rest would let this row and the next one through.
    QTest::newRow("two JSON values") << R"(2["a"],["b"])";
    QTest::newRow("trailing garbage") << R"(2["a"]x)";
    QTest::newRow("connect payload an array") << "0[1]";
    QTest::newRow("disconnect with payload") << "1{}";
    QTest::newRow("connect error without reason") << "4";
    QTest::newRow("connect error with a number") << "47";
    // Reads as type 3 with ack id 1, so it is the object in place of an array that is refused.
    QTest::newRow("ack payload an object") << "31{}";
    // A binary type needs both the count and the dash; these three rows lack both, the dash and
    // the count in turn.
    QTest::newRow("binary without count") << R"(5["x"])";
    QTest::newRow("binary count without dash") << R"(51["x"])";
    QTest::newRow("binary dash without count") << R"(5-["x"])";
    // The id is the 19 digits after the type. The number would still fit a qint64, so the decoder
    // is expected to refuse it by a tighter limit than the range of the type.
    QTest::newRow("ack id too long") << R"(21234567890123456789["x"])";
}

void TestLiveProtocol::rejectPacket()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!SocketIoPacket::decode(text, &error));
    // A refusal has to come with a reason, whatever part of the text caused it.
    QVERIFY(!error.isEmpty());
}

void TestLiveProtocol::handshake_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("pingInterval");
    QTest::addColumn<int>("pingTimeout");
    QTest::addColumn<qint64>("maxPayload");

    QTest::newRow("full")
        << R"({"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})" << true << 25000
        << 20000 << 1000000LL;
    // maxPayload is the one optional number here, and 0 stands for not given. Both ping values are
    // required.
    QTest::newRow("no maxPayload") << R"({"sid":"a","upgrades":[],"pingInterval":300,"pingTimeout":200})" << true << 300
                                   << 200 << 0LL;
    QTest::newRow("not JSON") << R"({"sid":"a",)" << false << 0 << 0 << 0LL;
    QTest::newRow("array") << "[25000,20000]" << false << 0 << 0 << 0LL;
    QTest::newRow("no pingInterval") << R"({"sid":"a","pingTimeout":20000})" << false << 0 << 0 << 0LL;
    // A number sent as text is refused, not converted.
    QTest::newRow("pingTimeout as text") << R"({"pingInterval":25000,"pingTimeout":"20000"})" << false << 0 << 0 << 0LL;
    QTest::newRow("zero pingInterval") << R"({"pingInterval":0,"pingTimeout":20000})" << false << 0 << 0 << 0LL;
    QTest::newRow("negative pingTimeout") << R"({"pingInterval":25000,"pingTimeout":-1})" << false << 0 << 0 << 0LL;
    // 1e12 ms is well-formed JSON but lies beyond the largest int, 2147483647, in which the
    // interval is kept. It must be refused, not wrapped or cut.
    QTest::newRow("beyond a timer") << R"({"pingInterval":1e12,"pingTimeout":20000})" << false << 0 << 0 << 0LL;
}

void TestLiveProtocol::handshake()
{
    QFETCH(QString, json);
    QFETCH(bool, valid);
    QFETCH(int, pingInterval);
    QFETCH(int, pingTimeout);
    QFETCH(qint64, maxPayload);

    QString error;
    const std::optional<EngineIoHandshake> handshake = EngineIoHandshake::parse(json, &error);
    QCOMPARE(handshake.has_value(), valid);
    // The zeros in the invalid rows only fill the columns. There is no handshake to compare them
    // with, so the test stops once it has seen an error text.
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(handshake->pingInterval, pingInterval);
    QCOMPARE(handshake->pingTimeout, pingTimeout);
    QCOMPARE(handshake->maxPayload, maxPayload);
}

void TestLiveProtocol::url_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<QByteArray>("expected");

    // The scheme follows the address: http becomes ws, and in the next row https becomes wss. The
    // port is kept.
    QTest::newRow("plain") << "http://127.0.0.1:50001"
                           << "42" << QByteArray("ws://127.0.0.1:50001/socket.io/?EIO=4&transport=websocket&shopId=42");
    QTest::newRow("encrypted") << "https://live.example:50001"
                               << "42"
                               << QByteArray("wss://live.example:50001/socket.io/?EIO=4&transport=websocket&shopId=42");
    // A path in the address stays in front of /socket.io/ and is not replaced by it.
    QTest::newRow("base path") << "http://host:1/kds"
                               << "42" << QByteArray("ws://host:1/kds/socket.io/?EIO=4&transport=websocket&shopId=42");
    // A raw ampersand would end the value and start a new parameter, so the server would see only
    // the shop id "a".
    QTest::newRow("ampersand and blank") << "http://host:1"
                                         << "a&b c"
                                         << QByteArray(
                                                "ws://host:1/socket.io/?EIO=4&transport=websocket&shopId=a%26b%20c");
    // The plus sign matters most here: left as it is, many servers would read it as a blank.
    QTest::newRow("query syntax") << "http://host:1"
                                  << "+=%/?#"
                                  << QByteArray(
                                         "ws://host:1/socket.io/?EIO=4&transport=websocket&shopId=%2B%3D%25%2F%3F%23");
    QTest::newRow("non-ASCII") << "http://host:1"
                               << "café"
                               << QByteArray("ws://host:1/socket.io/?EIO=4&transport=websocket&shopId=caf%C3%A9");
    // An empty id still sends the parameter, with nothing after the equals sign.
    QTest::newRow("empty") << "http://host:1"
                           << "" << QByteArray("ws://host:1/socket.io/?EIO=4&transport=websocket&shopId=");
}

void TestLiveProtocol::url()
{
    QFETCH(QString, address);
    QFETCH(QString, shopId);
    QFETCH(QByteArray, expected);
    // Compares the encoded bytes as they go over the wire, since the readable form of a QUrl can
    // show some escapes decoded and hide a difference.
    QCOMPARE(socketIoUrl(address, shopId).toEncoded(), expected);
}

void TestLiveProtocol::backoff_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("random");
    QTest::addColumn<QList<int>>("delays");

    QTest::newRow("no jitter: doubling up to the cap") << 0.0 << 0.0 << QList<int>{1000, 2000, 4000, 5000, 5000};
    // The rows fit delay × (1 + factor × (2 × random − 1)), here half of each delay. The fourth is
    // half of 8000, which gives 4000, so the doubling runs on past 5000 and the cap comes after
    // the jitter. Capped first, it would be 2500.
    QTest::newRow("lowest jitter") << 0.5 << 0.0 << QList<int>{500, 1000, 2000, 4000, 5000};
    // A factor of 1 + 0.5 × 0.5 = 1.25: 1000 gives 1250 and 4000 gives exactly 5000, and from then
    // on the cap holds.
    QTest::newRow("high jitter") << 0.5 << 0.75 << QList<int>{1250, 2500, 5000, 5000};
    // Unchecked doubling from 1000 passes the range of an int at the 23rd delay, so a hundred
    // calls show that the cap also holds where an overflow would give a negative or tiny wait.
    QList<int> longOutage{1000, 2000, 4000};
    while (longOutage.size() < 100)
        longOutage.append(5000);
    QTest::newRow("a long outage stays at the cap") << 0.0 << 0.0 << longOutage;
}

void TestLiveProtocol::backoff()
{
    QFETCH(double, factor);
    QFETCH(double, random);
    QFETCH(QList<int>, delays);

    // The random source always returns the row's number, which makes the jitter predictable.
    ReconnectBackoff backoff(1000, 5000, factor, [random] { return random; });
    QList<int> actual;
    for (qsizetype i = 0; i < delays.size(); ++i)
        actual.append(backoff.nextDelay());
    QCOMPARE(actual, delays);
}

void TestLiveProtocol::backoffStartsOverAfterReset()
{
    // With a factor of 0 the default random source has no influence. Two calls use up 1000 and
    // 2000, so without the reset the next delay would be 4000.
    ReconnectBackoff backoff(1000, 5000, 0.0);
    backoff.nextDelay();
    backoff.nextDelay();
    backoff.reset();
    QCOMPARE(backoff.nextDelay(), 1000);
}

QTEST_GUILESS_MAIN(TestLiveProtocol)
#include "tst_live_protocol.moc"
