// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_model.h"
#include "board/box_math.h"
#include "board/card_fingerprint.h"
#include "board/card_layout.h"
#include "board/card_metrics.h"
#include "board/cue_marks.h"
#include "board/masonry_index.h"
#include "board/text_lines.h"
#include "board/ticket_clock.h"
#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/typeface.h"
#include "model/order_list.h"
#include "screen/boards/status_selector.h"
#include "status/wire_words.h"
#include "ticket/ticket_rules.h"
#include "utils/date_utility.h"

#include <QFontMetrics>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

// Runs Qt Test cases that compute card layouts from ticket data and compare the resulting
// rectangles, texts and colours with expected values. Most cases build a ticket from JSON or in
// code, pick a look, hand both to CardLayout::compute with fonts scaled by metrics(), and then
// inspect the list of runs that comes back. A second group drives MasonryIndex and BoardModel,
// where tickets, look and width go in first and placeAll comes before card positions are read. The
// remaining cases check the small helpers those layouts rest on: text wrapping, box sharing, strip
// tones, the ticket clock and fingerprints. Fonts are loaded once in initTestCase, because the
// pixel values expected later depend on them.
Q_DECLARE_METATYPE(std::shared_ptr<OrderList>)

// A card laid out without widgets must fall where the card of widgets fell, and the
// board must place, find and keep cards by arithmetic alone.
class TestCardLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the first test function, and skips the tests if it fails.
    void initTestCase();
    // A slot ending in _data fills a table for the slot of the same name, which then runs once per
    // row. The pairs must keep matching names, or QFETCH finds no data.
    void textLines_data();
    void textLines();
    void boxSharing_data();
    void boxSharing();
    void cardRuns_data();
    void cardRuns();
    void cardMatchesTheCardOfWidgets_data();
    void cardMatchesTheCardOfWidgets();
    void controlsHaveRoomForAFingertip_data();
    void controlsHaveRoomForAFingertip();
    void stripTones_data();
    void stripTones();
    void stripMarksFitEveryTextSize_data();
    void stripMarksFitEveryTextSize();
    void controlsKeepTheirRunsWhenAnItemTurnsReady();
    void ticketClockOnlyReadsTheTicket_data();
    void ticketClockOnlyReadsTheTicket();
    void masonryPlacesIntoShortestColumn_data();
    void masonryPlacesIntoShortestColumn();
    void masonryFindsCardsInArea();
    void masonryHeightFollowsWidth();
    void masonryFollowsAChangedItem_data();
    void masonryFollowsAChangedItem();
    void masonryReordersWithoutNewLayouts();
    void fingerprintFollowsTheStatuses_data();
    void fingerprintFollowsTheStatuses();
    void highlightedLines_data();
    void highlightedLines();
    void aChangedWordListLaysTheCardsOutAgain();
    void expoCards_data();
    void expoCards();
    void expoStationsArePartOfTheKeptLayout();

private:
    // Builds the fonts and selector sizes a card is measured with. The default of 100 is the size
    // the fixed pixel values in these tests were taken at; other percentages scale fonts and
    // selectors together.
    CardMetrics metrics(int textPercent = 100) const;
};

namespace {

// A dine-in ticket as the back office sends it, with a cancelled part, detail lines,
// a long item name, a cancelled item and an item whose status is outside the choices.
const char *kFullTicket = R"({"order_id":"1045","kot_id":"KOT-12","order_type":"Dine In","table_no":"7",
 "pos_user_name":"Asha Verma","kot_status":"Pending","category_ids":"3","kot_start_time":"03/02/2026 12:00:00",
 "sectionData":[{"section_id":"1","section_name":"Tandoor and Grill Specials of the House Tonight",
   "section_category_ids":"3","itemList":[
   {"item_id":"1","itemName":"Paneer Tikka","quantity":"5","cancel_quantity":"2","item_status":"Pending",
    "category_id":"3","weight":"250","unit":"g","choice_details":"Spice:Hot,Size:Large",
    "customization_details":"no onion***extra lime"},
   {"item_id":"2","itemName":"Chicken tikka masala with extra rice and a very long name that wraps over lines and lines and lines",
    "quantity":"1","item_status":"Ready","category_id":"3"},
   {"item_id":"3","itemName":"Dal","quantity":"12","item_status":"Cancelled","category_id":"3"},
   {"item_id":"4","itemName":"Naan","quantity":"2","item_status":"On Hold","category_id":"3"}]},
  {"section_id":"2","section_name":" Bar ","section_category_ids":"3","itemList":[
   {"item_id":"5","itemName":"Lassi","quantity":"2","item_status":"Pending","category_id":"3",
    "customization_details":"less sugar"}]}]})";

// A take-away ticket whose user name is longer than a third of a narrow title.
const char *kLongNameTicket = R"({"order_id":"1046","kot_id":"KOT-13","order_type":"Home Delivery",
 "pos_user_name":"Alexandra Montgomery-Smith","kot_status":"Pending","category_ids":"3",
 "kot_start_time":"03/02/2026 12:00:00","sectionData":[{"section_id":"1",
 "section_name":"Tandoor and Grill Specials of the House Tonight with a name far too long for one tab",
 "section_category_ids":"3","itemList":[
   {"item_id":"1","itemName":"Paneer","quantity":"5","cancel_quantity":"2","item_status":"Ready","category_id":"3",
    "choice_details":"Spice:Hot"},
   {"item_id":"2","itemName":"Tea","quantity":"1","item_status":"Pending","category_id":"3",
    "customization_details":"a***b, c"}]}]})";

// Text that isn't valid JSON gives an empty object here and no error, so a typing slip in a ticket
// constant shows up later as missing runs rather than as a parse failure.
std::shared_ptr<OrderList> ticketFrom(const char *json)
{
    return std::make_shared<OrderList>(OrderList::fromJson(QJsonDocument::fromJson(json).object()));
}

// A plain ticket of `items` items, each named "Item <n>" and `words` words long.
std::shared_ptr<OrderList> simpleTicket(int number, int items = 1, int words = 1)
{
    // The order id is 100 plus the number, so ticket 3 is order 103 and KOT-3. Two calls with the
    // same arguments give separate but equal tickets, which the fingerprint and changed-item tests
    // rely on.
    auto ticket = std::make_shared<OrderList>();
    ticket->orderId = QString::number(100 + number);
    ticket->kotId = QStringLiteral("KOT-%1").arg(number);
    ticket->categoryIds = QStringLiteral("3");
    SectionData section;
    section.sectionName = QStringLiteral("Grill");
    section.sectionCategoryIds = QStringLiteral("3");
    // The list is optional and starts out absent, so it has to be created before the loop appends
    // through it.
    section.itemList.emplace();
    for (int index = 0; index < items; ++index) {
        ItemList item;
        // Item numbers start at 0. With words at 1 nothing is repeated and the name is just "Item
        // 0"; with 12, eleven copies of " spicy" follow, long enough to wrap in a board column.
        item.itemName = QStringLiteral("Item %1").arg(index) + QStringLiteral(" spicy").repeated(words - 1);
        item.quantity = QStringLiteral("1");
        item.status = ItemStatus::Pending;
        section.itemList->append(item);
    }
    // The section is copied into the ticket here, so it must be complete by now: later changes to
    // the local variable wouldn't reach the ticket.
    ticket->sectionData = QList<SectionData>{section};
    return ticket;
}

// Gives a run's part a short word for expected lists and failure messages.
QString partName(CardPart part)
{
    // Looked up by the enum's number, so the words must stay in the order in which CardPart
    // declares its values. A part added in the middle of the enum needs its word at the same place
    // here, or every later name shifts.
    static const QStringList names{
        "strip", "frame",   "title", "order",   "type",     "kot",     "user", "bar",       "qty",       "items",
        "time",  "line",    "tab",   "section", "quantity", "mark",    "name", "remaining", "cancelled", "select",
        "box",   "divider", "dot",   "detail",  "button",   "warning", "bar",  "ring",      "banner"};
    // A number past the end gives an empty string instead of failing.
    return names.value(int(part));
}

// The card's runs as "part" or "part:text", in painting order, frames and strips left out.
QStringList describe(const CardGeometry &card)
{
    // Turns a card into plain strings, so that a whole layout can be compared in one step and a
    // failure names the first entry that differs.
    QStringList described;
    for (const CardRun &run : card.runs) {
        // These parts are background, strips and rules without wording of their own to check;
        // leaving them out keeps the expected lists to what a reader of the card sees.
        if (run.part == CardPart::Frame || run.part == CardPart::TimerStrip || run.part == CardPart::TitleStrip
            || run.part == CardPart::TitleDivider || run.part == CardPart::HeadingLine)
            continue;
        // Wrapped text is kept as separate lines, and joining them with a bar makes the place of
        // each break part of the comparison. A run without lines falls back to its single text.
        const QString text = run.lines.isEmpty() ? run.text : run.lines.join(QLatin1Char('|'));
        described << (text.isEmpty() ? partName(run.part) : partName(run.part) + QLatin1Char(':') + text);
    }
    return described;
}

// Maps the number used in the data tables to a look: 0 is the live board, 1 the pending one, and
// other numbers go on to the finished boards, such as 3 for served and 4 for cancelled items.
CardLook lookFor(int statusId)
{
    switch (statusId) {
    case 0: return CardLook::live();
    case 1: return CardLook::pending();
    default: return CardLook::finished(statusId);
    }
}

} // namespace

void TestCardLayout::initTestCase()
{
    // An empty answer means the fonts loaded; any other text is printed by the failed comparison.
    // Without the expected typeface, text widths and line breaks would differ and the pixel values
    // below would no longer hold.
    QCOMPARE(Typeface::load(), QString());
}

CardMetrics TestCardLayout::metrics(int textPercent) const
{
    // As a board makes them at a text size: fonts and selectors grow with it.
    const auto font = [textPercent](int weight) {
        // The style is scaled before the font is made from it. Multiplying comes before dividing,
        // since 150 / 100 alone would be 1 in whole numbers and the larger size would be lost.
        TextStyle style = normalTextStyle({.fontWeight = weight});
        style.fontSize = style.fontSize * textPercent / 100;
        return style.font();
    };
    // The selector size is passed as a function because it depends on the choices and the word
    // shown, which are known only while a card is laid out. The percentage goes in twice, once as
    // a 64-bit number, so metrics made for different text sizes carry different values.
    return CardMetrics(
        font(400), font(700),
        [textPercent](const QStringList &choices, const QString &shown) {
            return StatusSelector::sizeFor(choices, shown) * textPercent / 100;
        },
        quint64(textPercent), textPercent);
}

void TestCardLayout::textLines_data()
{
    // Widths are given in characters and turned into pixels by the test, so the rows don't depend
    // on the exact pixel size of the font.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("widthInChars"); // width in average characters
    QTest::addColumn<int>("expectedLines");
    QTest::addColumn<bool>("elided");

    QTest::newRow("short") << "Grill" << 2 << 30 << 1 << false;
    // Three lines are expected although four are allowed: the limit caps the number of lines and
    // doesn't pad up to it.
    QTest::newRow("wraps within the limit") << "Chicken tikka masala with extra rice" << 4 << 12 << 3 << false;
    QTest::newRow("cut at two lines") << "Spicy paneer wrap with mint chutney and pickled onions on the side" << 2 << 14
                                      << 2 << true;
    // Eighty letters without a space leave no ordinary place to break, so wrapping has to split
    // inside the word and still respect both the width and the two-line limit.
    QTest::newRow("one long word") << QString(80, QLatin1Char('x')) << 2 << 10 << 2 << true;
    // Each word would fit the width easily, but the line breaks in the text start new lines. Three
    // lines against a limit of two leave the second one ending in an ellipsis.
    QTest::newRow("line breaks count") << "one\ntwo\nthree" << 2 << 30 << 2 << true;
    QTest::newRow("empty") << "" << 2 << 10 << 0 << false;
}

void TestCardLayout::textLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(int, widthInChars);
    QFETCH(int, expectedLines);
    QFETCH(bool, elided);

    const QFont font = normalTextStyle().font();
    const QFontMetrics metrics(font);
    const int width = widthInChars * metrics.averageCharWidth();
    const QStringList lines = TextLines::wrap(text, font, width, maxLines);
    QCOMPARE(lines.size(), expectedLines);
    // Checks the finished lines, ellipsis included, so the room for the ellipsis has to be taken
    // from the text before it.
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    // The emptiness check comes first because last() may not be called on an empty list. U+2026 is
    // the single ellipsis character, so three typed dots wouldn't count as elided.
    QCOMPARE(!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)), elided);
}

void TestCardLayout::boxSharing_data()
{
    // Space is the whole length to fill, gaps included. The sizes expected in a row plus its gaps
    // add up to that space.
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<BoxMath::Box>>("boxes");
    QTest::addColumn<QList<int>>("sizes");

    using BoxMath::Box;
    // Four gaps of 4 and two fixed boxes of 2 leave 420 - 16 - 4 = 400 for three equal boxes. The
    // running ends are 133.3, 266.7 and 400, rounded to 133, 267 and 400, which gives 133, 134 and
    // 133 without losing a pixel.
    QTest::newRow("by stretch, fractions carried to the next")
        << 420 << 4
        << QList<Box>{Box::stretched(10, 1), Box::fixed(2), Box::stretched(10, 1), Box::fixed(2), Box::stretched(10, 1)}
        << QList<int>{133, 2, 134, 2, 133};
    // Here 270 - 16 - 4 = 250 remains, and a third of it, about 83, is less than the last box's
    // minimum of 105. That box takes 105, and the other two split 145 into 73 and 72.
    QTest::newRow("a box below its minimum keeps it, the others share the rest")
        << 270 << 4
        << QList<Box>{Box::stretched(60, 1), Box::fixed(2), Box::stretched(55, 1), Box::fixed(2),
                      Box::stretched(105, 1)}
        << QList<int>{73, 2, 72, 2, 105};
    // Two gaps of 6 and the preferred 61 leave 416 - 12 - 61 = 343. Stretch factors 1 and 6 make
    // seven shares of 49, so the boxes get 49 and 294.
    QTest::newRow("a box without stretch keeps its preferred size")
        << 416 << 6 << QList<Box>{Box::stretched(28, 1), Box::stretched(40, 6), Box::preferred(61)}
        << QList<int>{49, 294, 61};
    // The braces give minimum and preferred size. The boxes want 200 and have 150, so each gives
    // up 25 and ends at 75, still above its minimum of 50.
    QTest::newRow("short of preferred: each gives up alike")
        << 150 << 0 << QList<Box>{{50, 100}, {50, 100}} << QList<int>{75, 75};
    // Even the minimums need 120 where only 100 is there, so the boxes go below them: 60 becomes
    // 50 for both. The result must still fit the space rather than run over it.
    QTest::newRow("short of minimum: the largest give first")
        << 100 << 0 << QList<Box>{{60, 100}, {60, 100}} << QList<int>{50, 50};
}

void TestCardLayout::boxSharing()
{
    QFETCH(int, space);
    QFETCH(int, spacing);
    QFETCH(QList<BoxMath::Box>, boxes);
    QFETCH(QList<int>, sizes);
    // Sizes and positions are written into the boxes themselves. The start of 10 is deliberately
    // not zero, so that positions which ignore it are caught.
    BoxMath::share(boxes, 10, space, spacing);
    QList<int> shared;
    int at = 10;
    // Each box must begin where the one before ended plus one gap. In the first row that gives
    // positions 10, 147, 153, 291 and 297.
    for (const BoxMath::Box &box : boxes) {
        QCOMPARE(box.pos, at);
        at += box.size + spacing;
        shared << box.size;
    }
    QCOMPARE(shared, sizes);
}

void TestCardLayout::cardRuns_data()
{
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QStringList>("runs");

    // Built with the same formatter as the card's heading, so the test checks which moment is
    // shown and not how the locale writes it.
    const QString noon =
        QStringLiteral("time:")
        + DateUtility::getFormattedDate(QDateTime(QDate(2026, 3, 2), QTime(12, 0)), QStringLiteral("jm"));

    // Follows the first item through the layout: 5 ordered and 2 cancelled leave 3, the weight
    // joins the name as "250 g", and its details split at commas and at the three stars. The
    // cancelled Dal gets a plain box, while the unfamiliar "On Hold" is still shown in a selector.
    // The ring comes last, after the button, so it doesn't shift the indexes of the controls
    // before it.
    QTest::newRow("live") << 0 << QString()
                          << QStringList{"order:#1045",
                                         "type:Table: 7",
                                         "kot:KOT - KOT-12",
                                         "user:Asha Verma",
                                         "qty:Qty",
                                         "items:Items",
                                         noon,
                                         "tab:Tandoor and Grill Specials of the House Tonight",
                                         "section:Tandoor and Grill Specials of the House Tonight",
                                         "mark",
                                         "quantity:5",
                                         "name:Paneer Tikka 250 g",
                                         "remaining: 3",
                                         "cancelled:2 Cancelled",
                                         "select:Pending",
                                         "divider",
                                         "dot:\u2022",
                                         "detail:Spice: Hot",
                                         "dot:\u2022",
                                         "detail:Size: Large",
                                         "dot:\u2022",
                                         "detail:no onion",
                                         "dot:\u2022",
                                         "detail:extra lime",
                                         "divider",
                                         "quantity:1",
                                         "name:Chicken tikka masala with extra rice|and a very long name that "
                                         "wraps|over lines and lines and lines",
                                         "select:Ready",
                                         "divider",
                                         "quantity:12",
                                         "name:Dal",
                                         "box:Cancelled",
                                         "divider",
                                         "quantity:2",
                                         "name:Naan",
                                         "select:On Hold",
                                         "tab: Bar ",
                                         "section:Bar",
                                         "quantity:2",
                                         "name:Lassi",
                                         "select:Pending",
                                         "dot:\u2022",
                                         "detail:less sugar",
                                         "divider",
                                         "button:Complete",
                                         "ring"};
    // Every box of the served board says its item is done by a ring too.
    QTest::newRow("served: trimmed tabs, no cancelled part, final words")
        << 3 << QString()
        << QStringList{"order:#1045",
                       "type:Table: 7",
                       "kot:KOT - KOT-12",
                       "user:Asha Verma",
                       "qty:Qty",
                       "items:Items",
                       noon,
                       "tab:Tandoor and Grill Specials of the House Tonight",
                       "section:Tandoor and Grill Specials of the House Tonight",
                       "quantity:5",
                       "name:Paneer Tikka 250 g",
                       "box:Served",
                       "divider",
                       "dot:\u2022",
                       "detail:Spice: Hot",
                       "dot:\u2022",
                       "detail:Size: Large",
                       "dot:\u2022",
                       "detail:no onion",
                       "divider",
                       "dot:\u2022",
                       "detail:extra lime",
                       "divider",
                       "quantity:1",
                       "name:Chicken tikka masala with extra rice|and a very long name that wraps over|lines and lines "
                       "and lines",
                       "box:Served",
                       "divider",
                       "quantity:12",
                       "name:Dal",
                       "box:Served",
                       "divider",
                       "quantity:2",
                       "name:Naan",
                       "box:Served",
                       "tab: Bar ",
                       "section:Bar",
                       "quantity:2",
                       "name:Lassi",
                       "box:Served",
                       "dot:\u2022",
                       "detail:less sugar",
                       "divider",
                       "button:Finish",
                       "ring",
                       "ring",
                       "ring",
                       "ring",
                       "ring"};
    // The ticket's items are all in category 3, so a filter for 4 hides the item rows. The card is
    // still made, with its title, headings, dividers and button.
    QTest::newRow("other categories: no tabs, no rows, details kept out")
        << 0 << QStringLiteral("4")
        << QStringList{
               "order:#1045", "type:Table: 7", "kot:KOT - KOT-12", "user:Asha Verma", "qty:Qty",        "items:Items",
               noon,          "divider",       "divider",          "divider",         "button:Complete"};
}

void TestCardLayout::cardRuns()
{
    QFETCH(int, statusId);
    QFETCH(QString, categories);
    QFETCH(QStringList, runs);
    const auto ticket = ticketFrom(kFullTicket);
    const CardLook look = lookFor(statusId);
    // The live board takes a ticket in with its stage settled.
    if (statusId == 0)
        *ticket = TicketRules::settleStage(*ticket);
    // An empty category text shows the items of every category, as the first two rows expect.
    const CardGeometry card = CardLayout::compute(*ticket, look, CategoryFilter(categories), metrics(), 450);
    QCOMPARE(describe(card), runs);

    // Every run lies on the card, and the parts of a row never cover one another
    // (the cancel mark is meant to cross its number, a ring to sit inside its selector).
    const QRect area(0, 0, 450, card.height);
    // Holds pointers into card.runs, so the card must stay alive and unchanged until the pair
    // check below is done.
    QList<const CardRun *> leaves;
    for (const CardRun &run : card.runs) {
        // Runs with an empty rectangle pass, since they paint nothing and their position has no
        // meaning.
        QVERIFY2(area.contains(run.rect) || run.rect.isEmpty(), qPrintable(partName(run.part)));
        if (run.part == CardPart::CueRing) {
            const CardRun *selector = nullptr;
            // A ring carries no link to its control, so the two are matched by section and item
            // number. Both kinds are searched because a live card has selectors and a served card
            // has boxes.
            for (const CardRun *candidate : card.all(CardPart::StatusSelector) + card.all(CardPart::StatusBox)) {
                if (candidate->section == run.section && candidate->item == run.item)
                    selector = candidate;
            }
            QVERIFY(selector);
            // Containment alone would also accept a ring exactly as large as its control, so the
            // second condition demands that it is really smaller.
            QVERIFY(selector->rect.contains(run.rect) && selector->rect != run.rect);
        } else if (run.part != CardPart::Frame && run.part != CardPart::TitleStrip && run.part != CardPart::SectionTab
                   && run.part != CardPart::CancelMark) {
            // Frames, the title strip and section tabs stay out because other runs are painted on
            // top of them. What remains here must be free of overlaps.
            leaves << &run;
        }
    }
    // The inner loop starts one further on, so each pair is checked once and no run is compared
    // with itself. Rectangles that merely touch don't intersect, since QRect counts whole pixels.
    for (int one = 0; one < leaves.size(); ++one) {
        for (int other = one + 1; other < leaves.size(); ++other) {
            QVERIFY2(!leaves.at(one)->rect.intersects(leaves.at(other)->rect),
                     qPrintable(partName(leaves.at(one)->part) + QLatin1Char('/') + partName(leaves.at(other)->part)));
        }
    }
}

void TestCardLayout::cardMatchesTheCardOfWidgets_data()
{
    // The ticket travels as JSON text and is parsed afresh for each row, so settling the stage in
    // one row can't affect another.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("statusId");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRect>>("titleCells"); // order, kot, user
    QTest::addColumn<QRect>("firstSelector");

    // Heights and places measured on the cards of widgets the boards used to build;
    // on the live board each row with a selector is now at least 39 high (its tap
    // area's share of the room), which makes those cards taller.
    QTest::newRow("full ticket, live, 450")
        << QByteArray(kFullTicket) << 0 << 450 << 671
        << QList<QRect>{{15, 41, 133, 21}, {158, 41, 134, 42}, {302, 41, 133, 42}} << QRect(335, 166, 98, 27);
    // With 300 the title has 270 to share, and the long user name can't shrink below 105. The
    // other cells get 73 and 72 and start at 15 and 98, and the name starts at 180 and ends at
    // 285, again 15 from the edge.
    QTest::newRow("long user name, live, 300")
        << QByteArray(kLongNameTicket) << 0 << 300 << 500
        << QList<QRect>{{15, 41, 73, 23}, {98, 41, 72, 67}, {180, 41, 105, 67}} << QRect(175, 214, 108, 27);
    // An empty rectangle stands for a board without selectors. The title is the same as on the
    // live board, so a change here alone points to the item rows or what lies around them.
    QTest::newRow("long user name, pending, 300")
        << QByteArray(kLongNameTicket) << 1 << 300 << 514
        << QList<QRect>{{15, 41, 73, 23}, {98, 41, 72, 67}, {180, 41, 105, 67}} << QRect();
    // The title begins at 8 instead of 41 on this board, while the widths of its cells are
    // unchanged.
    QTest::newRow("long user name, cancelled items, 300")
        << QByteArray(kLongNameTicket) << 4 << 300 << 458
        << QList<QRect>{{15, 8, 73, 23}, {98, 8, 72, 67}, {180, 8, 105, 67}} << QRect();
}

void TestCardLayout::cardMatchesTheCardOfWidgets()
{
    QFETCH(QByteArray, json);
    QFETCH(int, statusId);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QRect>, titleCells);
    QFETCH(QRect, firstSelector);
    const auto ticket = ticketFrom(json.constData());
    const CardLook look = lookFor(statusId);
    // The live board takes a ticket in with its stage settled.
    if (statusId == 0)
        *ticket = TicketRules::settleStage(*ticket);
    const CardGeometry card = CardLayout::compute(*ticket, look, CategoryFilter(), metrics(), width);
    QCOMPARE(card.height, height);
    // These lookups aren't tested for null, so a ticket used in a row must have an order number, a
    // KOT number and a user name.
    QCOMPARE((QList<QRect>{card.first(CardPart::OrderNumber)->rect, card.first(CardPart::KotNumber)->rect,
                           card.first(CardPart::PosUserName)->rect}),
             titleCells);
    const CardRun *selector = card.first(CardPart::StatusSelector);
    // first() gives null when the card has no such part; that is turned into the empty rectangle
    // the tables use for it.
    QCOMPARE(selector ? selector->rect : QRect(), firstSelector);
}

void TestCardLayout::controlsHaveRoomForAFingertip_data()
{
    // A shared pointer can be a table column because the type is registered with Qt's meta-type
    // system at the top of the file.
    QTest::addColumn<std::shared_ptr<OrderList>>("ticket");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("textPercent");
    // One-line items lie closest together; the full ticket mixes wrapped names, detail
    // lines, a cancelled box and two sections. Columns widen with the text, as a
    // board's do.
    for (int percent : {100, 150, 200}) {
        // The name is a printf format, so a percent sign is written twice. Width follows the text:
        // 300 becomes 450 at 150 % and 600 at 200 %.
        QTest::addRow("six one-line items at %d %%", percent) << simpleTicket(1, 6) << 300 * percent / 100 << percent;
        QTest::addRow("full ticket at %d %%", percent) << ticketFrom(kFullTicket) << 450 * percent / 100 << percent;
        QTest::addRow("long names, narrow, at %d %%", percent)
            << ticketFrom(kLongNameTicket) << 240 * percent / 100 << percent;
    }
}

void TestCardLayout::controlsHaveRoomForAFingertip()
{
    QFETCH(std::shared_ptr<OrderList>, ticket);
    QFETCH(int, width);
    QFETCH(int, textPercent);
    // The settled ticket is a separate value handed straight to the layout, so the ticket in the
    // data row stays as it was.
    const CardGeometry card = CardLayout::compute(TicketRules::settleStage(*ticket), CardLook::live(), CategoryFilter(),
                                                  metrics(textPercent), width);
    // These point into card.runs, and the hit test below is compared with them by address. Laying
    // the card out again in between would make equal-looking controls count as different ones.
    QList<const CardRun *> controls;
    for (const CardRun &run : card.runs) {
        if (run.isControl())
            controls << &run;
    }
    // Keeps the loop below from passing on a card without controls. The smallest ticket here, with
    // its two items, still gives two selectors.
    QVERIFY(card.all(CardPart::StatusSelector).size() >= 2);
    const QRect area(0, 0, width, card.height);
    for (const CardRun *control : controls) {
        // The area that answers a tap is larger than what is painted: a selector 27 high still has
        // to offer at least 48 in both directions.
        const QRect tap = control->tapArea();
        const QString what = partName(control->part) + QLatin1Char(' ') + QString::number(control->item);
        QVERIFY2(tap.width() >= 48 && tap.height() >= 48, qPrintable(what));
        QVERIFY2(tap.contains(control->rect), qPrintable(what));
        // A tap area reaching past the card would be cut off by its edge or land on a neighbouring
        // card, so enlarging has to stay inside.
        QVERIFY2(area.contains(tap), qPrintable(what));
        // A tap anywhere in it reaches this control and no other.
        for (const QPoint &point : {tap.topLeft(), tap.topRight(), tap.bottomLeft(), tap.bottomRight()})
            QVERIFY2(card.runAt(point, {CardPart::StatusSelector, CardPart::TicketButton}) == control,
                     qPrintable(what));
    }
}

void TestCardLayout::stripTones_data()
{
    // Times are in seconds. Three colours stand for the three tones: the brand fill for on time,
    // the warning strip fill for a warning and the pending fill for late.
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("warnAt");
    QTest::addColumn<qint64>("lateAt");
    QTest::addColumn<QColor>("color");

    // Turns the warning step off, so that the strip goes straight from on time to late.
    const qint64 off = StripThresholds::off;
    const ThemePalette light = ThemePalette::light();
    QTest::newRow("off: fresh") << qint64(0) << off << qint64(900) << light.brand.fill;
    // Both limits count from their own second on: 899 is still on time and 900 is late. A
    // comparison with "greater than" would fail the next row.
    QTest::newRow("off: a second before late") << qint64(899) << off << qint64(900) << light.brand.fill;
    QTest::newRow("off: at late") << qint64(900) << off << qint64(900) << light.pending.fill;
    QTest::newRow("off: another late") << qint64(600) << off << qint64(600) << light.pending.fill;
    QTest::newRow("warn: before it") << qint64(299) << qint64(300) << qint64(900) << light.brand.fill;
    QTest::newRow("warn: at it") << qint64(300) << qint64(300) << qint64(900) << light.warningStrip.fill;
    QTest::newRow("warn: a second before late") << qint64(899) << qint64(300) << qint64(900) << light.warningStrip.fill;
    QTest::newRow("warn: at late") << qint64(900) << qint64(300) << qint64(900) << light.pending.fill;
    // When both limits fall on the same second, late wins and the warning tone isn't shown.
    QTest::newRow("warn equal to late") << qint64(600) << qint64(600) << qint64(600) << light.pending.fill;
    // A warning set later than the late limit has no effect: 599 is still on time, and at 1300,
    // past both limits, the strip is late rather than warning.
    QTest::newRow("warn after late: before late") << qint64(599) << qint64(1200) << qint64(600) << light.brand.fill;
    QTest::newRow("warn after late: past both") << qint64(1300) << qint64(1200) << qint64(600) << light.pending.fill;
}

void TestCardLayout::stripTones()
{
    QFETCH(qint64, elapsed);
    QFETCH(qint64, warnAt);
    QFETCH(qint64, lateAt);
    QFETCH(QColor, color);
    // The thresholds are filled by position, warning first and late second. Tone and colour are
    // checked in one go, so a mistake in either step fails the row.
    QCOMPARE(stripColourOf(stripToneFor(elapsed, {warnAt, lateAt})), color);
}

void TestCardLayout::stripMarksFitEveryTextSize_data()
{
    // Tones travel through the table as plain numbers and are cast back to StripTone in the test.
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("barsEachSide");

    // Every text size the kitchen can choose; the strip's width and height follow it.
    for (int percent = 100; percent <= 200; percent += 10) {
        QTest::addRow("%d %%, on time", percent) << percent << int(StripTone::Running) << 0;
        QTest::addRow("%d %%, warning", percent) << percent << int(StripTone::Warning) << 1;
        QTest::addRow("%d %%, late", percent) << percent << int(StripTone::Late) << 2;
    }
}

// The marks that tell an ageing strip by shape sit in its padding at every text size:
// inside the strip, clear of the count, the same on both sides.
// The board holds its keyboard focus and a pressed control by run index: a list in
// which an item above turned Ready must leave every control where it was.
void TestCardLayout::controlsKeepTheirRunsWhenAnItemTurnsReady()
{
    // Settling comes before the first layout, so the two layouts compared below differ by one
    // item's status and nothing else.
    const auto ticket = ticketFrom(kFullTicket);
    *ticket = TicketRules::settleStage(*ticket);
    // Lists each control by its index in the runs and its kind. Comparing these pairs catches a
    // control that moved as well as one that vanished or changed its kind.
    auto controls = [this](const OrderList &laidOut) {
        QList<std::pair<qsizetype, CardPart>> found;
        const CardGeometry card = CardLayout::compute(laidOut, CardLook::live(), CategoryFilter(), metrics(), 450);
        for (qsizetype index = 0; index < card.runs.size(); ++index) {
            if (card.runs.at(index).isControl())
                found.append({index, card.runs.at(index).part});
        }
        return found;
    };
    const auto before = controls(*ticket);
    // Works on a copy, leaving the ticket behind the first layout alone.
    OrderList changed = *ticket;
    bool turned = false;
    for (SectionData &section : *changed.sectionData) {
        for (ItemList &item : *section.itemList) {
            // Only the first pending item is turned, here Paneer Tikka at the top of the card. A
            // run inserted beside it would push every control further down to a higher index,
            // which makes it the strictest item to change.
            if (!turned && item.status == ItemStatus::Pending) {
                item.status = ItemStatus::Ready;
                turned = true;
            }
        }
    }
    // Without an item that really changed, the comparison below would hold for the wrong reason.
    QVERIFY(turned);
    QVERIFY(before.size() >= 3);
    // The new item's ring may add a run, but it has to come behind the controls.
    QCOMPARE(controls(changed), before);
}

void TestCardLayout::stripMarksFitEveryTextSize()
{
    QFETCH(int, percent);
    QFETCH(int, tone);
    QFETCH(int, barsEachSide);
    TextStyle plain = normalTextStyle();
    TextStyle bold = normalTextStyle({.fontWeight = 700});
    plain.fontSize = plain.fontSize * percent / 100;
    bold.fontSize = bold.fontSize * percent / 100;
    // The selector sizes stay unscaled here, unlike in metrics(): only the strip and its fonts
    // matter to this test.
    const CardMetrics sized(plain.font(), bold.font(), &StatusSelector::sizeFor, quint64(percent), percent);
    const CardGeometry card =
        CardLayout::compute(*simpleTicket(1), CardLook::live(), CategoryFilter(), sized, 300 * percent / 100);
    const QRect strip = card.first(CardPart::TimerStrip)->rect;
    // The marks are requested directly for a tone, so no clock or thresholds are needed to bring
    // the strip into that state. White is an arbitrary colour to be recognised on the marks again.
    const QList<CardRun> marks = CueMarks::onStrip(strip, StripTone(tone), sized, qRgb(255, 255, 255));
    // Zero bars are expected on time, and then the loops below have nothing to check. Telling the
    // tones apart by shape depends on this count of none, two or four.
    QCOMPARE(marks.size(), 2 * barsEachSide);

    const QFontMetrics &countMetrics = sized.boldMetrics();
    // Measures where the count would stand when centred in the strip, for long texts with hours
    // and for a short one. A bar has to stay clear of all three, as the count changes while the
    // bars keep their places.
    const QList<QRect> counts{countMetrics.boundingRect(strip, Qt::AlignCenter, QStringLiteral("00:00:00")),
                              countMetrics.boundingRect(strip, Qt::AlignCenter, QStringLiteral("23:59:59")),
                              countMetrics.boundingRect(strip, Qt::AlignCenter, QStringLiteral("14:59"))};
    QList<QRect> left;
    QList<QRect> right;
    for (const CardRun &mark : marks) {
        QCOMPARE(mark.part, CardPart::CueBar);
        QCOMPARE(QColor::fromRgba(mark.color), QColor(Qt::white));
        const QString where = QStringLiteral("bar at %1,%2 %3x%4 in strip %5,%6 %7x%8")
                                  .arg(mark.rect.x())
                                  .arg(mark.rect.y())
                                  .arg(mark.rect.width())
                                  .arg(mark.rect.height())
                                  .arg(strip.x())
                                  .arg(strip.y())
                                  .arg(strip.width())
                                  .arg(strip.height());
        // Seen as a bar: at least two pixels wide and a third of the strip high, with
        // strip showing around it.
        QVERIFY2(mark.rect.width() >= 2 && mark.rect.height() >= strip.height() / 3, qPrintable(where));
        // Shrinking the strip by one pixel on each edge means a bar can't touch its border.
        QVERIFY2(strip.adjusted(1, 1, -1, -1).contains(mark.rect), qPrintable(where));
        // The bar is widened by one pixel to the left and right before the test, so at least one
        // free column must remain between it and the digits.
        for (const QRect &count : counts)
            QVERIFY2(!mark.rect.adjusted(-1, 0, 1, 0).intersects(count), qPrintable(where));
        (mark.rect.center().x() < strip.center().x() ? left : right) << mark.rect;
    }
    QCOMPARE(left.size(), barsEachSide);
    QCOMPARE(right.size(), barsEachSide);
    for (const QRect &bar : std::as_const(left)) {
        // Reflects a bar about the middle of the strip. In a strip starting at 0 and 300 wide, a
        // bar at 10 that is 3 wide has its partner at 300 - 10 - 3 = 287, which leaves 10 pixels
        // on the right as well.
        const QRect mirrored(2 * strip.left() + strip.width() - bar.left() - bar.width(), bar.top(), bar.width(),
                             bar.height());
        QVERIFY(right.contains(mirrored));
        // A bar is skipped when compared with itself; two different bars need a free column
        // between them, or they would be seen as one thick bar.
        for (const QRect &other : std::as_const(left))
            QVERIFY(other == bar || !other.adjusted(-1, 0, 1, 0).intersects(bar));
    }
}

void TestCardLayout::ticketClockOnlyReadsTheTicket_data()
{
    QTest::addColumn<int>("mode");      // CardLook::Timer
    QTest::addColumn<QString>("start"); // a null text for none
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // The clock reads at 12:10:00 on 03/02/2026; the record's own count is 7.
    const int running = int(CardLook::Timer::Running);
    const int duration = int(CardLook::Timer::Duration);
    const QString noon = QStringLiteral("03/02/2026 12:00:00");
    // A null string, which the test turns into an absent time. It is a different case from a text
    // that is present but can't be read as a date.
    const QString none;
    // Ten minutes are 600 seconds, and the clock adds two, giving 602 and the text 10:02.
    QTest::newRow("running: start to now, plus two") << running << noon << none << qint64(602) << "10:02";
    // From 10:59:58 to 12:10:00 is 4202 seconds, and two more make 4204. From an hour on the text
    // gains an hours part, written without a leading zero.
    QTest::newRow("running: past an hour")
        << running << QStringLiteral("03/02/2026 10:59:58") << none << qint64(4204) << "1:10:04";
    // The start lies 600 seconds ahead, so the count is -600 + 2 = -598. The number keeps its
    // sign, while the text stops at 00:00.
    QTest::newRow("running: a start still to come")
        << running << QStringLiteral("03/02/2026 12:20:00") << none << qint64(-598) << "00:00";
    QTest::newRow("running: an unreadable start leaves the tick's count")
        << running << QStringLiteral("soon") << none << qint64(7) << "00:07";
    QTest::newRow("running: no start") << running << none << none << qint64(7) << "00:07";
    // From 12:00:00 to 12:05:30 is 330 seconds, plus two. The current time plays no part in this
    // mode, so a finished ticket keeps the same text.
    QTest::newRow("duration: start to end, plus two")
        << duration << noon << QStringLiteral("03/02/2026 12:05:30") << qint64(332) << "05:32";
    QTest::newRow("duration: an unreadable end") << duration << noon << QStringLiteral("later") << qint64(7) << "00:07";
    QTest::newRow("duration: no end") << duration << noon << none << qint64(7) << "00:07";
    QTest::newRow("duration: no start") << duration << none << QStringLiteral("03/02/2026 12:05:30") << qint64(7)
                                        << "00:07";
    // Without a timer the start time is ignored even though it is readable, and the record's own
    // count is used.
    QTest::newRow("no timer: the tick's count") << int(CardLook::Timer::None) << noon << none << qint64(7) << "00:07";
}

// A board works its strips out while it paints: the count is returned, the ticket
// left as it was, and the clock's kept readings give the same count again.
void TestCardLayout::ticketClockOnlyReadsTheTicket()
{
    QFETCH(int, mode);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // Turns a null text into an absent value, matching the optional fields of the ticket.
    const auto field = [](const QString &value) { return value.isNull() ? std::nullopt : std::optional(value); };
    OrderList record;
    record.kotStartTime = field(start);
    record.kotEndTime = field(end);
    record.elapsedSeconds = 7;
    // Reading through a const reference makes the compiler refuse a count() that needs to change
    // the ticket.
    const OrderList &ticket = record;
    // The clock gets this moment in UTC, whereas the ticket's texts are wall-clock times. The
    // expected seconds come out only if both are compared as moments and not by their digits.
    const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(12, 10, 0)).toUTC();
    TicketClock clock;
    // The second round uses the same clock object, so it also covers whatever the clock kept from
    // the first.
    for (int reading = 0; reading < 2; ++reading) {
        const TicketClock::Count count = clock.count(ticket, CardLook::Timer(mode), now);
        QCOMPARE(count.seconds, seconds);
        QCOMPARE(count.text, text);
        QCOMPARE(ticket.elapsedSeconds, 7);
    }
}

void TestCardLayout::masonryPlacesIntoShortestColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("expectedColumns");

    // The columns level out after every second card, and equal columns are filled from the left.
    QTest::newRow("equal heights fill left to right") << 2 << QList<int>{50, 50, 50, 50} << QList<int>{0, 1, 0, 1};
    // With gaps of 12, the first column reaches 112 and the second 62. The third card brings the
    // second column to 62 + 30 + 12 = 104, still shorter than 112, so the fourth goes there too.
    QTest::newRow("tall first tile") << 2 << QList<int>{100, 50, 30, 80} << QList<int>{0, 1, 1, 1};
    // After three cards the columns stand at 52, 72 and 52. The fourth card takes the leftmost of
    // the two short ones and raises it to 74, so the fifth goes to the third column at 52.
    QTest::newRow("leftmost of equal columns") << 3 << QList<int>{40, 60, 40, 10, 10} << QList<int>{0, 1, 2, 0, 2};
    QTest::newRow("one column") << 1 << QList<int>{10, 20, 30} << QList<int>{0, 0, 0};
}

void TestCardLayout::masonryPlacesIntoShortestColumn()
{
    QFETCH(int, columns);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, expectedColumns);

    MasonryIndex masonry;
    // The order of the arguments is width, columns, gap and margins. With no margins the first
    // column starts at 0, which the position check below assumes.
    masonry.reset(600, columns, 12, QMargins());
    for (int height : heights)
        masonry.place(height);
    // Gaps lie only between columns: two columns get (600 - 12) / 2 = 294 and start at 0 and 306,
    // three get 192 and start at 0, 204 and 408. The widths divide evenly in every row, so no
    // leftover pixels need sharing.
    const int columnWidth = (600 - 12 * (columns - 1)) / columns;
    QList<int> columnsOfCards;
    for (int index = 0; index < heights.size(); ++index) {
        columnsOfCards << masonry.columnOf(index);
        QCOMPARE(masonry.rectOf(index).width(), columnWidth);
        QCOMPARE(masonry.rectOf(index).x(), expectedColumns[index] * (columnWidth + 12));
    }
    QCOMPARE(columnsOfCards, expectedColumns);
}

void TestCardLayout::masonryFindsCardsInArea()
{
    // Many cards of random heights: the cards found in an area are exactly those a
    // look at every card finds, after placing again from the middle too.
    QRandomGenerator random(17);
    // The generator has a fixed seed, so a failing area comes up again on the next run.
    MasonryIndex masonry;
    masonry.reset(1900, 4);
    QList<int> heights;
    for (int index = 0; index < 1000; ++index)
        heights << 100 + int(random.bounded(700));
    for (int height : std::as_const(heights))
        masonry.place(height);
    // Keeps cards 0 to 399 and drops the rest, which are placed again with the same heights.
    // Column ends and search data have to go back to the state after card 399, or old entries
    // would turn up in the results.
    masonry.truncate(400);
    for (int index = 400; index < heights.size(); ++index)
        masonry.place(heights.at(index));
    for (int probe = 0; probe < 200; ++probe) {
        // Width and height are at least 1, so no area is empty. Areas may reach beyond the right
        // edge or the last card, which the search must tolerate.
        const QRect area(int(random.bounded(1900)), int(random.bounded(masonry.contentHeight())),
                         1 + int(random.bounded(1900)), 1 + int(random.bounded(1200)));
        // The slow search goes through the cards by index, so cardsIn must return its indexes in
        // rising order too, not column by column.
        QList<int> expected;
        for (int index = 0; index < heights.size(); ++index) {
            if (masonry.rectOf(index).intersects(area))
                expected << index;
        }
        QCOMPARE(masonry.cardsIn(area), expected);
    }
}

void TestCardLayout::masonryHeightFollowsWidth()
{
    // The longer names of twelve words wrap, so a card's height depends on the width of its
    // column.
    BoardModel model(metrics());
    model.setLook(CardLook::pending());
    TicketList tickets;
    for (int number = 1; number <= 8; ++number)
        tickets << simpleTicket(number, 2, 12);
    model.setTickets(tickets);
    // Changing the width alone isn't enough: the cards have to be placed again before the content
    // height is read.
    const auto heightAt = [&](int width, int columns) {
        model.setWidth(width, columns);
        model.placeAll();
        return model.contentHeight();
    };
    const int wide = heightAt(1200, 2);
    // Half the width with the same two columns makes each column narrower, so names take more
    // lines and the board grows.
    QVERIFY(heightAt(600, 2) > wide);
    // Four columns on 1200 are about as narrow as two on 600, so the cards grow here as well, but
    // spreading eight cards over twice the columns outweighs that.
    QVERIFY(heightAt(1200, 4) < wide);
}

void TestCardLayout::masonryFollowsAChangedItem_data()
{
    // Tells whether the same ticket object is edited or another one takes its place. Recognising a
    // change by the pointer alone would miss the first way.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("changed by a new list") << false;
    QTest::newRow("changed in place, then shown again") << true;
}

// Heights are kept between lists, so a card whose text grows must be laid out again
// and push the card under it down, not overlap it.
void TestCardLayout::masonryFollowsAChangedItem()
{
    QFETCH(bool, inPlace);
    BoardModel model(metrics());
    model.setLook(CardLook::live());
    // A single column puts the second card directly under the first, so a change in the first
    // card's height must move it.
    model.setWidth(300, 1);
    TicketList tickets{simpleTicket(1), simpleTicket(2)};
    model.setTickets(tickets);
    model.placeAll();
    const int before = model.cardRect(0).height();
    // QRect's bottom() is the last row inside the card, one less than top plus height. Adding 1
    // gives the first free row, and 12 is the gap between cards.
    QCOMPARE(model.cardRect(1).top(), model.cardRect(0).bottom() + 1 + 12);

    const QString longer = QStringLiteral("Dal makhani, extra butter, no onion, two garlic naan, raita on the side");
    if (inPlace) {
        (*tickets[0]->sectionData)[0].itemList->first().itemName = longer;
    } else {
        // The new ticket has the same order and KOT numbers as the old one, so only the item's
        // name tells that the card has changed.
        tickets[0] = simpleTicket(1);
        (*tickets[0]->sectionData)[0].itemList->first().itemName = longer;
    }
    // The list is handed over in both cases; for the edit in place this is what makes the model
    // look at the ticket again.
    model.setTickets(tickets);
    model.placeAll();
    QVERIFY(model.cardRect(0).height() > before);
    // The placed rectangle and the layout it was made from must agree, or the card would be cut
    // off or leave an empty stretch.
    QCOMPARE(model.cardRect(0).height(), model.geometryAt(0)->height);
    QCOMPARE(model.cardRect(1).top(), model.cardRect(0).bottom() + 1 + 12);
}

void TestCardLayout::masonryReordersWithoutNewLayouts()
{
    BoardModel model(metrics());
    model.setLook(CardLook::live());
    model.setWidth(900, 2);
    // The second ticket has three items and is the tallest. Reversing a list of three leaves it at
    // index 1, so its height can be compared there before and after.
    TicketList tickets{simpleTicket(1), simpleTicket(2, 3), simpleTicket(3, 2)};
    model.setTickets(tickets);
    model.placeAll();
    // Counts the layouts made so far; the first placement has already paid for all three cards.
    const qint64 layouts = model.layoutsComputed();
    const int tallest = model.cardRect(1).height();

    std::reverse(tickets.begin(), tickets.end());
    model.setTickets(tickets);
    model.placeAll();
    // Order isn't part of a card's layout, so moving cards around must reuse the layouts kept for
    // them.
    QCOMPARE(model.layoutsComputed(), layouts);
    QCOMPARE(model.ticketAt(0)->kotId, QStringLiteral("KOT-3"));
    QCOMPARE(model.cardRect(1).height(), tallest);
    // The first card fills the left column, so the second starts the right one, 12 pixels beyond
    // the first card's right edge. As with bottom(), right() is the last column inside.
    QCOMPARE(model.cardRect(1).left(), model.cardRect(0).right() + 1 + 12);
}

void TestCardLayout::fingerprintFollowsTheStatuses_data()
{
    QTest::addColumn<QString>("before"); // the item's status word as read; "<none>": none
    QTest::addColumn<QString>("after");  // the word read instead, or the status a rule set
    QTest::addColumn<bool>("setByRule");
    QTest::addColumn<bool>("changes");

    QTest::newRow("none, then pending") << "<none>"
                                        << "Pending" << false << true;
    QTest::newRow("pending, then ready") << "Pending"
                                         << "Ready" << false << true;
    // The status is set directly here, as a rule in the program would do it, without reading a
    // word from outside.
    QTest::newRow("ready by a rule") << "Pending"
                                     << "Ready" << true << true;
    // Neither word is a known status, yet the card shows the word as it came. The fingerprint
    // therefore has to take in the word itself and not just that it was unfamiliar.
    QTest::newRow("one odd word, then another") << "On Hold"
                                                << "Paused" << false << true;
    QTest::newRow("an empty word, then none") << ""
                                              << "<none>" << false << true;
    // An unchanged status must give an unchanged fingerprint, or cards would be laid out again
    // without need.
    QTest::newRow("the same word again") << "Ready"
                                         << "Ready" << false << false;
    // A rule never leaves an odd word behind: the card shows the status set.
    QTest::newRow("an odd word made ready, as if read ready") << "On Hold"
                                                              << "Ready" << true << true;
}

// A board lays a card out again only when its fingerprint changes, so every change
// of what a status shows must change it.
void TestCardLayout::fingerprintFollowsTheStatuses()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, setByRule);
    QFETCH(bool, changes);
    const auto word = [](const QString &text) {
        return text == QLatin1String("<none>") ? std::nullopt : std::optional(text);
    };
    const std::shared_ptr<OrderList> ticket = simpleTicket(1);
    // Refers to the item inside the ticket, so the changes made through it below are seen by the
    // next fingerprint.
    ItemList &item = (*ticket->sectionData)[0].itemList->first();
    item.readStatusWord(word(before));
    const quint64 first = CardFingerprint::of(*ticket);
    if (setByRule) {
        // Only the status is assigned; the word read earlier isn't cleared by this test. The next
        // comparison then shows that a status set by a rule counts the same as one read from a
        // word.
        item.status = WireWords::itemStatus(word(after));
        const std::shared_ptr<OrderList> read = simpleTicket(1);
        (*read->sectionData)[0].itemList->first().readStatusWord(word(after));
        // Compares with a separate ticket that read the new word from the start: equal content
        // must give equal fingerprints, whatever path led to it.
        QCOMPARE(CardFingerprint::of(*ticket), CardFingerprint::of(*read));
    } else {
        item.readStatusWord(word(after));
    }
    QCOMPARE(CardFingerprint::of(*ticket) != first, changes);

    // The ticket's stage shows on its button.
    const quint64 pending = CardFingerprint::of(*ticket);
    // Changes the stage alone, leaving items and words untouched, so a difference can come only
    // from the stage.
    ticket->stage = TicketStage::Complete;
    QVERIFY(CardFingerprint::of(*ticket) != pending);
}

void TestCardLayout::highlightedLines_data()
{
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("marked"); // the detail lines that stand out

    // The whole line stands out, although only one of its words was asked for.
    QTest::newRow("a customisation") << 0 << QStringList{"lime"} << QStringList{"extra lime"};
    // Case doesn't matter, so "HOT" finds "Hot". The second word lies in another section, which
    // shows that the search isn't limited to the first.
    QTest::newRow("a choice and a line of another section")
        << 0 << QStringList{"HOT", "sugar"} << QStringList{"Spice: Hot", "less sugar"};
    // The group before the colon belongs to the line that is searched, not just the choice after
    // it.
    QTest::newRow("a choice's group") << 0 << QStringList{"size"} << QStringList{"Size: Large"};
    // Matching works on whole words in both directions: "lim" isn't found in "lime", and "onions"
    // isn't found in "onion".
    QTest::newRow("part of a word is not a word") << 0 << QStringList{"lim", "onions"} << QStringList();
    // All four words occur on the card, but in item names and tabs, which aren't searched.
    QTest::newRow("names and tabs are not notes")
        << 0 << QStringList{"paneer", "tandoor", "bar", "naan"} << QStringList();
    QTest::newRow("no words") << 0 << QStringList() << QStringList();
    QTest::newRow("pending board, its dividers between")
        << 1 << QStringList{"onion", "lime"} << QStringList{"no onion", "extra lime"};
    QTest::newRow("served board") << 3 << QStringList{"onion"} << QStringList{"no onion"};
}

void TestCardLayout::highlightedLines()
{
    QFETCH(int, statusId);
    QFETCH(QStringList, words);
    QFETCH(QStringList, marked);
    const auto ticket = ticketFrom(kFullTicket);
    CardLook look = lookFor(statusId);
    // The words are part of the look, so they reach the layout without a change to the ticket.
    look.highlights = HighlightWords(words);
    const CardGeometry card = CardLayout::compute(*ticket, look, CategoryFilter(), metrics(), 450);

    // Each detail line has the warning mark or the dot before it, never both, and its
    // text in the look that goes with it.
    QStringList found;
    int lines = 0;
    // Starts at 1 because each text is compared with the run before it.
    for (int index = 1; index < card.runs.size(); ++index) {
        const CardRun &text = card.runs.at(index);
        if (text.part != CardPart::DetailText)
            continue;
        ++lines;
        // Relies on the mark or dot being put directly before its text. A divider between two
        // detail lines must come before the dot, never between dot and text.
        const CardRun &before = card.runs.at(index - 1);
        QCOMPARE(before.item, text.item);
        QVERIFY2(before.rect.right() < text.rect.left(), qPrintable(text.text));
        if (before.part == CardPart::HighlightMark) {
            found << text.text;
            QCOMPARE(QColor::fromRgba(before.color), ThemePalette::light().warningMark);
            QVERIFY(text.bold);
            QCOMPARE(QColor::fromRgba(text.color), ThemePalette::light().cardWarning.ink);
            // The mark is as high as a line of the bold text beside it.
            QCOMPARE(before.rect.height(), metrics().boldMetrics().lineSpacing());
        } else {
            QCOMPARE(before.part, CardPart::DetailDot);
            QVERIFY(!text.bold);
            QCOMPARE(QColor::fromRgba(text.color), ThemePalette::light().card.ink);
        }
    }
    // The ticket has five detail lines: two choices and two customisations on the first item, and
    // one on the Lassi. Counting them ensures that no line was skipped above.
    QCOMPARE(lines, 5);
    QCOMPARE(found, marked);
    // Also catches a mark that doesn't stand before a detail line, which the loop wouldn't see.
    QCOMPARE(card.all(CardPart::HighlightMark).size(), marked.size());
}

void TestCardLayout::aChangedWordListLaysTheCardsOutAgain()
{
    // A board keeps a card's layout while its ticket and look stay: the words must be
    // part of what the layout is kept by.
    BoardModel model(metrics());
    CardLook look = CardLook::live();
    // The model gets its own look through setLook; each later change of the local one has to be
    // handed over again to take effect.
    model.setLook(look);
    model.setWidth(900, 2);
    model.setTickets({ticketFrom(kFullTicket)});
    model.placeAll();
    // Reads the card's current layout each time it is called, so it can be asked again after every
    // change of look.
    const auto marks = [&model] { return model.geometryAt(0)->all(CardPart::HighlightMark).size(); };
    QCOMPARE(marks(), 0);
    const qint64 plain = model.layoutsComputed();

    look.highlights = HighlightWords({QStringLiteral("lime")});
    model.setLook(look);
    model.placeAll();
    QCOMPARE(marks(), 1);
    // There is one card on the board, so a new word list costs exactly one more layout.
    QCOMPARE(model.layoutsComputed(), plain + 1);

    // The same words in another case find the same lines: the layout is kept.
    look.highlights = HighlightWords({QStringLiteral("LIME")});
    model.setLook(look);
    model.placeAll();
    QCOMPARE(marks(), 1);
    QCOMPARE(model.layoutsComputed(), plain + 1);

    look.highlights = HighlightWords({QStringLiteral("lime"), QStringLiteral("onion")});
    model.setLook(look);
    // No placeAll comes before this, so geometryAt has to notice the new look by itself and not
    // return the layout kept for the old one.
    QCOMPARE(marks(), 2);

    look.highlights = HighlightWords();
    model.setLook(look);
    // Taking the words away must remove the marks again, so an empty list counts as a change too.
    QCOMPARE(marks(), 0);
}

void TestCardLayout::expoCards_data()
{
    QTest::addColumn<std::shared_ptr<OrderList>>("ticket");
    QTest::addColumn<QString>("stations"); // as kept with the login state
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("allReady");

    // One station covering category 3, the category of the items in both JSON tickets.
    const QString grill = QStringLiteral(R"([{"terminal_name":"Grill","food_category_id":"3"}])");
    // The ticket has five items, the cancelled one doesn't count, and one of the other four is
    // ready: 1/4. Both tabs show the same numbers because the station is counted over the whole
    // ticket, not per section. The cancelled item still gets its box.
    QTest::newRow("open items of one station, a word the kitchen doesn't know among them")
        << ticketFrom(kFullTicket) << grill << QStringList{"Grill 1/4", "Grill 1/4"}
        << QStringList{"Pending", "Ready", "Cancelled", "On Hold", "Pending"} << "Served" << false;
    // Without stations the tab shows the section's own name, uncut in the run's text, and the
    // count follows it: one of two items is ready. The delivery order also changes the wording of
    // the button.
    QTest::newRow("sections no station covers keep their names")
        << ticketFrom(kLongNameTicket) << QStringLiteral("[]")
        << QStringList{"Tandoor and Grill Specials of the House Tonight with a name far too long for one tab 1/2"}
        << QStringList{"Ready", "Pending"} << "Delivered" << false;

    auto ready = simpleTicket(1, 2);
    ready->orderType = QStringLiteral("Take Away");
    for (ItemList &item : *(*ready->sectionData)[0].itemList)
        item.status = ItemStatus::Ready;
    // Both items are ready, so the count is full, the banner appears and the colours change; the
    // order type decides on "Picked Up".
    QTest::newRow("all ready, take away")
        << ready << grill << QStringList{"Grill 2/2"} << QStringList{"Ready", "Ready"} << "Picked Up" << true;
    // Removes the status the helper has set, leaving an item that has none at all. It must count
    // as open, hence 0/1.
    auto unset = simpleTicket(2, 1);
    (*(*unset->sectionData)[0].itemList)[0].status.reset();
    QTest::newRow("an item without a status reads as Pending")
        << unset << grill << QStringList{"Grill 0/1"} << QStringList{"Pending"} << "Served" << false;
}

void TestCardLayout::expoCards()
{
    QFETCH(std::shared_ptr<OrderList>, ticket);
    QFETCH(QString, stations);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, boxes);
    QFETCH(QString, button);
    QFETCH(bool, allReady);

    // The stations go through the same text form in which they are kept, so parsing them is tested
    // along with the layout.
    const CardLook look = CardLook::expo(ExpoRules::stationsFromText(stations));
    const CardGeometry card = CardLayout::compute(*ticket, look, CategoryFilter(), metrics(), 420);
    QStringList shownTabs;
    for (const CardRun *run : card.all(CardPart::SectionName))
        shownTabs << run->text;
    QCOMPARE(shownTabs, tabs);
    // Marks the expo reads, never a selector it could change them with.
    QVERIFY(card.all(CardPart::StatusSelector).isEmpty());
    QStringList shownBoxes;
    for (const CardRun *run : card.all(CardPart::StatusBox))
        shownBoxes << run->text;
    QCOMPARE(shownBoxes, boxes);
    QCOMPARE(card.first(CardPart::TicketButton)->text, button);
    // Null unless the whole ticket is ready; its presence alone is the first sign checked.
    const CardRun *banner = card.first(CardPart::ReadyBanner);
    QCOMPARE(banner != nullptr, allReady);
    if (banner)
        QCOMPARE(banner->text, QStringLiteral("All ready"));
    // Compares the outcome of the colour test with the expected flag, so it works both ways: a
    // ready card must have this colour, and a card that isn't ready must not.
    QCOMPARE(card.first(CardPart::TitleStrip)->color == ThemePalette::light().allReady.fill.rgba(), allReady);
    QCOMPARE(card.first(CardPart::TicketButton)->color == ThemePalette::light().allReady.fill.rgba(), allReady);
}

void TestCardLayout::expoStationsArePartOfTheKeptLayout()
{
    // A card kept for one terminal list would name the wrong stations for another.
    BoardModel model(metrics());
    // A station is a name followed by the categories it cooks.
    model.setLook(CardLook::expo({{QStringLiteral("Grill"), QStringLiteral("3")}}));
    model.setWidth(900, 2);
    model.setTickets({simpleTicket(1)});
    model.placeAll();
    // Looks the tab up afresh on each call, since the layout it was read from may have been
    // replaced.
    const auto tab = [&model] { return model.geometryAt(0)->first(CardPart::SectionName)->text; };
    // The ticket's section is called "Grill" too, so this alone wouldn't show whose name is used;
    // the second station list below settles it.
    QCOMPARE(tab(), QStringLiteral("Grill 0/1"));
    // Ticket, width and metrics stay the same and just the station's name differs, so the look has
    // to count when a kept layout is judged still valid.
    model.setLook(CardLook::expo({{QStringLiteral("Hot Line"), QStringLiteral("3")}}));
    model.placeAll();
    QCOMPARE(tab(), QStringLiteral("Hot Line 0/1"));
}

// Supplies main() with an application object, which fonts and their metrics need. The .moc file
// has to be included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestCardLayout)
#include "tst_card_layout.moc"
