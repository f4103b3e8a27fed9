// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/item_identity.h"
#include "model/ticket_identity.h"
#include "ticket_json.h"

#include <QTest>

// How a ticket and an item remembered before a refresh are found again in the new
// records: a wrong match lands the cook's choice on another ticket or item.
class TestTicketIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticketFoundAgain_data();
    void ticketFoundAgain();
    void itemFoundAgain_data();
    void itemFoundAgain();
};

namespace {

// A ticket read from "kot_id|order_id" ("-" for an absent field).
std::shared_ptr<OrderList> ticketOf(const QString &ids)
{
    // The text must hold a bar, since both parts are read by index. "|101" splits into an empty
    // text and "101", so the ticket gets an empty kot_id, which is different input from "-|101",
    // where the key is not set at all.
    const QStringList parts = ids.split(QLatin1Char('|'));
    TicketJson json;
    if (parts.at(0) != QLatin1String("-"))
        json.kotId(parts.at(0));
    if (parts.at(1) != QLatin1String("-"))
        json.orderId(parts.at(1));
    // Each call makes a new record. Two tickets with equal ids are therefore still different
    // pointers, which the lookup test relies on.
    return std::make_shared<OrderList>(OrderList::fromJson(json));
}

// A ticket whose sections hold items with these ids ("-": an item without one).
OrderList withItems(const QList<QStringList> &sections)
{
    TicketJson json = TicketJson(QStringLiteral("KOT-1")).sections({});
    for (const QStringList &ids : sections) {
        TicketJson::Section section = TicketJson::Section().items({});
        // A dash gives an item that has a name but no id, so such an item can be recognised by its
        // place alone.
        for (const QString &id : ids)
            section.item(id == QLatin1String("-") ? TicketJson::Item().name(QStringLiteral("x"))
                                                  : TicketJson::Item(id));
        json.section(section);
    }
    return OrderList::fromJson(json);
}

} // namespace

void TestTicketIdentity::ticketFoundAgain_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("found"); // index into `listed`, -1 for none
    QTest::addColumn<QString>("name");

    QTest::newRow("same ids in another place") << "KOT-1|101" << QStringList{"KOT-2|102", "KOT-1|101"} << 1 << "KOT-1";
    QTest::newRow("left") << "KOT-1|101" << QStringList{"KOT-2|102"} << -1 << "KOT-1";
    // Both ids have to agree. A ticket id that turns up again under another order is another
    // ticket.
    QTest::newRow("same ticket id, other order") << "KOT-1|101" << QStringList{"KOT-1|999"} << -1 << "KOT-1";
    QTest::newRow("without a ticket id: by its order")
        << "-|101" << QStringList{"-|100", "-|101"} << 1 << "The ticket of order 101";
    // The remembered ticket has no kot_id and the listed one has an empty kot_id. Both count as
    // "no ticket id", and the order decides.
    QTest::newRow("absent and empty ticket id alike")
        << "-|101" << QStringList{"|101"} << 0 << "The ticket of order 101";
    // The orders agree, but one side has a ticket id and the other has none, so they do not match.
    QTest::newRow("a ticket id is not an absent one")
        << "-|101" << QStringList{"KOT-1|101"} << -1 << "The ticket of order 101";
    // Two listed tickets fit equally well; the lower index, 0, must win so that the answer is
    // predictable.
    QTest::newRow("same ids twice: the first")
        << "-|101" << QStringList{"-|101", "-|101"} << 0 << "The ticket of order 101";
    QTest::newRow("no ids at all") << "-|-" << QStringList{"-|-"} << 0 << "A ticket without an id";
}

void TestTicketIdentity::ticketFoundAgain()
{
    QFETCH(QString, remembered);
    QFETCH(QStringList, listed);
    QFETCH(int, found);
    QFETCH(QString, name);
    TicketList tickets;
    for (const QString &ids : listed)
        tickets.append(ticketOf(ids));

    // The remembered ticket is a temporary that is gone after this statement, so the identity has
    // to hold its own copy of the ids and cannot refer back to the record.
    const TicketIdentity identity(*ticketOf(remembered));
    // Pointers are compared, not contents: with the same ids listed twice, only this shows which
    // of the two records was returned. A null pointer stands for no match.
    QCOMPARE(identity.findIn(tickets), found < 0 ? nullptr : tickets.at(found));
    QCOMPARE(identity.name(), name);
}

void TestTicketIdentity::itemFoundAgain_data()
{
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<QStringList>>("after");
    QTest::addColumn<QList<int>>("found"); // {section, item}, empty for none

    // Section 0, item 1 of this list is the item with the id "2", the one looked for in the first
    // three rows.
    const QList<QStringList> plain{{"1", "2"}};
    QTest::newRow("same place") << plain << 0 << 1 << plain << QList<int>{0, 1};
    // An id is followed across sections: "2" now comes first in the second section, hence {1, 0}.
    QTest::newRow("moved to another section")
        << plain << 0 << 1 << QList<QStringList>{{"9"}, {"2", "1"}} << QList<int>{1, 0};
    QTest::newRow("left") << plain << 0 << 1 << QList<QStringList>{{"1"}} << QList<int>{};
    // With no id to go by, the place decides. The neighbour changed from "1" to "7", which does
    // not matter.
    QTest::newRow("without an id, at its place")
        << QList<QStringList>{{"1", "-"}} << 0 << 1 << QList<QStringList>{{"7", "-"}} << QList<int>{0, 1};
    // Place {0, 1} now holds an item with an id, so it cannot be the remembered one. The item
    // without an id at {0, 0} is not taken instead.
    QTest::newRow("without an id, an item with one at its place")
        << QList<QStringList>{{"1", "-"}} << 0 << 1 << QList<QStringList>{{"-", "1"}} << QList<int>{};
    QTest::newRow("without an id, its place gone")
        << QList<QStringList>{{"1", "-"}} << 0 << 1 << QList<QStringList>{{"1"}} << QList<int>{};
}

void TestTicketIdentity::itemFoundAgain()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(int, section);
    QFETCH(int, item);
    QFETCH(QList<QStringList>, after);
    QFETCH(QList<int>, found);

    const auto place = ItemIdentity(withItems(before), section, item).findIn(withItems(after));
    QCOMPARE(place.has_value(), !found.isEmpty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    if (place)
        QCOMPARE((QList<int>{place->first, place->second}), found);
}

// This main builds the application object that suits the Qt modules the test is linked with.
QTEST_MAIN(TestTicketIdentity)
#include "tst_ticket_identity.moc"
