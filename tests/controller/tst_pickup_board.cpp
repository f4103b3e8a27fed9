// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/pickup_board.h"
#include "fake_clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// What the pick-up screen shows over time: ready orders stay for the keep minutes,
// newly ready ones blink and ring once, and an order put back starts afresh.
class TestPickupBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readyOrdersLeaveAfterTheKeepMinutes_data();
    void readyOrdersLeaveAfterTheKeepMinutes();
    void newlyReadyBlinksAndRingsOnce();
    void readyAtTheFirstListIsNoNews();
    void putBackAndReadyAgainStartsAfresh();
    void finishedOrdersLeaveAtOnce();
};

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;

// A take-away ticket of `orderId` whose items have these statuses.
std::shared_ptr<OrderList> ticket(const QString &orderId, const QStringList &statuses)
{
    QJsonArray items;
    for (const QString &status : statuses)
        items.append(QJsonObject{{QStringLiteral("item_id"), QString::number(items.size() + 1)},
                                 {QStringLiteral("item_status"), status}});
    return std::make_shared<OrderList>(OrderList::fromJson(
        QJsonObject{{QStringLiteral("order_id"), orderId},
                    {QStringLiteral("kot_id"), QStringLiteral("KOT-") + orderId},
                    {QStringLiteral("order_type"), QStringLiteral("take away")},
                    {QStringLiteral("sectionData"), QJsonArray{QJsonObject{{QStringLiteral("itemList"), items}}}}}));
}

QStringList readyIds(const PickupBoard &board)
{
    QStringList ids;
    for (const PickupBoard::Called &called : board.ready())
        ids << called.orderId + (called.blinking ? QStringLiteral("*") : QString());
    return ids;
}

const QSet<OrderKind> kKinds{OrderKind::TakeAway, OrderKind::HomeDelivery};

} // namespace

void TestPickupBoard::readyOrdersLeaveAfterTheKeepMinutes_data()
{
    QTest::addColumn<int>("keepMinutes");
    QTest::newRow("the default ten") << 10;
    QTest::newRow("one minute") << 1;
    QTest::newRow("four hours") << 240;
}

void TestPickupBoard::readyOrdersLeaveAfterTheKeepMinutes()
{
    QFETCH(int, keepMinutes);
    FakeClock clock;
    PickupBoard board(clock, keepMinutes, kKinds);
    board.take({ticket("7", {"Pending"})});
    clock.advance(30 * 1000);
    board.take({ticket("7", {"Ready"}), ticket("8", {"Pending"})});
    QCOMPARE(board.preparing(), QStringList{"8"});
    QCOMPARE(board.ready().size(), 1);

    // Still listed by the back office, but no longer called once its time is over,
    // without another list coming.
    clock.advance(keepMinutes * kMinuteMs - 1);
    QCOMPARE(board.ready().size(), 1);
    QSignalSpy changed(&board, &PickupBoard::changed);
    clock.advance(1);
    QCOMPARE(board.ready().size(), 0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(board.preparing(), QStringList{"8"});
    // The same list again doesn't call it back.
    board.take({ticket("7", {"Ready"}), ticket("8", {"Pending"})});
    QCOMPARE(board.ready().size(), 0);
}

void TestPickupBoard::newlyReadyBlinksAndRingsOnce()
{
    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    QSignalSpy rang(&board, &PickupBoard::newlyReady);
    board.take({ticket("7", {"Pending"}), ticket("8", {"Pending", "Ready"})});
    QCOMPARE(board.preparing(), (QStringList{"7", "8"}));

    board.take({ticket("7", {"Ready"}), ticket("8", {"Pending", "Ready"})});
    QCOMPARE(readyIds(board), QStringList{"7*"});
    QCOMPARE(rang.size(), 1);
    QCOMPARE(rang.at(0).at(0).toStringList(), QStringList{"7"});

    clock.advance(1000);
    board.take({ticket("7", {"Ready"}), ticket("8", {"Ready", "Ready"})});
    // The most lately ready first; each blinks for its own few seconds.
    QCOMPARE(readyIds(board), (QStringList{"8*", "7*"}));
    QCOMPARE(rang.size(), 2);
    clock.advance(PickupBoard::blinkMs - 1000);
    QCOMPARE(readyIds(board), (QStringList{"8*", "7"}));
    clock.advance(1000);
    QCOMPARE(readyIds(board), (QStringList{"8", "7"}));
    // A list that changes nothing for them rings nothing.
    board.take({ticket("7", {"Ready"}), ticket("8", {"Ready", "Ready"}), ticket("9", {"Pending"})});
    QCOMPARE(rang.size(), 2);
}

void TestPickupBoard::readyAtTheFirstListIsNoNews()
{
    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    QSignalSpy rang(&board, &PickupBoard::newlyReady);
    board.take({ticket("7", {"Ready"})});
    QCOMPARE(readyIds(board), QStringList{"7"});
    QCOMPARE(rang.size(), 0);
    // Its keep minutes count from when this screen first saw it.
    clock.advance(10 * kMinuteMs);
    QVERIFY(board.ready().isEmpty());
}

void TestPickupBoard::putBackAndReadyAgainStartsAfresh()
{
    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    board.take({ticket("7", {"Ready"})});
    clock.advance(9 * kMinuteMs);
    // An item put back to pending: the order is being prepared again.
    board.take({ticket("7", {"Ready", "Pending"})});
    QCOMPARE(board.preparing(), QStringList{"7"});
    QVERIFY(board.ready().isEmpty());
    clock.advance(2 * kMinuteMs);
    QSignalSpy rang(&board, &PickupBoard::newlyReady);
    board.take({ticket("7", {"Ready", "Ready"})});
    QCOMPARE(readyIds(board), QStringList{"7*"});
    QCOMPARE(rang.size(), 1);
    clock.advance(9 * kMinuteMs);
    QCOMPARE(readyIds(board), QStringList{"7"});
}

void TestPickupBoard::finishedOrdersLeaveAtOnce()
{
    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    board.take({ticket("7", {"Pending"}), ticket("8", {"Ready"})});
    QSignalSpy changed(&board, &PickupBoard::changed);
    // Handed over: still listed with its final word, or no longer listed at all.
    board.take({ticket("7", {"Picked Up"})});
    QVERIFY(board.preparing().isEmpty());
    QVERIFY(board.ready().isEmpty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(clock.armedCount(), 0);
}

QTEST_GUILESS_MAIN(TestPickupBoard)
#include "tst_pickup_board.moc"
