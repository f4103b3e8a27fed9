// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/category_filter.h"
#include "controller/ticket_filter.h"
#include "status/wire_words.h"
#include "ticket/ticket_rules.h"
#include "ticket_description.h"
#include "ticket_json.h"

#include <QJsonObject>
#include <QTest>

// The words read and written for statuses, and the kitchen's rules on ticket records.
// Every rule row is also checked against a reload: the old ticket as the back office
// still reports it, with the row's changes waiting over it, must come out as the rule
// left it (or both leave the board); otherwise the card flips at the next fetch.
class TestTicketRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemWords_data();
    void itemWords();
    void orderKinds_data();
    void orderKinds();
    void stagesAndCancelledTickets();

    // Each row of rules_data() holds a starting ticket, one action and what must come of it;
    // rules() carries it out and then compares it with a reload.
    void rules_data();
    void rules();
    void unknownWordsStayAsReceived();
    void listsKeepWhatTheBoardsShow_data();
    void listsKeepWhatTheBoardsShow();
};

namespace {

// Sections as "status,status" texts, items numbered from 1 across them; "-" is an
// item without a status.
OrderList ticketOf(const QString &orderType, const QStringList &sections)
{
    // The items differ only in id and status, so a row can name an item by its number alone.
    return OrderList::fromJson(
        TicketJson(QStringLiteral("KOT-1"))
            .orderId(QStringLiteral("101"))
            .orderType(orderType)
            .statusSections(sections, {}, [](TicketJson::Item &item) { item.quantity(QStringLiteral("1")); }));
}

// "stage=…;ended;1=Ready,2=Served" in the order sent.
QString describe(const QList<TicketChange> &changes)
{
    // The order of the parts is the order of the changes, so a row such as "1=Picked Up;3=Picked
    // Up;ended;stage=Finish" also checks that the stage goes out last.
    QStringList parts;
    for (const TicketChange &change : changes) {
        switch (change.kind) {
        case TicketChange::Kind::Item:
            parts << change.itemId + QLatin1Char('=') + WireWords::itemWord(change.status);
            break;
        case TicketChange::Kind::Stage: parts << QStringLiteral("stage=") + WireWords::stageWord(change.stage); break;
        case TicketChange::Kind::EndTime: parts << QStringLiteral("ended"); break;
        }
    }
    return parts.join(QLatin1Char(';'));
}

// What the outbox keeps of these changes while they wait: the newest word of each kind.
TicketWords waitingOf(const QList<TicketChange> &changes)
{
    TicketWords words;
    for (const TicketChange &change : changes) {
        // A status without a code is never sent, so it can't wait either; Cancelled and Unknown
        // are such statuses, as itemWords_data() shows. A later change to the same item takes the
        // place of the earlier one.
        if (change.kind == TicketChange::Kind::Item && WireWords::itemCode(change.status))
            words.items.insert(change.itemId, WireWords::itemWord(change.status));
        else if (change.kind == TicketChange::Kind::Stage)
            words.stage = WireWords::stageWord(change.stage);
        else if (change.kind == TicketChange::Kind::EndTime)
            words.ended = true;
    }
    return words;
}

// The ticket as the live board shows it, or "gone".
QString shown(const TicketStep &step)
{
    // A ticket can go in two ways: serving the only item sets leaves while the stage is Complete,
    // and finishing sets the stage to Finish while leaves stays false. Both must read the same, or
    // a reload that gets there the other way would look like a difference.
    if (step.leaves || step.ticket.stage == TicketStage::Finish)
        return QStringLiteral("gone");
    // The rule's result and the reload both pass through settleStage() here, as a ticket does when
    // the live board takes it in.
    return describe(TicketRules::settleStage(step.ticket));
}

} // namespace

void TestTicketRules::itemWords_data()
{
    // The text "<absent>" is needed because an empty status is a case of its own: a missing one
    // reads as Pending, an empty one as Unknown.
    QTest::addColumn<QString>("word"); // "<absent>" for no status
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("code"); // 0: never sent
    QTest::addColumn<bool>("final");

    QTest::newRow("absent") << "<absent>" << int(ItemStatus::Pending) << "Pending" << 1 << false;
    QTest::newRow("Pending") << "Pending" << int(ItemStatus::Pending) << "Pending" << 1 << false;
    QTest::newRow("Ready") << "Ready" << int(ItemStatus::Ready) << "Ready" << 2 << false;
    // The three final words share code 3, so the code alone can't tell Served from Picked Up or
    // Delivered.
    QTest::newRow("Served") << "Served" << int(ItemStatus::Served) << "Served" << 3 << true;
    QTest::newRow("Picked Up") << "Picked Up" << int(ItemStatus::PickedUp) << "Picked Up" << 3 << true;
    QTest::newRow("Delivered") << "Delivered" << int(ItemStatus::Delivered) << "Delivered" << 3 << true;
    // Cancelled is a known word that is written back unchanged, yet it has no code and doesn't
    // count as final. Code that asks isFinal() must handle cancelled items separately.
    QTest::newRow("Cancelled") << "Cancelled" << int(ItemStatus::Cancelled) << "Cancelled" << 0 << false;
    QTest::newRow("empty") << "" << int(ItemStatus::Unknown) << "" << 0 << false;
    // Words are matched exactly. A word that differs only in case becomes Unknown, and Unknown is
    // written as an empty text, so the word received can't be recovered from the status.
    QTest::newRow("case counts") << "ready" << int(ItemStatus::Unknown) << "" << 0 << false;
    QTest::newRow("spaces count") << "Picked up" << int(ItemStatus::Unknown) << "" << 0 << false;
    QTest::newRow("odd word") << "On Hold" << int(ItemStatus::Unknown) << "" << 0 << false;
}

void TestTicketRules::itemWords()
{
    QFETCH(QString, word);
    QFETCH(int, status);
    QFETCH(QString, written);
    QFETCH(int, code);
    QFETCH(bool, final);
    const ItemStatus read =
        WireWords::itemStatus(word == QLatin1String("<absent>") ? std::nullopt : std::optional<QString>(word));
    QCOMPARE(int(read), status);
    QCOMPARE(WireWords::itemWord(read), written);
    // itemCode() may give no value; value_or(0) turns that into the 0 of the table, which no row
    // uses as a real code.
    QCOMPARE(WireWords::itemCode(read).value_or(0), code);
    QCOMPARE(WireWords::isFinal(read), final);
}

void TestTicketRules::orderKinds_data()
{
    QTest::addColumn<QString>("type"); // "<absent>" for none
    QTest::addColumn<QString>("finalWord");
    QTest::addColumn<QStringList>("pendingChoices");

    QTest::newRow("dine in") << "Dine In"
                             << "Served" << QStringList{"Pending", "Ready", "Served"};
    // Unlike item words, order types are matched in any case.
    QTest::newRow("take away, any case") << "TAKE away"
                                         << "Picked Up" << QStringList{"Pending", "Ready", "Picked Up"};
    QTest::newRow("home delivery") << "home delivery"
                                   << "Delivered" << QStringList{"Pending", "Ready", "Delivered"};
    // The leading blank is enough to miss the match, so the type falls back to Served, just as a
    // missing type does.
    QTest::newRow("no trimming") << " take away"
                                 << "Served" << QStringList{"Pending", "Ready", "Served"};
    QTest::newRow("none") << "<absent>"
                          << "Served" << QStringList{"Pending", "Ready", "Served"};
}

void TestTicketRules::orderKinds()
{
    QFETCH(QString, type);
    QFETCH(QString, finalWord);
    QFETCH(QStringList, pendingChoices);
    const OrderKind kind =
        WireWords::orderKind(type == QLatin1String("<absent>") ? std::nullopt : std::optional<QString>(type));
    QCOMPARE(WireWords::itemWord(WireWords::finalStatus(kind)), finalWord);
    QCOMPARE(WireWords::itemWords(WireWords::choicesFor(ItemStatus::Pending, kind)), pendingChoices);
    // An item with a word the kitchen doesn't know can still be worked on: it offers the same
    // choices as a pending one.
    QCOMPARE(WireWords::itemWords(WireWords::choicesFor(ItemStatus::Unknown, kind)), pendingChoices);
    // A ready item can't go back.
    QCOMPARE(WireWords::itemWords(WireWords::choicesFor(ItemStatus::Ready, kind)), pendingChoices.mid(1));
}

void TestTicketRules::stagesAndCancelledTickets()
{
    // Writing a stage and reading it back must give the same stage. A word that couldn't be read
    // gives no value and fails the check.
    for (TicketStage stage : {TicketStage::Pending, TicketStage::Complete, TicketStage::Finish})
        QVERIFY(WireWords::stage(WireWords::stageWord(stage)) == stage);
    QCOMPARE(WireWords::stageWord(TicketStage::Complete), "Complete");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    QCOMPARE((QList<int>{WireWords::stageCode(TicketStage::Pending), WireWords::stageCode(TicketStage::Complete),
                         WireWords::stageCode(TicketStage::Finish)}),
             (QList<int>{1, 2, 3}));
    // Stage words count case, while the word for a cancelled ticket below is accepted in any case.
    // Neither check of that word allows for a blank at its end.
    QVERIFY(!WireWords::stage(QStringLiteral("complete")));
    QVERIFY(!WireWords::stage(QString()));

    QVERIFY(WireWords::isCancelledTicket(QStringLiteral("CANCELLED")));
    QVERIFY(WireWords::isCancelledTicket(QStringLiteral("Cancelled")));
    QVERIFY(!WireWords::isCancelledTicket(QStringLiteral("Cancelled ")));
    QVERIFY(!WireWords::isCancelledTicket(std::nullopt));
}

void TestTicketRules::rules_data()
{
    // The sections are written as ticketOf() reads them, and the sent column as describe() writes
    // a list of changes.
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("action"); // "ready", "finish", or "<item id>=<word>"
    QTest::addColumn<QString>("after");  // the new record as the rule left it
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("leaves");

    // One ready item is enough to make the stage Complete, even with item 2 still pending. The
    // stage isn't sent in this case, only the item's word.
    QTest::newRow("ready on a pending item") << "dine in" << QStringList{"Pending,Pending"} << "1=Ready"
                                             << "Complete|S1:1=Ready,2=Pending"
                                             << "1=Ready" << false;
    QTest::newRow("pending again") << "dine in" << QStringList{"Pending"} << "1=Pending"
                                   << "Pending|S1:1=Pending"
                                   << "1=Pending" << false;
    QTest::newRow("final word on the only item") << "dine in" << QStringList{"Ready"} << "1=Served"
                                                 << "Complete|"
                                                 << "1=Served" << true;
    // The emptied first section is dropped, but the other keeps its name S2 and its items keep
    // their ids 2 and 3. Nothing is renumbered.
    QTest::newRow("final word empties one section of two")
        << "take away" << QStringList{"Pending", "Pending,Ready"} << "1=Picked Up"
        << "Complete|S2:2=Pending,3=Ready"
        << "1=Picked Up" << false;
    QTest::newRow("final word leaves a ready item behind")
        << "home delivery" << QStringList{"Ready,Ready"} << "2=Delivered"
        << "Complete|S1:1=Ready"
        << "2=Delivered" << false;
    QTest::newRow("final word takes the last ready item") << "dine in" << QStringList{"Ready,Pending"} << "1=Served"
                                                          << "Complete|S1:2=Pending"
                                                          << "1=Served" << false;
    // An id that isn't on the ticket must leave the record as it was and send nothing.
    QTest::newRow("an item the ticket lacks") << "dine in" << QStringList{"Pending"} << "7=Ready"
                                              << "Pending|S1:1=Pending"
                                              << "" << false;
    QTest::newRow("an unknown choice changes nothing") << "dine in" << QStringList{"Pending"} << "1=On Hold"
                                                       << "Pending|S1:1=Pending"
                                                       << "" << false;
    // Pending items, items without a status and items with an odd word all become Ready; the
    // cancelled one is passed over and not sent. The item words go out first, then the stage.
    QTest::newRow("ready: every worked item") << "dine in" << QStringList{"Pending,Cancelled,-", "On Hold"} << "ready"
                                              << "Complete|S1:1=Ready,2=Cancelled,3=Ready;S2:4=Ready"
                                              << "1=Ready;3=Ready;4=Ready;stage=Complete" << false;
    // Take away makes the final word Picked Up. Unlike choosing a final word for a single item,
    // finishing keeps the items in the record, and leaves stays false; shown() takes the ticket as
    // gone by its stage.
    QTest::newRow("finish: the order's final word")
        << "take away" << QStringList{"Ready,Cancelled", "Pending"} << "finish"
        << "Finish stopped|S1:1=Picked Up,2=Cancelled;S2:3=Picked Up"
        << "1=Picked Up;3=Picked Up;ended;stage=Finish" << false;
    QTest::newRow("finish: odd order types are served") << "Catering" << QStringList{"Ready"} << "finish"
                                                        << "Finish stopped|S1:1=Served"
                                                        << "1=Served;ended;stage=Finish" << false;
}

void TestTicketRules::rules()
{
    QFETCH(QString, orderType);
    QFETCH(QStringList, sections);
    QFETCH(QString, action);
    QFETCH(QString, after);
    QFETCH(QString, sent);
    QFETCH(bool, leaves);
    // Both forms are kept: the rule works on the settled record, while the reload further down
    // must start from the ticket as the back office still reports it.
    const OrderList old = ticketOf(orderType, sections);
    // The live board took the ticket in before the cook touched it.
    const OrderList before = TicketRules::settleStage(old);
    // Taken as text before the rule runs, so a change the rule made to its own input would show up
    // in the comparison below.
    const QString untouched = describe(before);
    TicketStep step;
    if (action == QLatin1String("ready")) {
        step = TicketRules::markReady(before);
    } else if (action == QLatin1String("finish")) {
        step = TicketRules::finish(before);
    } else {
        const int id = action.section(QLatin1Char('='), 0, 0).toInt();
        // Item ids count across sections.
        int section = 0;
        int item = id - 1;
        // Turns the id into a section and a place in it. Id 2 on "Pending" and "Pending,Ready"
        // starts as item 1, passes the first section of one item and ends as item 0 of section 1.
        // Id 7 on a ticket with one item stops with section 1, past the end, and the rule has to
        // cope with that.
        while (section < old.sectionData->size() && item >= old.sectionData->at(section).itemList->size())
            item -= old.sectionData->at(section++).itemList->size();
        const QString word = action.section(QLatin1Char('='), 1);
        // A word such as "On Hold" arrives at the rule as Unknown, and the row for it expects no
        // change.
        step = TicketRules::chooseItemStatus(before, section, item, WireWords::itemStatus(word));
    }
    QCOMPARE(describe(step.ticket), after);
    QCOMPARE(describe(step.changes), sent);
    QCOMPARE(step.leaves, leaves);
    QCOMPARE(describe(before), untouched); // the rule returns a new record

    // The changes are laid over the old ticket as if they had not yet reached the back office. For
    // "Pending,Pending" with 1=Ready waiting, this must again show Complete with item 2 pending.
    const TicketStep reload = TicketRules::applyWaiting(old, waitingOf(step.changes));
    // Holds only for the row of this name and only for the next comparison, so it has to stay
    // directly above it. If the two results ever agree, QTest reports an unexpected pass, which
    // counts as a failure.
    QEXPECT_FAIL("final word takes the last ready item",
                 "the gesture keeps the stage a ready item gave, a reload settles it from the items left", Continue);
    QCOMPARE(shown(reload), shown(step));
}

void TestTicketRules::unknownWordsStayAsReceived()
{
    // The comma at the end makes a second item whose status is an empty text, which is not the
    // same as an item without a status.
    const OrderList old = ticketOf("dine in", {"On Hold,"});
    // The words come out as received, though the status Unknown would be written as an empty text.
    // The record must therefore keep the word itself and not only the status read from it.
    QCOMPARE(describe(TicketRules::settleStage(old)), "Pending|S1:1=On Hold,2=");
    // Neither an odd word nor an empty one makes an item pending.
    QVERIFY(!TicketRules::hasPendingItem(old));
    TicketWords words;
    words.items.insert(QStringLiteral("1"), QStringLiteral("Paused"));
    // A waiting word is laid over the item as it stands, even one that names no known status.
    QCOMPARE(describe(TicketRules::applyWaiting(old, words).ticket), "Pending|S1:1=Paused,2=");
}

void TestTicketRules::listsKeepWhatTheBoardsShow_data()
{
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("ids"); // "<absent>" for a ticket without ids
    QTest::addColumn<bool>("kept");

    // An empty terminal list sets no limit, so even a ticket without ids is kept.
    QTest::newRow("no terminal list") << ""
                                      << "<absent>" << true;
    // One id in common is enough; 7 is missing from the terminal's list, but 12 is on it.
    QTest::newRow("shared id") << "3,12"
                               << "7,12" << true;
    QTest::newRow("no shared id") << "3,12"
                                  << "7" << false;
    // The ids are compared as text with their blanks, so " 12" doesn't match "12".
    QTest::newRow("no trimming") << "3,12"
                                 << " 12" << false;
    QTest::newRow("without ids") << "3,12"
                                 << "<absent>" << false;
    // The lists once tested a ticket without ids as the text "null".
    QTest::newRow("without ids, a terminal listing null") << "3,null"
                                                          << "<absent>" << false;
}

void TestTicketRules::listsKeepWhatTheBoardsShow()
{
    QFETCH(QString, terminal);
    QFETCH(QString, ids);
    QFETCH(bool, kept);
    auto ticket = std::make_shared<OrderList>(ticketOf("dine in", {"Pending"}));
    // Otherwise categoryIds stays as ticketOf() left it, which stands for a ticket without ids.
    if (ids != QLatin1String("<absent>"))
        ticket->categoryIds = ids;
    QCOMPARE(CategoryFilter(terminal).matchesIds(ticket->categoryIds), kept);
    // Asks the same question through the filter for whole lists, which must agree with the
    // category filter above; otherwise a list and a board would differ on one ticket.
    QCOMPARE(TicketFilter::forBoard({ticket}, terminal).size(), kept ? 1 : 0);
}

// Makes no application object, so nothing tested here may rely on an event loop.
QTEST_APPLESS_MAIN(TestTicketRules)
#include "tst_ticket_rules.moc"
