// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/expo_rules.h"
#include "ticket/pickup_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The expeditor's rules: which station a section is, its progress, all ready, the
// words for what is still open, the board's order and the station filter.
class TestExpoRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stationsOfTheTerminalList();
    // Qt Test calls the _data function first, then runs the test of the same name once for each
    // row it added.
    void progress_data();
    void progress();
    void boardOrder_data();
    void boardOrder();
    void stationNamesCoverUnknownSections();
};

namespace {

// No id is in two stations, so each of the ids 1 to 9 points to one station. The rows use 10, 11
// and 99 for ids that no station covers.
const QList<ExpoStation> kStations{{"Grill", "1,2,3"}, {"Cold Kitchen", "4,5,6"}, {"Bar", "7,8,9"}};

// "name/section ids/item words;…" for the sections, then "|" and the ticket's status.
// Item words are split by blanks: "-" for an item without a status, "_" for a word
// written as a blank.
std::shared_ptr<OrderList> ticketOf(const QString &description, const QString &kotId = QStringLiteral("KOT-1"))
{
    // Without a bar there is no second half: value(1) is then empty, and the ticket gets no
    // kot_status at all rather than an empty one.
    const QStringList halves = description.split(QLatin1Char('|'));
    // The ticket's id serves as its order id too, so tickets with different ids belong to
    // different orders.
    QJsonObject json{{QStringLiteral("kot_id"), kotId}, {QStringLiteral("order_id"), kotId}};
    if (!halves.value(1).isEmpty())
        json.insert(QStringLiteral("kot_status"), halves.value(1));
    QJsonArray sections;
    // Counts on across the sections, so no two items of a ticket share an id.
    int itemNumber = 1;
    for (const QString &part : halves.value(0).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(QLatin1Char('/'));
        QJsonArray items;
        // "Ready -" makes two items. A section whose third field is missing or empty gets an empty
        // item list.
        for (const QString &word : fields.value(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QJsonObject item{{QStringLiteral("item_id"), QString::number(itemNumber++)}};
            // replace() changes the string in place, so it works on a copy of the word:
            // "On_the_pass" becomes "On the pass", and "_" alone becomes a single blank, which is
            // still written as a status.
            if (word != QLatin1String("-"))
                item.insert(QStringLiteral("item_status"), QString(word).replace(QLatin1Char('_'), QLatin1Char(' ')));
            items.append(item);
        }
        QJsonObject section{{QStringLiteral("section_name"), fields.value(0)}, {QStringLiteral("itemList"), items}};
        // "Dessert//-" leaves the ids out altogether, while "/ /Pending" writes them as one blank,
        // so a row can ask for either case.
        if (!fields.value(1).isEmpty())
            section.insert(QStringLiteral("section_category_ids"), fields.value(1));
        sections.append(section);
    }
    json.insert(QStringLiteral("sectionData"), sections);
    return std::make_shared<OrderList>(OrderList::fromJson(json));
}

// Keeps the order of the list, so a comparison checks the stations' order as well as their counts:
// "Grill 0/2, Cold Kitchen 0/1" is ready/owed for each.
QString progressText(const QList<StationProgress> &progress)
{
    QStringList parts;
    for (const StationProgress &station : progress)
        parts << QStringLiteral("%1 %2/%3").arg(station.station).arg(station.ready).arg(station.owed);
    return parts.join(QStringLiteral(", "));
}

QString kotIds(const TicketList &tickets)
{
    QStringList ids;
    for (const auto &ticket : tickets)
        ids << ticket->kotId.value_or(QString());
    return ids.join(QLatin1Char(' '));
}

} // namespace

// A terminal without a name gives no station, while one with a name but no category ids is kept.
// The comma and quotes in the last name check that the saved text can hold characters that might
// also separate its fields.
void TestExpoRules::stationsOfTheTerminalList()
{
    const QJsonArray terminals{
        QJsonObject{{"terminal_id", "1"}, {"terminal_name", "Grill"}, {"food_category_id", "1,2,3"}},
        QJsonObject{{"terminal_id", "2"}, {"terminal_name", ""}, {"food_category_id", "4"}},
        QJsonObject{{"terminal_id", "3"}, {"terminal_name", "Pass, \"hot\" side"}, {"food_category_id", ""}},
    };
    const QList<ExpoStation> stations = ExpoRules::stationsOf(terminals);
    const QList<ExpoStation> expected{{"Grill", "1,2,3"}, {"Pass, \"hot\" side", ""}};
    QCOMPARE(stations, expected);
    // Kept as text with the login state and read back whole.
    QCOMPARE(ExpoRules::stationsFromText(ExpoRules::stationsText(stations)), expected);
    // Text that isn't a saved station list, here bare category ids, reads as no stations, just as
    // empty text does.
    QCOMPARE(ExpoRules::stationsFromText(QStringLiteral("3,12")), QList<ExpoStation>());
    QCOMPARE(ExpoRules::stationsFromText(QString()), QList<ExpoStation>());
}

// Each row gives a ticket in the form ticketOf() reads, then the expected ready/owed counts,
// whether all is ready, and the words for what is still open.
void TestExpoRules::progress_data()
{
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("allReady");
    QTest::addColumn<QString>("open");

    QTest::newRow("two stations, nothing ready")
        << "Grill/1/Pending Pending;Cold/4,5/Pending"
        << "Grill 0/2, Cold Kitchen 0/1" << false << "Grill: 2 Pending; Cold Kitchen: 1 Pending";
    // A finished station stays in the progress but drops out of the open text.
    QTest::newRow("one station done") << "Grill/1/Ready Ready;Cold/5/Pending"
                                      << "Grill 2/2, Cold Kitchen 0/1" << false << "Cold Kitchen: 1 Pending";
    QTest::newRow("every station done") << "Grill/2/Ready Ready;Cold/6/Ready"
                                        << "Grill 2/2, Cold Kitchen 1/1" << true << "";
    QTest::newRow("an item without a status is pending") << "Grill/1/Ready -"
                                                         << "Grill 1/2" << false << "Grill: 1 Pending";
    // The two items with the same unknown word are counted together although a pending one stands
    // between them. Of the four owed, only the first is ready.
    QTest::newRow("a word the kitchen doesn't know stays open, shown as it came")
        << "Grill/1/Ready On_the_pass Pending On_the_pass"
        << "Grill 1/4" << false << "Grill: 2 On the pass, 1 Pending";
    // A status that is there but blank is named "no status", unlike a missing one, which the row
    // for an item without a status counts as Pending.
    QTest::newRow("an empty word is open too") << "Grill/1/_"
                                               << "Grill 0/1" << false << "Grill: 1 no status";
    // The Cold Kitchen owes nothing and is still listed, as 0/0. It doesn't keep the ticket from
    // being all ready, because the Grill has its one owed item ready.
    QTest::newRow("cancelled and handed-over items don't count") << "Grill/1/Ready Cancelled Served;Cold/4/Cancelled"
                                                                 << "Grill 1/1, Cold Kitchen 0/0" << true << "";
    // All ready needs at least one owed item, so 0 of 0 is not enough.
    QTest::newRow("nothing owed is not all ready") << "Grill/1/Cancelled Served"
                                                   << "Grill 0/0" << false << "";
    // The ticket's own status overrides its items: neither the ready nor the pending one is
    // counted.
    QTest::newRow("a cancelled ticket owes nothing") << "Grill/1/Ready Pending|Cancelled"
                                                     << "Grill 0/0" << false << "";
    QTest::newRow("a ticket whose status is a final word owes nothing") << "Grill/1/Ready|Picked Up"
                                                                        << "Grill 0/0" << false << "";
    // Burgers shares id 1 and Steaks shares 2 and 3 with the Grill, so they add up to one ready of
    // two, even with a Cold Kitchen section between them.
    QTest::newRow("two sections of one station count together")
        << "Burgers/1/Ready;Salads/4/Pending;Steaks/2,3/Pending"
        << "Grill 1/2, Cold Kitchen 0/1" << false << "Grill: 1 Pending; Cold Kitchen: 1 Pending";
    // No station has 99, but 8 is one of the Bar's ids, and one match is enough.
    QTest::newRow("a section sharing any one id belongs to its station") << "Mixed/99,8/Pending"
                                                                         << "Bar 0/1" << false << "Bar: 1 Pending";
    QTest::newRow("ids compare as exact text") << "Grill/ 1/Pending"
                                               << "Grill 0/1" << false << "Grill: 1 Pending";
    // The name is trimmed before it is shown. Pastry comes ahead of the Grill as in the ticket, so
    // the configured stations don't go first here.
    QTest::newRow("a section no station covers keeps its own name") << "  Pastry  /10/Ready;Grill/1/Ready"
                                                                    << "Pastry 1/1, Grill 1/1" << true << "";
    QTest::newRow("a section without ids or name") << "/ /Pending"
                                                   << "Other 0/1" << false << "Other: 1 Pending";
}

void TestExpoRules::progress()
{
    QFETCH(QString, ticket);
    QFETCH(QString, progress);
    QFETCH(bool, allReady);
    QFETCH(QString, open);

    const std::shared_ptr<OrderList> record = ticketOf(ticket);
    const QList<StationProgress> found = ExpoRules::progressOf(*record, kStations);
    QCOMPARE(progressText(found), progress);
    QCOMPARE(ExpoRules::allReady(*record), allReady);
    // The open text is made from the progress list alone, so that list has to carry the words and
    // counts of the open items too.
    QCOMPARE(ExpoRules::openItemsText(found), open);
    // The pick-up screen counts what is owed by the same rule: a ticket of its own is
    // ready to collect exactly when the expo calls it all ready.
    QCOMPARE(PickupRules::stateOf({record.get()}) == PickupState::Ready, allReady);
}

void TestExpoRules::boardOrder_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("order");

    // An empty station means no filter. K2 and K4 are all ready, K4 because its served Grill item
    // is no longer owed; K1, K3 and K5 each have a pending item and follow in list order.
    QTest::newRow("all ready first, each group as listed") << ""
                                                           << "K2 K4 K1 K3 K5";
    // K4 is left out: its only Grill item is served, so the Grill owes nothing on it.
    QTest::newRow("one station's work, ready or not") << "Grill"
                                                      << "K2 K1 K3";
    // Both tickets have their Cold Kitchen item ready, yet K4 goes ahead of K1. The whole ticket
    // decides the group, and K1 still waits for the Grill.
    QTest::newRow("another station") << "Cold Kitchen"
                                     << "K4 K1";
    QTest::newRow("a section's own name works as a station") << "Pastry"
                                                             << "K5";
    // K3 has a Bar section, but its only item is cancelled, so there is nothing to show.
    QTest::newRow("a station without work") << "Bar"
                                            << "";
}

void TestExpoRules::boardOrder()
{
    QFETCH(QString, station);
    QFETCH(QString, order);

    // K1 to K5 are listed in this order, so any other order in a result comes from the rule and
    // not from the input.
    const TicketList tickets{
        ticketOf("Grill/1/Pending;Cold/4/Ready", "K1"),
        ticketOf("Grill/1/Ready", "K2"),
        ticketOf("Grill/1/Pending;Bar/7/Cancelled", "K3"),
        ticketOf("Cold/4/Ready;Grill/1/Served", "K4"),
        ticketOf("Pastry/10/Pending", "K5"),
    };
    QCOMPARE(kotIds(ExpoRules::boardOrder(tickets, kStations, station)), order);
}

void TestExpoRules::stationNamesCoverUnknownSections()
{
    // Pastry is in both tickets under different ids and must be named once. Dessert has no ids at
    // all.
    const TicketList tickets{ticketOf("Pastry/10/Pending;Grill/1/Pending"), ticketOf("Pastry/11/Ready;Dessert//-")};
    // The configured stations come first in their own order, even those without a ticket such as
    // the Bar; the sections' own names follow as they are first met.
    QCOMPARE(ExpoRules::stationNames(tickets, kStations),
             QStringList({"Grill", "Cold Kitchen", "Bar", "Pastry", "Dessert"}));
}

QTEST_GUILESS_MAIN(TestExpoRules)
#include "tst_expo_rules.moc"
