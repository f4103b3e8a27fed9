// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/all_day_counts.h"
#include "ticket_json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The all-day counts from ticket lists as the back office sends them: what is left
// to make, which lines count, how choices group a dish, the terminal's categories,
// and data that is odd or broken.
class TestAllDayCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each `_data` slot with the slot of the same name and runs that one once per
    // row, so the names must stay in step.
    void counts_data();
    void counts();
    void variantOfALine_data();
    void variantOfALine();
    void aBumpedLineLeavesTheCount();
    void marksDishesWithAHighlightedLine_data();
    void marksDishesWithAHighlightedLine();
};

namespace {

// An item line of category 1; `more` adds or replaces fields.
QJsonObject line(const QString &name, const QString &quantity, const QJsonObject &more = {})
{
    // Category 1 is set before the merge so that `more` can replace it; the name and the quantity
    // come after it and stand whatever `more` holds.
    TicketJson::Item item = TicketJson::Item().categoryId(QStringLiteral("1")).merge(more).name(name);
    // Null leaves the field out, while an empty text is written as an empty quantity; the row on
    // quantities that are not whole numbers uses both.
    if (!quantity.isNull())
        item.quantity(quantity);
    return item;
}

// A ticket of one section holding `lines`.
QJsonObject ticket(const QJsonArray &lines, const QString &categoryIds = QStringLiteral("1"),
                   const QString &sectionCategoryIds = QStringLiteral("1"))
{
    // The ticket's categories and the section's are set apart from those of the lines, so a row
    // can make the three disagree.
    return TicketJson(QStringLiteral("KOT-1"))
        .categoryIds(categoryIds)
        .section(TicketJson::Section().categoryIds(sectionCategoryIds).items(lines));
}

TicketList ticketsOf(const QJsonArray &json)
{
    // The records are parsed by OrderList::fromJson, so the rows cover the reading of odd JSON as
    // well as the counting.
    TicketList tickets;
    for (const QJsonValue &value : json)
        tickets.append(std::make_shared<OrderList>(OrderList::fromJson(value.toObject())));
    return tickets;
}

QStringList linesOf(const QList<AllDayCounts::Dish> &dishes)
{
    // Keeps the order of the dishes, so a comparison checks the sorting as well as names, counts
    // and variants.
    QStringList lines;
    for (const AllDayCounts::Dish &dish : dishes)
        lines.append(AllDayCounts::lineOf(dish));
    return lines;
}

QJsonObject status(const QString &word)
{
    // Not a whole item, only the one field, to be passed to line() as `more`.
    return TicketJson::Item().status(word);
}

QJsonObject choices(const QString &details, const QString &size = QString())
{
    // Holds only the choice fields, for line() to merge in; a null size leaves the size field out.
    TicketJson::Item fields = TicketJson::Item().set(QStringLiteral("choice_details"), details);
    if (!size.isNull())
        fields.set(QStringLiteral("size_name"), size);
    return fields;
}

} // namespace

void TestAllDayCounts::counts_data()
{
    QTest::addColumn<QJsonArray>("tickets");
    QTest::addColumn<QString>("terminalCatIds");
    QTest::addColumn<QStringList>("expected");

    const QString all;
    QTest::newRow("no tickets") << QJsonArray() << all << QStringList();
    QTest::newRow("one line") << QJsonArray{ticket({line("Fries", "3")})} << all << QStringList{"Fries 3"};
    // 5 ordered less 2 cancelled leaves 3.
    QTest::newRow("cancelled part is taken off")
        << QJsonArray{ticket({line("Fries", "5", {{"cancel_quantity", "2"}})})} << all << QStringList{"Fries 3"};
    // Fries come to 2 - 2 = 0 and get no entry at all; Soup goes by its status even though its
    // cancelled quantity is 0.
    QTest::newRow("cancelled lines and whole cancels add nothing") << QJsonArray{ticket(
        {line("Fries", "2", {{"cancel_quantity", "2"}}),
         line("Soup", "2", {{"item_status", "Cancelled"}, {"cancel_quantity", "0"}}), line("Tea", "1")})}
                                                                   << all << QStringList{"Tea 1"};
    // Each quantity is a different power of two, so the sum tells which lines were counted: 8 + 16
    // + 32 = 56, without the 1, 2 and 4 of the final words.
    QTest::newRow("final words leave, ready and pending stay")
        << QJsonArray{ticket({line("Fries", "1", status("Served")), line("Fries", "2", status("Picked Up")),
                              line("Fries", "4", status("Delivered")), line("Fries", "8", status("Ready")),
                              line("Fries", "16", status("Pending")), line("Fries", "32")})}
        << all << QStringList{"Fries 56"};
    // Burger adds up across the tickets, 1 + 3 = 4; the three dishes with 2 follow in name order.
    QTest::newRow("several tickets add up, largest first, ties by name")
        << QJsonArray{ticket({line("soup", "2"), line("Burger", "1")}),
                      ticket({line("Burger", "3"), line("Apple Tart", "2"), line("Salad", "2")})}
        << all << QStringList{"Burger 4", "Apple Tart 2", "Salad 2", "soup 2"};
    // Large is 2 + 1 over two tickets and Regular 2. Variants are listed largest first, and their
    // counts add up to the dish's 5.
    QTest::newRow("choices group a dish") << QJsonArray{ticket({line("Smash Burger", "2", choices("Size:Large")),
                                                                line("Smash Burger", "2", choices("Size:Regular"))}),
                                                        ticket({line("Smash Burger", "1", choices("Size:Large"))})}
                                          << all << QStringList{"Smash Burger 5 \u2014 Large 3, Regular 2"};
    // Once some line of a dish has a choice, the lines without one are listed as "Standard".
    QTest::newRow("lines without a choice beside ones with")
        << QJsonArray{ticket({line("Espresso", "1", choices("Size:Double")), line("Espresso", "2")})} << all
        << QStringList{"Espresso 3 \u2014 Standard 2, Double 1"};
    // The first two lines differ only in their customisations and still fall into one variant, 2 +
    // 1 = 3.
    QTest::newRow("several choices make one variant, customisations none")
        << QJsonArray{ticket({line("Ribeye", "2",
                                   {{"choice_details", "Doneness:Rare,Sauce:Peppercorn"},
                                    {"customization_details", "No salt***Extra sauce"}}),
                              line("Ribeye", "1", choices("Doneness:Rare,Sauce:Peppercorn")),
                              line("Ribeye", "1", choices("Doneness:Medium,Sauce:Peppercorn"))})}
        << all << QStringList{"Ribeye 4 \u2014 Rare \u00B7 Peppercorn 3, Medium \u00B7 Peppercorn 1"};
    // No line has a choice here, so the dish shows its bare total, without a "Standard" part.
    QTest::newRow("customisations alone give no variants")
        << QJsonArray{ticket({line("Burger", "1", {{"customization_details", "No onion"}}), line("Burger", "1")})}
        << all << QStringList{"Burger 2"};

    // Grill sees categories 1 and 2.
    const QString grill = QStringLiteral("1,2");
    // The second ticket's category 7 is not among 1 and 2, so the ticket drops out whole.
    QTest::newRow("another kitchen's ticket is left out")
        << QJsonArray{ticket({line("Fries", "1")}), ticket({line("Mojito", "3", {{"category_id", "7"}})}, "7")} << grill
        << QStringList{"Fries 1"};
    // The ticket passes through its category 1; Mojito is then dropped by its own category 7.
    QTest::newRow("another kitchen's line on a shared ticket is left out")
        << QJsonArray{ticket({line("Fries", "1"), line("Mojito", "3", {{"category_id", "7"}})}, "1,7")} << grill
        << QStringList{"Fries 1"};
    // The section's category 9 is not one of the grill's, but the ticket and the line have 2: the
    // section's own list must not filter.
    QTest::newRow("a section of other categories still shows its lines, as on the card")
        << QJsonArray{ticket({line("Fries", "2", {{"category_id", "2"}})}, "2", "9")} << grill
        << QStringList{"Fries 2"};
    // Built by hand because ticket() sets the categories. The line is of category 1, which the
    // grill sees, yet the ticket already fails the filter.
    QTest::newRow("a ticket without categories is not on the board") << QJsonArray{QJsonObject{
        {"sectionData", QJsonArray{QJsonObject{{"itemList", QJsonArray{line("Fries", "2")}}}}}}}
                                                                     << grill << QStringList();
    // Same category 7 as the line the grill rows leave out, now counted because there is no
    // terminal list.
    QTest::newRow("without a terminal list everything counts")
        << QJsonArray{ticket({line("Mojito", "3", {{"category_id", "7"}})}, "7")} << all << QStringList{"Mojito 3"};

    // In order: field absent, letters, a fraction, empty text. None is rounded or read as 1, so
    // Fries doesn't appear.
    QTest::newRow("quantities that are not whole numbers add nothing") << QJsonArray{ticket(
        {line("Fries", QString()), line("Fries", "abc"), line("Fries", "1.5"), line("Fries", ""), line("Tea", "2")})}
                                                                       << all << QStringList{"Tea 2"};
    // The third line comes to 2 - 5 = -3. Were negatives added up, they would eat into other lines
    // of the dish.
    QTest::newRow("zero and negative remainders add nothing") << QJsonArray{ticket(
        {line("Fries", "0"), line("Fries", "-3"), line("Fries", "2", {{"cancel_quantity", "5"}}), line("Tea", "1")})}
                                                              << all << QStringList{"Tea 1"};
    // Both lines keep their 2. Subtracting -4 would instead raise the second one to 6.
    QTest::newRow("an unreadable or negative cancel cancels nothing") << QJsonArray{ticket(
        {line("Fries", "2", {{"cancel_quantity", "x"}}), line("Fries", "2", {{"cancel_quantity", "-4"}})})}
                                                                      << all << QStringList{"Fries 4"};
    // The blank name (1) and the absent name (2) share one entry, "-- 3"; the two spellings of
    // Fries become one dish with 2.
    QTest::newRow("names are trimmed; no name reads --") << QJsonArray{ticket(
        {line("Fries ", "1"), line(" Fries", "1"), line("  ", "1"), QJsonObject{{"quantity", "2"}}})}
                                                         << all << QStringList{"-- 3", "Fries 2"};
    // The first ticket lacks its sections, the second has a section without an item list; both are
    // passed over and Tea is still counted.
    QTest::newRow("tickets without sections or item lists")
        << QJsonArray{QJsonObject{{"category_ids", "1"}},
                      QJsonObject{{"category_ids", "1"}, {"sectionData", QJsonArray{QJsonObject{}}}},
                      ticket({line("Tea", "1")})}
        << all << QStringList{"Tea 1"};
    // The first quantity is the largest 64-bit signed number, so adding 5 would overflow; the
    // count has to stay at the limit.
    QTest::newRow("huge quantities stop at the largest count")
        << QJsonArray{ticket({line("Fries", "9223372036854775807"), line("Fries", "5")})} << all
        << QStringList{"Fries 9223372036854775807"};
}

void TestAllDayCounts::counts()
{
    QFETCH(QJsonArray, tickets);
    QFETCH(QString, terminalCatIds);
    QFETCH(QStringList, expected);
    // No highlight words are given here, so the expected lines carry no mark.
    QCOMPARE(linesOf(AllDayCounts::of(ticketsOf(tickets), CategoryFilter(terminalCatIds))), expected);
}

void TestAllDayCounts::variantOfALine_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << QString() << QString() << QString();
    // Only the values are shown, in the order they were sent; the titles "Milk" and "Size" are
    // dropped.
    QTest::newRow("choices in their order") << QString() << "Milk:Oat,Size:Large"
                                            << "Oat \u00B7 Large";
    // The size repeats a value already among the choices, so it is not added again.
    QTest::newRow("size given twice counts once") << "Large"
                                                  << "Size:Large,Add:Prawns"
                                                  << "Large \u00B7 Prawns";
    // Here no choice repeats the size, so it is added in front of them.
    QTest::newRow("size only as a size comes first") << "Large"
                                                     << "Add:Prawns"
                                                     << "Large \u00B7 Prawns";
    // A piece counts only with exactly one colon and a value after it: "plain" has none, "a:b:c"
    // has two, and the last two pieces have blank values.
    QTest::newRow("pieces the card ignores are ignored") << QString() << "Spice:Hot,plain,a:b:c,Side: ,: "
                                                         << "Hot";
    // Blanks go from the size and around the choice's value; otherwise equal choices would split
    // into separate variants.
    QTest::newRow("values are trimmed") << " Small "
                                        << " Milk : Soy "
                                        << "Small \u00B7 Soy";
}

void TestAllDayCounts::variantOfALine()
{
    QFETCH(QString, size);
    QFETCH(QString, details);
    QFETCH(QString, expected);
    // A null column stands for an absent field and becomes nullopt; an empty but non-null text
    // would be passed on as present.
    const auto optional = [](const QString &text) { return text.isNull() ? std::nullopt : std::optional(text); };
    QCOMPARE(AllDayCounts::variantOf(optional(size), optional(details)), expected);
}

void TestAllDayCounts::aBumpedLineLeavesTheCount()
{
    // The board edits its records in place; counting the same list again follows.
    const TicketList tickets = ticketsOf({ticket({line("Fries", "2"), line("Tea", "1")})});
    // The extra parentheses keep the QCOMPARE macro from splitting the braced list at its comma.
    QCOMPARE(linesOf(AllDayCounts::of(tickets, {})), (QStringList{"Fries 2", "Tea 1"}));
    (*tickets.first()->sectionData)[0].itemList->first().status = ItemStatus::Served;
    // The list itself is const, but its records are shared and were changed through the pointer. A
    // result kept from the first count would still show Fries.
    QCOMPARE(linesOf(AllDayCounts::of(tickets, {})), QStringList{"Tea 1"});
}

void TestAllDayCounts::marksDishesWithAHighlightedLine_data()
{
    QTest::addColumn<QJsonArray>("tickets");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    // Expected in front of the dish's name; a row without it checks that the dish is not marked.
    const QString mark = QStringLiteral("\u26A0 ");
    // All in lower case, while the rows write "Peanut allergy" and "Sesame": matching has to
    // ignore case.
    const QStringList kitchen{"allergy", "nut", "peanut", "egg", "sesame"};
    // The return type is spelled out so that the builder is converted to a plain JSON object, as
    // line() takes it.
    const auto notes = [](const QString &text, const QJsonObject &more = {}) -> QJsonObject {
        return TicketJson::Item().set(QStringLiteral("customization_details"), text).merge(more);
    };

    // The marked dish stays behind Fries, 3 before 2: a mark doesn't change the order.
    QTest::newRow("a customisation marks its dish")
        << QJsonArray{ticket({line("Pad Thai", "2", notes("Peanut allergy")), line("Fries", "3")})} << kitchen
        << QStringList{"Fries 3", mark + "Pad Thai 2"};
    // "Sesame" matches as the value of a choice, and the variant text is shown unchanged beside
    // the mark.
    QTest::newRow("so does a choice") << QJsonArray{ticket({line("Salad", "1", choices("Dressing:Sesame,Size:Large"))})}
                                      << kitchen << QStringList{mark + "Salad 1 \u2014 Sesame \u00B7 Large 1"};
    // Only the first line has a note that matches, but the mark goes to the whole dish: 2 + 1 + 4
    // = 7.
    QTest::newRow("one marked line marks the dish's whole count")
        << QJsonArray{ticket({line("Pad Thai", "2", notes("no egg")), line("Pad Thai", "1")}),
                      ticket({line("Pad Thai", "4")})}
        << kitchen << QStringList{mark + "Pad Thai 7"};
    // "peanuts" and "eggplant" contain listed words without being them. The three asterisks
    // separate two customisations.
    QTest::newRow("whole words only") << QJsonArray{ticket({line("Pad Thai", "2", notes("extra peanuts***eggplant"))})}
                                      << kitchen << QStringList{"Pad Thai 2"};
    // "Egg" is a listed word, but only choices and customisations are searched.
    QTest::newRow("the dish's own name is not a note")
        << QJsonArray{ticket({line("Egg Fried Rice", "2")})} << kitchen << QStringList{"Egg Fried Rice 2"};
    // "nut" has no colon and "a:b:nut" has two, so neither is a choice: no mark and no variant.
    QTest::newRow("a choice the card leaves out marks nothing")
        << QJsonArray{ticket({line("Toast", "1", choices("nut,a:b:nut"))})} << kitchen << QStringList{"Toast 1"};
    // Three lines match but drop out, by a final status, by cancellation and by 3 - 3 = 0. Only
    // the last line counts, and it has no note.
    QTest::newRow("a line no longer counted marks nothing") << QJsonArray{ticket(
        {line("Pad Thai", "1", notes("nut allergy", status("Served"))),
         line("Pad Thai", "2", notes("nut allergy", status("Cancelled"))),
         line("Pad Thai", "3", notes("nut allergy", {{"cancel_quantity", "3"}})), line("Pad Thai", "4")})}
                                                            << kitchen << QStringList{"Pad Thai 4"};
    // The noted line has category 9, outside the filter of category 1 this test uses, so neither
    // its quantity nor its note reaches the dish.
    QTest::newRow("an item of another category marks nothing") << QJsonArray{ticket(
        {line("Pad Thai", "1", notes("nut allergy", {{"category_id", "9"}})), line("Pad Thai", "2")})}
                                                               << kitchen << QStringList{"Pad Thai 2"};
    // Same note as in the first row; without any words to look for, the dish stays unmarked.
    QTest::newRow("an empty list marks nothing") << QJsonArray{ticket({line("Pad Thai", "2", notes("Peanut allergy"))})}
                                                 << QStringList() << QStringList{"Pad Thai 2"};
}

void TestAllDayCounts::marksDishesWithAHighlightedLine()
{
    QFETCH(QJsonArray, tickets);
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    // The filter is fixed to category 1, which line() and ticket() use by default, so a row
    // changes it only to test a foreign item.
    QCOMPARE(linesOf(AllDayCounts::of(ticketsOf(tickets), CategoryFilter(QStringLiteral("1")), HighlightWords(words))),
             expected);
}

// Runs the tests without creating an application object. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestAllDayCounts)
#include "tst_all_day_counts.moc"
