// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "model/order_list.h"
#include "model/ticket_key.h"
#include "recording_http_server.h"
#include "screen/boards/kot_actions.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "status/wire_words.h"
#include "temp_home.h"
#include "test_root.h"
#include "ticket/ticket_rules.h"
#include "ticket_description.h"
#include "ticket_json.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// What a cook's gesture, a reload over waiting changes and the live board's intake do
// to a ticket record, row by row. The gesture runs on the real live feed fed by a
// loopback back office that never answers a change, so every change stays waiting.
// The cross-check: the ticket after the gesture must be what a reload of the old
// ticket makes of it with those waiting changes over it (or both leave the board),
// or the card flips back at the next fetch.
class TestKitchenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void gesture_data();
    void gesture();
    void waitingChangesOnAFetchedTicket_data();
    void waitingChangesOnAFetchedTicket();
    void intakeSettlesTheStage_data();
    void intakeSettlesTheStage();

private:
    // Serves this one ticket as the live list and returns once the feed has settled. A timeout in
    // here ends the helper alone, so the calling test still runs on to its next line.
    void fetchLive(const QJsonObject &ticket);
    LiveFeed &live() const { return m_root->live(); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<AppRoot> m_root;
    // The body the scripted server sends for the live list. It is read when the request comes in,
    // so it has to be set before the refresh that should bring it.
    QByteArray m_liveAnswer;
};

namespace {

// Compared with the whole request target, query included. A target that differs by a single
// character falls into the branch that holds its answer.
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";

// Sections as "status,status" texts, items numbered from 1 across them; "-" is an
// item without a status.
QJsonObject ticketJson(const QString &orderType, const QStringList &sections)
{
    // {"Pending", "Pending,Ready"} gives item 1 in the first section and items 2 and 3 in the
    // second. Since the numbers run on across sections, an item id alone is enough to find an
    // item.
    return TicketJson::numbered(1).orderType(orderType).statusSections(
        sections,
        [](TicketJson::Section &section) {
            section.id(section.json().value(QStringLiteral("section_name")).toString())
                .categoryIds(QStringLiteral("3"));
        },
        [](TicketJson::Item &item) {
            item.name(QStringLiteral("Dal")).quantity(QStringLiteral("1")).categoryId(QStringLiteral("3"));
        });
}

// "stage=…;ended;1=Ready,2=Served" with the item ids sorted; "" when nothing waits.
QString describe(const QHash<QString, TicketWords> &words)
{
    // A hash has no fixed order, so the item texts are sorted before they are joined: Ready on
    // items 3 and 1 with a Complete stage reads "stage=Complete;1=Ready,3=Ready". The tickets
    // themselves are not sorted, which is enough while a row has one ticket waiting.
    QStringList parts;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        QStringList items;
        for (auto item = it->items.cbegin(); item != it->items.cend(); ++item)
            items << item.key() + QLatin1Char('=') + item.value();
        items.sort();
        QStringList one;
        if (!it->stage.isEmpty())
            one << QStringLiteral("stage=") + it->stage;
        if (it->ended)
            one << QStringLiteral("ended");
        if (!items.isEmpty())
            one << items.join(QLatin1Char(','));
        parts << one.join(QLatin1Char(';'));
    }
    return parts.join(QLatin1Char(' '));
}

// The ticket as a card shows it, or "gone" when it leaves the board.
QString shown(const TicketList &list)
{
    // An empty list and a first ticket at Finish read the same. A finished record may stay listed
    // for a moment after the gesture, while a reload drops it at once, and the two must compare
    // equal.
    if (list.isEmpty())
        return QStringLiteral("gone");
    if (list.first()->stage == TicketStage::Finish)
        return QStringLiteral("gone");
    return describe(*list.first());
}

} // namespace

void TestKitchenRules::init()
{
    // Runs before each data row, so no waiting change or setting is carried from one row to the
    // next.
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        if (request.target == kLive)
            answer.body = m_liveAnswer;
        else
            answer.hold = true; // a change the back office never confirms keeps waiting
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    addresses.live = QStringLiteral("http://127.0.0.1:9");
    m_root = makeTestRoot(addresses);
    // No time to take a finish back: its words must be in the outbox as soon as the gesture
    // returns.
    m_root->kitchen().setUndoSeconds(0);
}

void TestKitchenRules::cleanup()
{
    // Taken down in the reverse order of init(): the app root goes while the server it talks to
    // and the home it was made in still exist.
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

void TestKitchenRules::fetchLive(const QJsonObject &ticket)
{
    m_liveAnswer = TicketJson::answer({ticket});
    // The spy is in place before the refresh, so the signal can't slip past between the two calls.
    QSignalSpy settled(&live(), &LiveFeed::fetchSettled);
    live().refresh();
    QTRY_VERIFY(!settled.isEmpty());
}

void TestKitchenRules::gesture_data()
{
    // "after" reads "<stage>[ stopped]|<section>:<id>=<status>,...", with ";" between sections, or
    // "gone". "waiting" is the outbox's side of the same gesture: the words still to be confirmed
    // by the back office.
    QTest::addColumn<QString>("orderType");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("action"); // "tap", or "<item id>=<word>" chosen in its selector
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("waiting");

    // One ready item turns the whole ticket Complete on the board, yet just the item's word waits;
    // no stage is queued with it.
    QTest::newRow("ready on a pending ticket") << "dine in" << QStringList{"Pending,Pending"} << "1=Ready"
                                               << "Complete|S1:1=Ready,2=Pending"
                                               << "1=Ready";
    QTest::newRow("pending chosen again is sent again") << "dine in" << QStringList{"Pending"} << "1=Pending"
                                                        << "Pending|S1:1=Pending"
                                                        << "1=Pending";
    // The ticket leaves because its last item did. That queues neither a stage nor an end time,
    // unlike finishing it with the button.
    QTest::newRow("final word on the only item") << "dine in" << QStringList{"Ready"} << "1=Served"
                                                 << "gone"
                                                 << "1=Served";
    // Item 1 was alone in S1, so the section goes with it. S2 keeps its name and item numbers, and
    // the ticket stays Complete through item 3.
    QTest::newRow("final word empties one section of two")
        << "take away" << QStringList{"Pending", "Pending,Ready"} << "1=Picked Up"
        << "Complete|S2:2=Pending,3=Ready"
        << "1=Picked Up";
    QTest::newRow("final word leaves a ready item behind")
        << "home delivery" << QStringList{"Ready,Ready"} << "2=Delivered"
        << "Complete|S1:1=Ready"
        << "2=Delivered";
    // Item 1 made the ticket Complete at intake. With it gone just a pending item is left, but the
    // gesture does not take the stage back.
    QTest::newRow("final word takes the last ready item") << "dine in" << QStringList{"Ready,Pending"} << "1=Served"
                                                          << "Complete|S1:2=Pending"
                                                          << "1=Served";
    // The tap passes over the cancelled item and sends no word for it. An item without a status
    // counts as work to do and becomes Ready like the pending one.
    QTest::newRow("pending ticket: every worked item ready") << "dine in" << QStringList{"Pending,Cancelled,-"} << "tap"
                                                             << "Complete|S1:1=Ready,2=Cancelled,3=Ready"
                                                             << "stage=Complete;1=Ready,3=Ready";
    // The order type picks the final word, here Picked Up for take away. The cancelled item in
    // between keeps its status, and the end time waits along with the stage.
    QTest::newRow("complete ticket: finished") << "take away" << QStringList{"Ready,Cancelled", "Ready"} << "tap"
                                               << "Finish stopped|S1:1=Picked Up,2=Cancelled;S2:3=Picked Up"
                                               << "stage=Finish;ended;1=Picked Up,3=Picked Up";
    QTest::newRow("complete ticket, odd order type: served") << "Catering" << QStringList{"Ready"} << "tap"
                                                             << "Finish stopped|S1:1=Served"
                                                             << "stage=Finish;ended;1=Served";
}

void TestKitchenRules::gesture()
{
    QFETCH(QString, orderType);
    QFETCH(QStringList, sections);
    QFETCH(QString, action);
    QFETCH(QString, after);
    QFETCH(QString, waiting);
    const QJsonObject old = ticketJson(orderType, sections);
    fetchLive(old);
    QCOMPARE(live().tickets().size(), 1);
    // Holding the record keeps it readable after a finish has taken it off the list.
    const std::shared_ptr<OrderList> listed = live().tickets().first();

    KotActions actions(live(), m_root->actions(), m_root->kitchen(), nullptr);
    if (action == QLatin1String("tap")) {
        actions.tapTicketButton(listed);
    } else {
        // "1=Picked Up" splits at the equals sign into the item id 1 and the word Picked Up.
        const QString itemId = action.section(QLatin1Char('='), 0, 0);
        // Positions are looked up by item id because the identity below is built from a section
        // and an item index. The scan does not stop at a match; with unique ids there is just one.
        std::optional<std::pair<int, int>> place;
        for (int s = 0; s < listed->sectionData->size(); ++s) {
            for (int i = 0; i < listed->sectionData->at(s).itemList->size(); ++i) {
                if (listed->sectionData->at(s).itemList->at(i).itemId == itemId)
                    place = std::make_pair(s, i);
            }
        }
        // A row that names an item the ticket lacks fails here, before the empty optional would be
        // read.
        QVERIFY(place);
        actions.chooseItemStatus(TicketIdentity(*listed), ItemIdentity(*listed, place->first, place->second),
                                 WireWords::itemStatus(action.section(QLatin1Char('='), 1)));
    }
    // A finished ticket shows its final state a moment before it leaves.
    const bool finished = after.startsWith(QLatin1String("Finish"));
    // The finished state is read from the held record, as shown() would reduce it to "gone".
    if (finished)
        QCOMPARE(describe(*listed), after);
    const QString afterGesture = shown(live().tickets());
    QCOMPARE(afterGesture, finished ? QStringLiteral("gone") : after);
    // The server holds its answer to every change, so nothing has been confirmed and dropped from
    // the outbox by now.
    QCOMPARE(describe(m_root->outbox().waitingWords(QStringLiteral("42"))), waiting);

    // The back office still reports the old ticket; what waits goes over it.
    fetchLive(old);
    // The first argument is the tag of the row this applies to and has to be renamed together with
    // it. In the other rows the comparison below must simply hold.
    QEXPECT_FAIL("final word takes the last ready item",
                 "the gesture keeps the stage a ready item gave, a reload settles it from the items left", Continue);
    QCOMPARE(shown(live().tickets()), afterGesture);
}

void TestKitchenRules::waitingChangesOnAFetchedTicket_data()
{
    // An empty stage means that no stage waits. "after" has the same form as in gesture_data().
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QStringList>("items"); // "<item id>=<word>"
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("after");

    // These records come straight from fromJson(), past the live feed's intake, so a ready item
    // still reads Pending here. Laying the waiting words over a ticket does not settle its stage
    // from the items it was fetched with.
    QTest::newRow("nothing waits") << QStringList{"Ready"} << "" << QStringList{} << false << "Pending|S1:1=Ready";
    QTest::newRow("a waiting finish keeps the ticket off")
        << QStringList{"Pending"} << "Finish" << QStringList{"1=Served"} << true << "gone";
    QTest::newRow("the cook's stage") << QStringList{"Pending"} << "Complete" << QStringList{} << false
                                      << "Complete|S1:1=Pending";
    // A Ready among the waiting words does move the stage, although no stage waits, just as the
    // gesture does on the board.
    QTest::newRow("a ready word completes a pending ticket")
        << QStringList{"Pending,Pending"} << "" << QStringList{"2=Ready"} << false << "Complete|S1:1=Pending,2=Ready";
    QTest::newRow("a ready word also beats a waiting pending stage")
        << QStringList{"Pending"} << "Pending" << QStringList{"1=Ready"} << false << "Complete|S1:1=Ready";
    QTest::newRow("final words empty a section, then the ticket")
        << QStringList{"Ready", "Pending"} << "" << QStringList{"1=Picked Up"} << false << "Pending|S2:2=Pending";
    // The two words belong to different order types, and neither is the dine in one for item 1.
    // Both still count as final.
    QTest::newRow("every item final: the ticket leaves")
        << QStringList{"Ready", "Ready"} << "" << QStringList{"1=Delivered", "2=Served"} << false << "gone";
    // Cancelled is not a final word: the item keeps its place on the card, and the ticket with it.
    QTest::newRow("a cancelled word stays on the item")
        << QStringList{"Pending"} << "" << QStringList{"1=Cancelled"} << false << "Pending|S1:1=Cancelled";
    // Lower case "served" does not match the final word Served, so the item stays.
    QTest::newRow("an odd word stays on the item as chosen")
        << QStringList{"Pending"} << "" << QStringList{"1=served"} << false << "Pending|S1:1=served";
    QTest::newRow("an item the ticket lacks")
        << QStringList{"Pending"} << "" << QStringList{"9=Served"} << false << "Pending|S1:1=Pending";
    // The end time alone stops the timer; it does not finish the ticket or take it off.
    QTest::newRow("a waiting end time stops the timer")
        << QStringList{"Pending"} << "" << QStringList{} << true << "Pending stopped|S1:1=Pending";
}

void TestKitchenRules::waitingChangesOnAFetchedTicket()
{
    QFETCH(QStringList, sections);
    QFETCH(QString, stage);
    QFETCH(QStringList, items);
    QFETCH(bool, ended);
    QFETCH(QString, after);
    TicketList list{std::make_shared<OrderList>(OrderList::fromJson(ticketJson("dine in", sections)))};
    const auto other = std::make_shared<OrderList>(OrderList::fromJson(ticketJson("dine in", {"Pending"})));
    // Both records are built as ticket number 1 and hold an item 1. The new id gives the second
    // one a key of its own, and a word that strayed would show on its item.
    other->kotId = QStringLiteral("KOT-2");
    list.append(other);
    TicketWords words;
    words.stage = stage;
    words.ended = ended;
    for (const QString &item : items)
        words.items.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
    TicketRules::applyWaiting(list, {{TicketKey::of(*list.first()), words}});

    // Words of one ticket never touch another.
    QCOMPARE(list.last(), other);
    QCOMPARE(describe(*other), "Pending|S1:1=Pending");
    // With the first ticket gone, the other one is what remains.
    if (after == QLatin1String("gone"))
        QCOMPARE(list.size(), 1);
    else
        QCOMPARE(describe(*list.first()), after);
}

void TestKitchenRules::intakeSettlesTheStage_data()
{
    // An empty stage sends the row through a real fetch. Otherwise the stage is set by hand and
    // the rule is called directly, for stages a fetched ticket does not start with.
    QTest::addColumn<QString>("stage"); // "" for a ticket as fetched
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QString>("settled");

    QTest::newRow("a ready item completes") << "" << QStringList{"Pending", "Pending,Ready"} << "Complete";
    // A final word and a missing status do not complete a ticket; that takes a Ready.
    QTest::newRow("no ready item") << "" << QStringList{"Pending,Served,-"} << "Pending";
    QTest::newRow("words match exactly") << "" << QStringList{"ready,READY"} << "Pending";
    QTest::newRow("a finish stays") << "Finish" << QStringList{"Ready"} << "Finish";
    QTest::newRow("complete is never undone") << "Complete" << QStringList{"Pending"} << "Complete";
}

void TestKitchenRules::intakeSettlesTheStage()
{
    QFETCH(QString, stage);
    QFETCH(QStringList, sections);
    QFETCH(QString, settled);
    const QJsonObject json = ticketJson("dine in", sections);
    OrderList ticket = OrderList::fromJson(json);
    // The part after "|" is taken from the ticket as parsed, so the comparison also proves that
    // settling changes the stage and leaves the items alone.
    const QString items = describe(ticket).section(QLatin1Char('|'), 1);
    if (stage.isEmpty()) {
        // The live list arrives settled; nothing on the way to the board changes it again.
        fetchLive(json);
        QCOMPARE(describe(*live().tickets().first()), settled + QLatin1Char('|') + items);
        return;
    }
    // Dereferenced unchecked: the stage column must hold a word that WireWords knows.
    ticket.stage = *WireWords::stage(stage);
    QCOMPARE(describe(TicketRules::settleStage(ticket)), settled + QLatin1Char('|') + items);
}

QTEST_MAIN(TestKitchenRules)
#include "tst_kitchen_rules.moc"
