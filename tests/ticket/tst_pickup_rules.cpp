// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/pickup_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// Which guests' orders the pick-up screen calls, from the live list's tickets.
class TestPickupRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs these slots in the order declared. A slot ending in _data fills the table for the
    // slot it is named after, which then runs once for each row.
    void orders_data();
    void orders();
    void finishedTicketOnTheBoardIsHandedOver();
    void keepMinutes_data();
    void keepMinutes();
    void kindsNamed_data();
    void kindsNamed();
};

namespace {

// "order|type|ticket status|item words": the item words split by blanks, "-" for an
// item without a status, "_" for a word written as a blank; an empty order id or type
// is left out, as a real answer may.
TicketList ticketsOf(const QStringList &descriptions)
{
    TicketList tickets;
    // The number counts over the whole list, so two tickets of one order share order_id but still
    // differ in kot_id.
    int kotNumber = 1;
    for (const QString &description : descriptions) {
        const QStringList parts = description.split(QLatin1Char('|'));
        QJsonObject json{{QStringLiteral("kot_id"), QStringLiteral("KOT-%1").arg(kotNumber++)}};
        // value() gives an empty string for a part that isn't there, so a short description leaves
        // the key out instead of failing. "7||Ready|Ready" makes a ticket with no order_type key
        // at all.
        if (!parts.value(0).isEmpty())
            json.insert(QStringLiteral("order_id"), parts.value(0));
        if (!parts.value(1).isEmpty())
            json.insert(QStringLiteral("order_type"), parts.value(1));
        if (!parts.value(2).isEmpty())
            json.insert(QStringLiteral("kot_status"), parts.value(2));
        QJsonArray items;
        int itemNumber = 1;
        // Without SkipEmptyParts an empty fourth part would give one item with an empty word. With
        // it, "7|take away|Pending|" ends with an empty itemList.
        for (const QString &word : parts.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QJsonObject item{{QStringLiteral("item_id"), QString::number(itemNumber++)}};
            // A blank already separates the items, so a status of two words needs the underscore:
            // "Picked_Up Picked_Up" makes two items, each "Picked Up". The word is copied first
            // because replace() changes the string it is called on.
            if (word != QLatin1String("-"))
                item.insert(QStringLiteral("item_status"), QString(word).replace(QLatin1Char('_'), QLatin1Char(' ')));
            items.append(item);
        }
        json.insert(QStringLiteral("sectionData"),
                    QJsonArray{QJsonObject{{QStringLiteral("section_name"), QStringLiteral("Grill")},
                                           {QStringLiteral("itemList"), items}}});
        // The list holds shared pointers, so a test can change a ticket's stage in place after the
        // list is built.
        tickets.append(std::make_shared<OrderList>(OrderList::fromJson(json)));
    }
    return tickets;
}

// Keeps the order of the list, so comparing the text checks the sequence of the orders as well as
// their states. Any state but Ready is written as preparing, and no orders give an empty text.
QString described(const QList<PickupOrder> &orders)
{
    QStringList parts;
    for (const PickupOrder &order : orders)
        parts << order.orderId
                     + (order.state == PickupState::Ready ? QStringLiteral(" ready") : QStringLiteral(" preparing"));
    return parts.join(QStringLiteral(", "));
}

// Used where a row has everyKind false, and by the test of finished tickets.
const QSet<OrderKind> kGuestKinds{OrderKind::TakeAway, OrderKind::HomeDelivery};

} // namespace

void TestPickupRules::orders_data()
{
    // The names and types here must match the QFETCH lines in orders(). The tickets are written as
    // ticketsOf() reads them, the expected calls as described() writes them.
    QTest::addColumn<QStringList>("tickets");
    QTest::addColumn<bool>("everyKind");
    QTest::addColumn<QString>("called");

    QTest::newRow("nothing listed") << QStringList() << false << QString();
    // The ticket's own word is Ready, but its second item is Pending and the order is still
    // expected as preparing: an open item outweighs a Ready ticket.
    QTest::newRow("one item still pending") << QStringList{"7|take away|Ready|Ready Pending"} << false << "7 preparing";
    QTest::newRow("an item without a status waits")
        << QStringList{"7|take away|Pending|Ready -"} << false << "7 preparing";
    QTest::newRow("a word the kitchen doesn't know waits")
        << QStringList{"7|take away|Ready|Ready On_hold"} << false << "7 preparing";
    QTest::newRow("every item ready") << QStringList{"7|take away|Ready|Ready Ready"} << false << "7 ready";
    // A cancelled item doesn't hold the order back, but it isn't something to collect either:
    // Ready with Cancelled is ready, while a ticket with nothing but Cancelled drops out, as a row
    // below shows.
    QTest::newRow("cancelled items are owed to nobody")
        << QStringList{"7|take away|Ready|Ready Cancelled"} << false << "7 ready";
    // One item is handed over and one still waits for the guest, so the order stays called. It
    // goes only when no item is left to hand over.
    QTest::newRow("items handed over already count as done")
        << QStringList{"7|home delivery|Ready|Delivered Ready"} << false << "7 ready";
    QTest::newRow("every item handed over: gone")
        << QStringList{"7|take away|Ready|Picked_Up Picked_Up"} << false << QString();
    QTest::newRow("every item cancelled: gone") << QStringList{"7|take away|Pending|Cancelled"} << false << QString();
    QTest::newRow("a ticket without items: gone") << QStringList{"7|take away|Pending|"} << false << QString();
    // An order's tickets are one order to the guest: ready only when all of them are.
    QTest::newRow("one ticket of two still cooking")
        << QStringList{"7|take away|Ready|Ready", "8|take away|Pending|Ready", "7|take away|Pending|Pending"} << false
        << "7 preparing, 8 ready";
    QTest::newRow("both tickets ready") << QStringList{"7|take away|Ready|Ready", "7|take away|Ready|Ready Ready"}
                                        << false << "7 ready";
    // Here the ticket's word outweighs its item: once the second ticket is Picked Up, its Pending
    // item no longer keeps order 7 from being ready.
    QTest::newRow("the other ticket finished")
        << QStringList{"7|take away|Ready|Ready", "7|take away|Picked Up|Pending"} << false << "7 ready";
    QTest::newRow("the other ticket cancelled whole")
        << QStringList{"7|take away|Ready|Ready", "7|take away|cancelled|Pending"} << false << "7 ready";
    // The first ticket names no type, yet the order counts as take away through the second one.
    // The capitals in "Take Away" make no difference.
    QTest::newRow("the type from the ticket that names one")
        << QStringList{"7||Pending|Pending", "7|Take Away|Pending|Pending"} << false << "7 preparing";
    QTest::newRow("dine-in orders are not called")
        << QStringList{"7|dine in|Ready|Ready", "8|take away|Ready|Ready"} << false << "8 ready";
    QTest::newRow("an order without a type is not called") << QStringList{"7||Ready|Ready"} << false << QString();
    QTest::newRow("every kind when the setting names them")
        << QStringList{"7|dine in|Ready|Ready", "8|take away|Pending|Pending"} << true << "7 ready, 8 preparing";
    // The second ticket's id is a single blank, which ticketsOf() does insert, since it leaves out
    // only empty parts. Every kind is allowed here, so the missing id alone explains the empty
    // result.
    QTest::newRow("a ticket without an order id has no number")
        << QStringList{"|take away|Ready|Ready", " |take away|Ready|Ready"} << true << QString();
    // Order 9 keeps the place of its first ticket, ahead of 3, though 3 is the lower number and
    // already ready. Its third ticket adds no second entry, and its first ticket keeps it
    // preparing.
    QTest::newRow("in the order the first ticket comes")
        << QStringList{"9|take away|Pending|Pending", "3|take away|Ready|Ready", "9|take away|Ready|Ready"} << false
        << "9 preparing, 3 ready";
}

void TestPickupRules::orders()
{
    QFETCH(QStringList, tickets);
    QFETCH(bool, everyKind);
    QFETCH(QString, called);

    // Adding Other lets dine-in orders through: the same "7|dine in|Ready|Ready" is called with
    // this set and missing with kGuestKinds.
    const QSet<OrderKind> kinds =
        everyKind ? QSet<OrderKind>{OrderKind::Other, OrderKind::TakeAway, OrderKind::HomeDelivery} : kGuestKinds;
    QCOMPARE(described(PickupRules::ordersOf(ticketsOf(tickets), kinds)), called);
}

void TestPickupRules::finishedTicketOnTheBoardIsHandedOver()
{
    // The cook's finish shows on the board before the back office lists it so: the
    // ticket's pending item is handed over with it.
    TicketList tickets = ticketsOf({"7|take away|Ready|Ready", "7|take away|Pending|Pending"});
    QCOMPARE(described(PickupRules::ordersOf(tickets, kGuestKinds)), QStringLiteral("7 preparing"));
    // Only the stage changes; the item's status still says Pending. The next call must therefore
    // look at the stage to give "7 ready".
    tickets.last()->stage = TicketStage::Finish;
    QCOMPARE(described(PickupRules::ordersOf(tickets, kGuestKinds)), QStringLiteral("7 ready"));
    // With both tickets finished nothing is left to hand over, so the order disappears although
    // the first ticket's item still says Ready.
    tickets.first()->stage = TicketStage::Finish;
    QCOMPARE(described(PickupRules::ordersOf(tickets, kGuestKinds)), QString());
}

void TestPickupRules::keepMinutes_data()
{
    QTest::addColumn<qint64>("readyForMs");
    QTest::addColumn<int>("keepMinutes");
    QTest::addColumn<bool>("called");

    QTest::newRow("just ready") << qint64(0) << 10 << true;
    // The end itself is excluded. Ten minutes are 600000 ms: at 599999 the order is still called,
    // at 600000 no longer.
    QTest::newRow("a moment before the end") << qint64(10 * 60 * 1000 - 1) << 10 << true;
    QTest::newRow("at the end") << qint64(10 * 60 * 1000) << 10 << false;
    QTest::newRow("long after") << qint64(3 * 3600 * 1000) << 10 << false;
    QTest::newRow("one minute kept") << qint64(61 * 1000) << 1 << false;
    QTest::newRow("a long keep") << qint64(100 * 60 * 1000) << 240 << true;
}

void TestPickupRules::keepMinutes()
{
    QFETCH(qint64, readyForMs);
    QFETCH(int, keepMinutes);
    QFETCH(bool, called);

    // A steady clock's zero is anywhere.
    const qint64 readySince = 987654321;
    // Both times are shifted by the same start, so the answer may depend only on their difference.
    // In the row "at the end" the second time is 987654321 + 600000 = 988254321.
    QCOMPARE(PickupRules::stillCalled(readySince, readySince + readyForMs, keepMinutes), called);
}

void TestPickupRules::kindsNamed_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<OrderKind>>("kinds");
    QTest::addColumn<QStringList>("unknown");

    QTest::newRow("the default") << QStringList{"take away", "home delivery"}
                                 << QList<OrderKind>{OrderKind::TakeAway, OrderKind::HomeDelivery} << QStringList();
    QTest::newRow("any case, blanks around")
        << QStringList{" Take Away ", "OTHER"} << QList<OrderKind>{OrderKind::Other, OrderKind::TakeAway}
        << QStringList();
    // The empty word names no kind but isn't reported as unknown either; only "drive in" is.
    QTest::newRow("a word naming none") << QStringList{"take away", "drive in", ""}
                                        << QList<OrderKind>{OrderKind::TakeAway} << QStringList{"drive in"};
}

void TestPickupRules::kindsNamed()
{
    QFETCH(QStringList, words);
    QFETCH(QList<OrderKind>, kinds);
    QFETCH(QStringList, unknown);

    QStringList skipped;
    // The kinds are compared as sets, so their order in a row doesn't matter. The skipped words
    // are compared as a list, where it does.
    QCOMPARE(PickupRules::kindsNamed(words, &skipped), QSet<OrderKind>(kinds.cbegin(), kinds.cend()));
    QCOMPARE(skipped, unknown);
}

QTEST_GUILESS_MAIN(TestPickupRules)
#include "tst_pickup_rules.moc"
