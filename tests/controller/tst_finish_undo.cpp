// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/finish_undo.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "fake_clock.h"
#include "recording_http_server.h"
#include "screen/boards/kot_actions.h"
#include "screen/home/undo_toasts.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_root.h"
#include "ticket_json.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>

// Taking back a finished ticket, on the program's live list and outbox, with the
// back office on loopback: within the grace nothing of the finish is sent, and taking
// it back forgets it for good; once the grace is over it goes as usual.
class TestFinishUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void undoPutsTheTicketBackAndSendsNothing_data();
    void undoPutsTheTicketBackAndSendsNothing();
    void latestFinishIsTakenBackFirst();
    void graceOverSendsTheFinish();
    void noGraceSendsAtOnce_data();
    void noGraceSendsAtOnce();
    void finishesOfOneTicketIdAreEachTheirOwn();
    void undoTooLateSaysSoAndLeavesTheBoard();

private:
    LiveFeed *live() const { return &m_root->live(); }
    Outbox *outbox() const { return &m_root->outbox(); }
    FinishUndo *undo() const { return &m_root->undo(); }
    void fetchLive();
    std::shared_ptr<OrderList> listed(const QString &kotId) const;
    // Finishes a ticket whose items are all ready, as its button does.
    void finish(const QString &kotId);
    // "kot_id item_id:status" of every order update that reached the back office.
    QStringList updates() const;
    // Sends one more change and waits until the back office has it: whatever was
    // to be sent before it has been sent by then, and only `held` changes are left.
    void fence(qsizetype held = 0);

    // The graces and the outbox's holds run on it; it outlives every part.
    FakeClock m_clock;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<KotActions> m_actions;
};

namespace {

const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop";
const QByteArray kUpdate = "/api/MenuMaster/updatePoskotOrder";
const QByteArray kEndTime = "/api/MenuMaster/updatePoskotEndTime";

QJsonObject ticket(int number, const QString &itemStatus, bool withKotId = true, int orderId = 0)
{
    TicketJson json = TicketJson::numbered(number)
                          .orderType("take away")
                          .section(TicketJson::Section("Tandoor")
                                       .categoryIds("3")
                                       .item(TicketJson::Item(QString::number(number * 10))
                                                 .name("Dal")
                                                 .quantity("1")
                                                 .status(itemStatus)
                                                 .categoryId("3"))
                                       .item(TicketJson::Item(QString::number(number * 10 + 1))
                                                 .name("Naan")
                                                 .quantity("2")
                                                 .status("Cancelled")
                                                 .categoryId("3")));
    if (orderId)
        json.orderId(QString::number(orderId));
    if (!withKotId)
        json.set("kot_id", QJsonValue());
    return json;
}

} // namespace

void TestFinishUndo::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    // Three ready tickets and one without a ticket id; the back office's list never
    // changes (nothing finished reaches it).
    const QByteArray live = TicketJson::answer({ticket(1, "Ready"), ticket(2, "Ready"), ticket(3, "Pending"),
                                                ticket(4, "Ready", false), ticket(1, "Ready", true, 201)});
    m_backOffice->setScript([live](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        if (request.path() == kLive)
            answer.body = live;
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    addresses.live = QStringLiteral("http://127.0.0.1:9");
    // The program's parts, signed in to shop 42, on the test's clock without a spread.
    AppRoot::Setup setup = testSetup(addresses);
    setup.clock = &m_clock;
    setup.retryJitter = [] { return 0.0; };
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_root->kitchen().setUndoSeconds(5);
    m_actions = std::make_unique<KotActions>(m_root->live(), m_root->actions(), m_root->kitchen(), nullptr);
    fetchLive();
}

void TestFinishUndo::cleanup()
{
    m_actions.reset();
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

void TestFinishUndo::fetchLive()
{
    QSignalSpy settled(live(), &LiveFeed::fetchSettled);
    live()->refresh();
    QVERIFY(settled.wait());
    QCOMPARE(settled.first().at(0).value<Settled::Outcome>(), Settled::Outcome::Applied);
    // As the board does when it draws them: a ticket with a ready item is complete.
    for (const auto &ticket : live()->tickets()) {
        if (ticket->sectionData->first().itemList->first().status == ItemStatus::Ready)
            ticket->stage = TicketStage::Complete;
    }
}

std::shared_ptr<OrderList> TestFinishUndo::listed(const QString &kotId) const
{
    // KOT-1 is listed twice, in orders 101 and 201: this is the first.
    for (const auto &ticket : live()->tickets()) {
        if (ticket->kotId == kotId && ticket->orderId != QLatin1String("201"))
            return ticket;
    }
    return nullptr;
}

void TestFinishUndo::finish(const QString &kotId)
{
    const std::shared_ptr<OrderList> record = listed(kotId);
    QVERIFY(record);
    m_actions->tapTicketButton(record);
    QCOMPARE(record->stage, TicketStage::Finish);
}

QStringList TestFinishUndo::updates() const
{
    QStringList sent;
    for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(kUpdate)) {
        const QUrlQuery query(QString::fromUtf8(request.target.mid(request.target.indexOf('?') + 1)));
        sent << query.queryItemValue("kot_id") + QLatin1Char(' ') + query.queryItemValue("item_id") + QLatin1Char(':')
                    + query.queryItemValue("item_status");
    }
    sent.sort();
    return sent;
}

void TestFinishUndo::fence(qsizetype held)
{
    QSignalSpy delivered(outbox(), &Outbox::delivered);
    m_root->changes().updateStatus(QStringLiteral("KOT-9"), QStringLiteral("90"), ItemStatus::Ready,
                                   QStringLiteral("42"), QStringLiteral("109"));
    QTRY_VERIFY(std::any_of(delivered.cbegin(), delivered.cend(), [](const QList<QVariant> &signal) {
        return signal.at(0).value<OutboxRecord>().kotId == QLatin1String("KOT-9");
    }));
    QTRY_COMPARE(outbox()->size(), held);
}

void TestFinishUndo::undoPutsTheTicketBackAndSendsNothing_data()
{
    QTest::addColumn<bool>("afterRemoval"); // the finished card has left the board
    QTest::addColumn<bool>("refetch");      // the list was fetched again within the grace

    QTest::newRow("at once") << false << false;
    QTest::newRow("after the card left") << true << false;
    QTest::newRow("after a refetch") << true << true;
}

void TestFinishUndo::undoPutsTheTicketBackAndSendsNothing()
{
    QFETCH(bool, afterRemoval);
    QFETCH(bool, refetch);
    const QStringList order{"KOT-3", "KOT-2", "KOT-1", "KOT-1"};
    const auto kotIds = [this] {
        QStringList ids;
        for (const auto &ticket : live()->tickets()) {
            if (!ticket->kotId.value_or(QString()).isEmpty()) // the one without stays listed last
                ids << *ticket->kotId;
        }
        return ids;
    };
    QCOMPARE(kotIds(), order);
    const std::shared_ptr<OrderList> before = listed("KOT-2");
    const OrderList copy = *before;
    m_backOffice->clearRequests();

    finish("KOT-2");
    QCOMPARE(undo()->finishes().size(), 1);
    QCOMPARE(outbox()->size(), 3); // the item, the end time, the ticket: all held
    if (afterRemoval)
        QTRY_COMPARE(kotIds(), (QStringList{"KOT-3", "KOT-1", "KOT-1"}));
    if (refetch) {
        // The back office still lists the ticket; the held finish keeps it off.
        fetchLive();
        QCOMPARE(kotIds(), (QStringList{"KOT-3", "KOT-1", "KOT-1"}));
    }

    QSignalSpy ended(undo(), &FinishUndo::ended);
    QVERIFY(undo()->undoLatest());
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), true);
    QVERIFY(undo()->isEmpty());
    QCOMPARE(outbox()->size(), 0);
    QCOMPARE(kotIds(), order);
    const std::shared_ptr<OrderList> back = listed("KOT-2");
    QCOMPARE(back->stage, copy.stage);
    QCOMPARE(back->isTimerStopped, false);
    QCOMPARE(back->sectionData->first().itemList->first().status, ItemStatus::Ready);
    QCOMPARE(back->sectionData->first().itemList->last().status, ItemStatus::Cancelled);
    // Its timer counts on.
    const qint64 elapsed = back->elapsedSeconds;
    QSignalSpy ticked(live(), &LiveFeed::timersAdvanced);
    QVERIFY(ticked.wait());
    QVERIFY(back->elapsedSeconds > elapsed);

    fence();
    QCOMPARE(updates(), QStringList{"KOT-9 90:2"});
    QCOMPARE(m_backOffice->requestsTo(kEndTime).size(), 0);
    if (refetch) {
        fetchLive();
        QCOMPARE(kotIds(), order);
    }
}

void TestFinishUndo::latestFinishIsTakenBackFirst()
{
    finish("KOT-1");
    finish("KOT-2");
    QCOMPARE(undo()->finishes().size(), 2);
    QVERIFY(undo()->undoLatest());
    QCOMPARE(undo()->finishes().size(), 1);
    QCOMPARE(undo()->finishes().first().kotId, QStringLiteral("KOT-1"));
    QCOMPARE(listed("KOT-2")->stage, TicketStage::Complete);
    QCOMPARE(listed("KOT-1")->stage, TicketStage::Finish);
    QVERIFY(undo()->undoLatest());
    QVERIFY(!undo()->undoLatest());
    QCOMPARE(listed("KOT-1")->stage, TicketStage::Complete);
}

void TestFinishUndo::graceOverSendsTheFinish()
{
    m_backOffice->clearRequests();
    QSignalSpy ended(undo(), &FinishUndo::ended);
    finish("KOT-1");
    m_clock.advance(4999);
    QCoreApplication::processEvents();
    QCOMPARE(ended.size(), 0);
    QCOMPARE(m_backOffice->requestsTo(kUpdate).size(), 0);
    m_clock.advance(1);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QVERIFY(!undo()->undoLatest());
    QTRY_COMPARE(updates(), (QStringList{"KOT-1 10:3", "KOT-1 :3"}));
    QTRY_COMPARE(m_backOffice->requestsTo(kEndTime).size(), 1);
    QTRY_COMPARE(outbox()->size(), 0); // the notifications too
    QTRY_VERIFY(!listed("KOT-1"));
}

void TestFinishUndo::noGraceSendsAtOnce_data()
{
    QTest::addColumn<int>("undoSeconds");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("grace of 0") << 0 << "101" << QStringList{"KOT-1 10:3", "KOT-1 :3"};
    // Its held changes could not be told from those of other tickets without an id.
    QTest::newRow("ticket without a ticket id") << 5 << "104" << QStringList{" 40:3", " :3"};
}

void TestFinishUndo::noGraceSendsAtOnce()
{
    QFETCH(int, undoSeconds);
    QFETCH(QString, orderId);
    QFETCH(QStringList, sent);
    m_root->kitchen().setUndoSeconds(undoSeconds);
    m_backOffice->clearRequests();
    const auto &list = live()->tickets();
    const auto record =
        std::find_if(list.cbegin(), list.cend(), [&](const auto &ticket) { return ticket->orderId == orderId; });
    QVERIFY(record != list.cend());
    m_actions->tapTicketButton(*record);
    QCOMPARE((*record)->stage, TicketStage::Finish);
    QVERIFY(undo()->isEmpty());
    QVERIFY(!undo()->undoLatest());
    QTRY_COMPARE(updates(), sent);
    QTRY_COMPARE(m_backOffice->requestsTo(kEndTime).size(), 1);
}

void TestFinishUndo::finishesOfOneTicketIdAreEachTheirOwn()
{
    // KOT-1 twice, in two orders: the end of the first finish's grace sends that
    // finish alone, and the second is still taken back whole.
    m_backOffice->clearRequests();
    finish("KOT-1");
    m_clock.advance(2000);
    const auto &list = live()->tickets();
    const auto other = std::find_if(list.cbegin(), list.cend(), [](const auto &t) { return t->orderId == "201"; });
    QVERIFY(other != list.cend());
    const std::shared_ptr<OrderList> second = *other;
    m_actions->tapTicketButton(second);
    QCOMPARE(second->stage, TicketStage::Finish);
    QCOMPARE(undo()->finishes().size(), 2);

    m_clock.advance(3000);
    QCOMPARE(undo()->finishes().size(), 1);
    QTRY_COMPARE(m_backOffice->requestsTo(kEndTime).size(), 1);
    fence(3);
    const auto sentFor = [this](const QByteArray &orderId) {
        int count = 0;
        for (const auto *path : {&kUpdate, &kEndTime}) {
            for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(*path))
                count += request.target.contains("order_id=" + orderId + '&');
        }
        return count;
    };
    QCOMPARE(sentFor("101"), 3);
    QCOMPARE(sentFor("201"), 0);

    QSignalSpy ended(undo(), &FinishUndo::ended);
    QVERIFY(undo()->undoLatest());
    QCOMPARE(ended.first().at(1).toBool(), true);
    m_clock.advance(60000);
    fence();
    QCOMPARE(sentFor("201"), 0);
    QCOMPARE(std::count_if(list.cbegin(), list.cend(), [](const auto &t) { return t->orderId == "201"; }), 1);
}

void TestFinishUndo::undoTooLateSaysSoAndLeavesTheBoard()
{
    // The hold ran out and the outbox sent the finish just before the cook's undo
    // arrived: the undo says so, and the ticket stays finished.
    m_backOffice->clearRequests();
    finish("KOT-2");
    m_clock.steady += 5000;
    outbox()->sendDue();
    QTRY_VERIFY(!m_backOffice->requestsTo(kUpdate).isEmpty());

    QSignalSpy tooLate(undo(), &FinishUndo::alreadySent);
    QSignalSpy ended(undo(), &FinishUndo::ended);
    QVERIFY(!undo()->undoLatest());
    QCOMPARE(tooLate.size(), 1);
    QCOMPARE(tooLate.first().at(1).toString(), QStringLiteral("KOT-2"));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QTRY_VERIFY(!listed("KOT-2"));
    fence();
    QTRY_COMPARE(m_backOffice->requestsTo(kEndTime).size(), 1);
    QVERIFY(updates().contains("KOT-2 :3"));
    QCOMPARE(UndoToasts::alreadySentText("KOT-2"), QStringLiteral("KOT-2 was already sent"));
}

QTEST_MAIN(TestFinishUndo)
#include "tst_finish_undo.moc"
