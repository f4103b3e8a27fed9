// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_feed.h"
#include "demo_backoffice.h"
#include "live/live_channel.h"
#include "live/socket_io_client.h"
#include "live/socket_io_url.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_root.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// The road of a new order: the demo back office's generator creates it and emits
// "new-order", the live feed's link (open while the board wants the list) hears it,
// and the feed's refetch puts the order's tickets into its list.
class TestLiveBoardFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatedOrderReachesTheBoard();
};

namespace {
const QString kShop = QStringLiteral("42");

bool holdsOrder(const TicketList &tickets, const QString &orderId)
{
    return std::any_of(tickets.begin(), tickets.end(),
                       [&](const auto &ticket) { return ticket->orderId.value_or(QString()) == orderId; });
}
} // namespace

void TestLiveBoardFeed::generatedOrderReachesTheBoard()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    TempHome home;
    DemoBackOffice::Options options;
    options.orderIntervalSeconds = 0.3;
    DemoBackOffice demo(options);
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    const std::unique_ptr<AppRoot> root = makeTestRoot(demo.addresses(), kShop);

    LiveFeed &live = root->live();
    // The link coming up is the one line expected.
    QTest::ignoreMessage(QtWarningMsg, "live link: Live");
    // A second link on the same shop reads the events' payloads, which the board
    // ignores, to learn which order is new.
    SocketIoClient observer(socketIoUrl(demo.liveUrl(), kShop), SocketIoOptions());

    QString awaited; // the order id
    QElapsedTimer sinceEvent;
    qint64 latency = -1;
    connect(&observer, &SocketIoClient::eventReceived, this, [&](const QString &name, const QJsonArray &arguments) {
        // Only an event that the board's channel hears too.
        if (name != QLatin1String("new-order") || !awaited.isEmpty() || !live.channel()
            || live.channel()->state() != SocketIoClient::State::Connected)
            return;
        awaited = arguments.first()[QStringLiteral("orderId")].toString();
        sinceEvent.start();
    });
    connect(&live, &LiveFeed::listChanged, this, [&](const TicketList &tickets) {
        // The board keeps one ticket per order, so the order is what to look for.
        if (latency < 0 && !awaited.isEmpty() && holdsOrder(tickets, awaited))
            latency = sinceEvent.elapsed();
    });

    observer.open();
    LiveFeed::Demand board = live.demand();
    QTRY_VERIFY_WITH_TIMEOUT(latency >= 0, 5000);
    QVERIFY2(latency < 1000, qPrintable(QStringLiteral("%1 ms").arg(latency)));

    // The board goes: so does the link, and that is said once.
    QTest::ignoreMessage(QtWarningMsg, "live link: Paused");
    board.release();
    QTRY_VERIFY(!live.channel());
}

QTEST_GUILESS_MAIN(TestLiveBoardFeed)
#include "tst_live_board_feed.moc"
