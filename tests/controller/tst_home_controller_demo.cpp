// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/home_controller.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/ticket_order.h"
#include "demo_backoffice.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_root.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using Operation = HomeController::Operation;
using Outcome = Settled::Outcome;
using Change = KitchenChanges::Change;

// The board controller, the live feed and the kitchen's changes against the demo back
// office, driven with the calls the home screen and the KOT board make, checked in the
// back office's request log and state.
class TestHomeControllerDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs the slots in the order they are declared. itemAndTicketUpdates needs the live
    // list that startUpFetches filled, and its expected fetch count includes that first fetch, so
    // the two can't be swapped.
    void startUpFetches();
    void itemAndTicketUpdates();
    void cleanupTestCase();

private:
    // These three counters run over everything their spy has recorded since initTestCase. The
    // spies are never cleared, so the totals a test waits for build up from one test to the next.
    int settled(Operation operation, Outcome outcome) const;
    int fetches(Outcome outcome) const;
    int changes(Change change, Outcome outcome) const;
    QJsonObject storedTicket(const QString &kotId) const;

    // Declared first, so it is built before the back office and the program's parts and destroyed
    // after them.
    TempHome m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    // The program's parts, signed in to the shop; the changes stay in memory.
    std::unique_ptr<AppRoot> m_root;
    // These three point into m_root and own nothing; they are valid only between initTestCase and
    // the reset of m_root.
    HomeController *m_controller = nullptr;
    LiveFeed *m_live = nullptr;
    KitchenChanges *m_changes = nullptr;
    std::unique_ptr<QSignalSpy> m_settled;
    std::unique_ptr<QSignalSpy> m_fetched;
    std::unique_ptr<QSignalSpy> m_changed;
};

namespace {
// The expected addresses and notification bodies below spell this number out, so a change here has
// to be made there too.
const QString kShop = QStringLiteral("42");

// Tickets that share an order collapse into one entry: three tickets of orders A, A and B give a
// set of 2.
QSet<QString> orderIdsOf(const QJsonArray &tickets)
{
    QSet<QString> ids;
    for (const QJsonValue &ticket : tickets)
        ids.insert(ticket[QStringLiteral("order_id")].toString());
    return ids;
}
} // namespace

void TestHomeControllerDemo::initTestCase()
{
    m_demo = std::make_unique<DemoBackOffice>();
    // A failed check returns from here with m_root still null. Qt Test then skips the tests and
    // goes on to cleanupTestCase, where resetting null pointers does nothing.
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    m_controller = &m_root->boards();
    m_live = &m_root->live();
    m_changes = &m_root->changes();
    // The spies are attached before the first test asks for anything, so their counts cover each
    // fetch and change the tests start.
    m_settled = std::make_unique<QSignalSpy>(m_controller, &HomeController::operationSettled);
    m_fetched = std::make_unique<QSignalSpy>(m_live, &LiveFeed::fetchSettled);
    m_changed = std::make_unique<QSignalSpy>(m_changes, &KitchenChanges::changeSettled);
}

void TestHomeControllerDemo::cleanupTestCase()
{
    // Taken down in reverse: first the spies on objects that m_root owns, then the borrowed
    // pointers, then the program's parts, and last the back office whose addresses they were
    // given.
    m_changed.reset();
    m_fetched.reset();
    m_settled.reset();
    m_changes = nullptr;
    m_live = nullptr;
    m_controller = nullptr;
    m_root.reset();
    m_demo.reset();
}

int TestHomeControllerDemo::settled(Operation operation, Outcome outcome) const
{
    int count = 0;
    // The operation is the signal's first argument and the outcome its third. Each comparison adds
    // 0 or 1, so four applied count fetches and one failed give 4 for Applied.
    for (const QList<QVariant> &arguments : *m_settled)
        count += arguments.at(0).value<Operation>() == operation && arguments.at(2).value<Outcome>() == outcome;
    return count;
}

int TestHomeControllerDemo::fetches(Outcome outcome) const
{
    int count = 0;
    for (const QList<QVariant> &arguments : *m_fetched)
        count += arguments.at(0).value<Outcome>() == outcome;
    return count;
}

int TestHomeControllerDemo::changes(Change change, Outcome outcome) const
{
    int count = 0;
    for (const QList<QVariant> &arguments : *m_changed)
        count += arguments.at(0).value<Change>() == change && arguments.at(1).value<Outcome>() == outcome;
    return count;
}

// Reads the back office's own state, not the program's copy of it. An unknown ticket gives an
// empty object, in which later lookups find nothing instead of failing.
QJsonObject TestHomeControllerDemo::storedTicket(const QString &kotId) const
{
    for (const QJsonValue &ticket : m_demo->tickets(kShop))
        if (ticket[QStringLiteral("kot_id")].toString() == kotId)
            return ticket.toObject();
    return {};
}

void TestHomeControllerDemo::startUpFetches()
{
    // The address list below is compared whole, so requests logged before this point must be gone.
    QVERIFY(m_demo->clearRequests());
    // Four calls and one refresh make the five requests expected below. Only 3, 1 and 4 appear
    // there as a status_id; "5" does not go out as one.
    for (const char *status : {"3", "1", "5", "4"})
        m_controller->getTabBarLength(status);
    m_live->refresh();
    // The fetches are asynchronous. QTRY_COMPARE keeps the event loop running until the count is
    // reached or its time is up, and what follows reads results that exist only after that.
    QTRY_COMPARE(settled(Operation::CountFetch, Outcome::Applied), 4);
    QTRY_COMPARE(fetches(Outcome::Applied), 1);

    QStringList urls;
    for (const QJsonValue &entry : m_demo->requests({{"service", "backoffice"}}))
        urls.append(entry[QStringLiteral("url")].toString());
    // Arrival order is not part of the expectation, so the log is sorted. The expected list must
    // be kept in sorted order as well, and an extra back office request fails the comparison.
    urls.sort();
    QCOMPARE(urls, QStringList({"/api/MenuMaster/GetCancelledPosKot?shop_id=42",
                                "/api/MenuMaster/GetPoskotForShop?&shop_id=42",
                                "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=1",
                                "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=3",
                                "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=4"}));

    // Covers null before the size is read, and rules out a match of 0 with 0 on the next line.
    QVERIFY(m_controller->servedTickets() && !m_controller->servedTickets()->isEmpty());
    QCOMPARE(m_controller->servedTickets()->size(), m_demo->tickets(kShop, "served").size());
    QCOMPARE(m_controller->cancelKotCount(), m_demo->tickets(kShop, "cancelled").size());
    QCOMPARE(m_controller->pendingKotModel().ticketCount(), m_demo->tickets(kShop, "pending").size());
    qsizetype withCancelledItems = 0;
    // A ticket that is itself cancelled is left out here, whatever the case of the word. With
    // three tickets listed and one of them cancelled as a whole, the expected count is 2.
    for (const QJsonValue &ticket : m_demo->tickets(kShop, "cancelled-items"))
        withCancelledItems +=
            ticket[QStringLiteral("kot_status")].toString().compare("Cancelled", Qt::CaseInsensitive) != 0;
    QCOMPARE(m_controller->cancelItemsCount(), withCancelledItems);

    // The live list: one ticket per open order, highest ticket number first.
    const QJsonArray open = m_demo->tickets(kShop, "open");
    QCOMPARE(m_live->tickets().size(), orderIdsOf(open).size());
    QSet<QString> orders;
    // Starting at the largest value lets any first ticket pass. After that each number must be
    // strictly lower: 12, 9, 9 fails at the third. An id without a number becomes -1 and fails the
    // check for being positive.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const auto &ticket : m_live->tickets()) {
        QVERIFY(!orders.contains(*ticket->orderId));
        orders.insert(*ticket->orderId);
        const qint64 number = TicketOrder::ticketNumber(ticket->kotId).value_or(-1);
        QVERIFY(number > 0 && number < previous);
        previous = number;
    }
    QVERIFY(m_live->tickTimer()->isActive());
    QVERIFY(m_controller->pendingKotTimer()->isActive());
}

void TestHomeControllerDemo::itemAndTicketUpdates()
{
    // The list comes from the previous test's fetch; constFirst below must not be called on an
    // empty one.
    QVERIFY(!m_live->tickets().isEmpty());
    // A shared pointer of its own keeps this ticket alive when the refresh at the end changes the
    // list.
    const std::shared_ptr<OrderList> ticket = m_live->tickets().constFirst();
    QVERIFY(ticket->sectionData && !ticket->sectionData->isEmpty());
    const ItemList item = ticket->sectionData->constFirst().itemList->constFirst();
    const QString kotId = *ticket->kotId;
    const QString orderId = *ticket->orderId;
    const QString itemId = *item.itemId;
    QVERIFY(m_demo->clearRequests());

    // One item made ready, as the KOT board's status selector does.
    m_changes->updateStatus(kotId, itemId, ItemStatus::Ready, kShop, orderId);
    QTRY_COMPARE(changes(Change::Item, Outcome::Applied), 1);
    // Only one notification may follow the change. The log is not cleared again in this test, so
    // later counts include this entry.
    QJsonArray notified = m_demo->waitForRequests({{"path", "/api/v1/order"}}, 1);
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified[0][QStringLiteral("body")].toString(),
             QStringLiteral(R"({"shopId":"42","orderId":"%1"})").arg(orderId));
    const QJsonArray itemUpdate = m_demo->requests({{"path", "/api/MenuMaster/updatePoskotOrder"}});
    QCOMPARE(itemUpdate.size(), 1);
    QCOMPARE(
        itemUpdate[0][QStringLiteral("url")].toString(),
        QStringLiteral("/api/MenuMaster/updatePoskotOrder?kot_id=%1&order_id=%2&item_id=%3&item_status=2&shop_id=42")
            .arg(kotId, orderId, itemId));
    QCOMPARE(itemUpdate[0][QStringLiteral("status")].toInt(), 200);
    // The sequence numbers show the order: the back office had the update before the order was
    // announced.
    QVERIFY(itemUpdate[0][QStringLiteral("seq")].toInt() < notified[0][QStringLiteral("seq")].toInt());
    bool itemReady = false;
    // If the ticket were missing, storedTicket's empty object would give no sections to walk and
    // itemReady would stay false.
    for (const QJsonValue &section : storedTicket(kotId)[QStringLiteral("sectionData")].toArray())
        for (const QJsonValue &line : section[QStringLiteral("itemList")].toArray())
            itemReady |= line[QStringLiteral("item_id")].toString() == itemId
                         && line[QStringLiteral("item_status")].toString() == QLatin1String("Ready");
    QVERIFY(itemReady);

    // The whole ticket finished, as the ticket button does.
    m_changes->stopTimerForKot(orderId, kotId, kShop);
    m_changes->updateKotStatus(kotId, TicketStage::Finish, kShop, orderId);
    QTRY_COMPARE(changes(Change::EndTime, Outcome::Applied), 1);
    QTRY_COMPARE(changes(Change::Ticket, Outcome::Applied), 1);
    // Two in all: one for the item and one for the whole ticket. The end time adds none.
    QCOMPARE(m_demo->waitForRequests({{"path", "/api/v1/order"}}, 2).size(), 2);
    const QJsonArray ticketUpdate = m_demo->requests({{"path", "/api/MenuMaster/updatePoskotOrder"}});
    QCOMPARE(ticketUpdate.size(), 2);
    // Index 1 is the second update, after the item's at 0. A whole ticket is sent with item_id
    // present but empty, and finishing it has the code 3.
    QCOMPARE(ticketUpdate[1][QStringLiteral("url")].toString(),
             QStringLiteral("/api/MenuMaster/updatePoskotOrder?kot_id=%1&order_id=%2&item_id=&item_status=3&shop_id=42")
                 .arg(kotId, orderId));
    const QJsonArray endTime = m_demo->requests({{"path", "/api/MenuMaster/updatePoskotEndTime"}});
    QCOMPARE(endTime.size(), 1);
    QCOMPARE(endTime[0][QStringLiteral("status")].toInt(), 200);
    // The time is percent-encoded and comes last in the address: 18:30:05.123 appears as
    // 18%3A30%3A05.123. Three or six fractional digits are accepted.
    QVERIFY(QRegularExpression(QStringLiteral(R"(&end_time=\d{4}-\d\d-\d\d%20\d\d%3A\d\d%3A\d\d\.\d{3}(\d{3})?$)"))
                .match(endTime[0][QStringLiteral("url")].toString())
                .hasMatch());
    bool served = false;
    for (const QJsonValue &stored : m_demo->tickets(kShop, "served"))
        served |= stored[QStringLiteral("kot_id")].toString() == kotId;
    QVERIFY(served);

    // The next live fetch no longer has it.
    m_live->refresh();
    // Two, because the fetch in startUpFetches is still counted.
    QTRY_COMPARE(fetches(Outcome::Applied), 2);
    for (const auto &live : m_live->tickets())
        QVERIFY(live->kotId != kotId);
}

// Runs the tests under a QCoreApplication, which gives the waits an event loop without needing a
// display. The moc include below is required because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestHomeControllerDemo)
#include "tst_home_controller_demo.moc"
