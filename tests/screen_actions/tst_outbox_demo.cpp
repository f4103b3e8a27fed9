// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/app_utils.h"
#include "demo_backoffice.h"
#include "model/order_list.h"
#include "network/back_office_urls.h"
#include "screen/boards/kot_actions.h"
#include "settings/kitchen_settings.h"
#include "short_request_timeout.h"
#include "status/wire_words.h"
#include "status_names.h"
#include "temp_home.h"
#include "test_root.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Change = KitchenChanges::Change;
using Outcome = Settled::Outcome;

// The kitchen's changes on the demo back office while it can't take them: the
// board keeps the cook's word through refreshes, and once the back office takes
// changes again every one of them arrives, once, in the order the cook made them.
class TestOutboxDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs this before each test function, so both tests start from the demo's own data,
    // an empty request log and a freshly fetched board.
    void init();
    void cleanupTestCase();

    // Must stay the first test: it compares totals of settled operations, and the spy behind them
    // is never cleared between tests.
    void finishedTicketWaitsOutARefusingBackOffice();
    void silentBackOfficeIsTriedAgainAfterTheTimeOut();

private:
    // The program's parts, with the outbox's file in the test's home; `limits` are the
    // ones every request of theirs gets.
    void makeParts(const RequestLimits &limits = {});
    void refresh();
    bool isOnBoard(const QString &kotId) const;
    QStringList demoKotIds(const QString &list) const;
    // The changes the back office stored for an order, in arrival order: update
    // addresses as sent, the end time as "end time".
    QStringList storedChanges(const QString &orderId) const;
    int notificationsOf(const QString &orderId) const;

    TempHome m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    LiveFeed *m_live = nullptr;
    // The live fetches' ends, and the changes'.
    std::unique_ptr<QSignalSpy> m_fetched;
    std::unique_ptr<QSignalSpy> m_settled;
    // Not owned here: the registry takes the outbox over in initTestCase(), and the pointer is
    // dangling once the registry is cleared.
    Outbox *m_outbox = nullptr;
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const QString kEndTimePath = QStringLiteral("/api/MenuMaster/updatePoskotEndTime");
const QString kNotifyPath = QStringLiteral("/api/v1/order");

int count(const QSignalSpy &fetched, Outcome outcome)
{
    int n = 0;
    for (const QList<QVariant> &arguments : fetched)
        n += arguments.at(0).value<Outcome>() == outcome;
    return n;
}

int count(const QSignalSpy &settled, Change change, Outcome outcome)
{
    int n = 0;
    for (const QList<QVariant> &arguments : settled)
        n += arguments.at(0).value<Change>() == change && arguments.at(1).value<Outcome>() == outcome;
    return n;
}

} // namespace

void TestOutboxDemo::initTestCase()
{
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestOutboxDemo::init()
{
    QVERIFY(m_demo->reset());
    QVERIFY(m_demo->clearRequests());
    makeParts();
    if (!QTest::currentTestFailed())
        refresh();
}

void TestOutboxDemo::cleanupTestCase()
{
    m_settled.reset();
    m_fetched.reset();
    m_live = nullptr;
    m_outbox = nullptr;
    m_root.reset();
    m_demo.reset();
}

void TestOutboxDemo::makeParts(const RequestLimits &limits)
{
    // The parts before go first: the outbox's file is theirs until then.
    m_settled.reset();
    m_fetched.reset();
    m_root.reset();
    AppRoot::Setup setup = testSetup(m_demo->addresses(), kShop);
    setup.dataFolder = m_home.path();
    setup.limits = limits;
    m_root = std::make_unique<AppRoot>(std::move(setup));
    // Finishes are sent at once; taking one back has its own tests.
    m_root->kitchen().setUndoSeconds(0);
    m_outbox = &m_root->outbox();
    QTRY_VERIFY(m_outbox->isLoaded());
    m_live = &m_root->live();
    m_fetched = std::make_unique<QSignalSpy>(m_live, &LiveFeed::fetchSettled);
    m_settled = std::make_unique<QSignalSpy>(&m_root->changes(), &KitchenChanges::changeSettled);
}

void TestOutboxDemo::refresh()
{
    const int before = count(*m_fetched, Outcome::Applied);
    m_live->refresh();
    QTRY_VERIFY(count(*m_fetched, Outcome::Applied) > before);
}

bool TestOutboxDemo::isOnBoard(const QString &kotId) const
{
    for (const auto &ticket : m_live->tickets()) {
        if (ticket->kotId == kotId)
            return true;
    }
    return false;
}

QStringList TestOutboxDemo::demoKotIds(const QString &list) const
{
    QStringList ids;
    for (const QJsonValue &ticket : m_demo->tickets(kShop, list))
        ids.append(ticket[QStringLiteral("kot_id")].toString());
    return ids;
}

QStringList TestOutboxDemo::storedChanges(const QString &orderId) const
{
    QStringList changes;
    // The closing '&' ends the id, so a search for order 12 doesn't also find order 123.
    for (const QJsonValue &entry : m_demo->requests({{QStringLiteral("contains"), "order_id=" + orderId + '&'}})) {
        // Refused tries are logged too, so a change counts as stored only when the demo answered
        // 200.
        if (entry[QStringLiteral("status")].toInt() != 200)
            continue;
        const QString path = entry[QStringLiteral("path")].toString();
        if (path == kEndTimePath)
            changes.append(QStringLiteral("end time"));
        else if (path == kUpdatePath)
            changes.append(entry[QStringLiteral("url")].toString());
    }
    return changes;
}

// Counts the bodies that name the order, at most one per request. The closing quote in the search
// text keeps order 12 from matching 123.
int TestOutboxDemo::notificationsOf(const QString &orderId) const
{
    int n = 0;
    for (const QJsonValue &entry : m_demo->requests({{QStringLiteral("path"), kNotifyPath}}))
        n += entry[QStringLiteral("body")].toString().contains("\"orderId\":\"" + orderId + '"');
    return n;
}

void TestOutboxDemo::finishedTicketWaitsOutARefusingBackOffice()
{
    // A pending ticket of the live board, and the changes its two taps make.
    std::shared_ptr<OrderList> ticket;
    for (const auto &candidate : m_live->tickets()) {
        if (candidate->stage == TicketStage::Pending)
            ticket = candidate;
    }
    QVERIFY(ticket);
    const QString kotId = *ticket->kotId;
    const QString orderId = *ticket->orderId;
    const ItemStatus finalStatus = WireWords::finalStatus(WireWords::orderKind(ticket->orderType));
    QStringList items;
    for (const SectionData &section : *ticket->sectionData) {
        for (const ItemList &item : *section.itemList) {
            if (item.status != ItemStatus::Cancelled)
                items.append(*item.itemId);
        }
    }
    QVERIFY(!items.isEmpty());
    auto update = [&](const QString &itemId, int code) {
        return m_root->services()
            .urls()
            .updateOrder(kotId, orderId, itemId, code, kShop)
            .mid(m_demo->addresses().backOffice.size());
    };
    QStringList expected;
    for (const QString &itemId : items)
        expected.append(update(itemId, *WireWords::itemCode(ItemStatus::Ready)));
    expected.append(update(QString(), WireWords::stageCode(TicketStage::Complete)));
    for (const QString &itemId : items)
        expected.append(update(itemId, *WireWords::itemCode(finalStatus)));
    expected.append(QStringLiteral("end time"));
    expected.append(update(QString(), WireWords::stageCode(TicketStage::Finish)));

    // The back office takes no change for now (its lists still answer).
    for (const char *endpoint : {"update-order", "end-time"}) {
        QVERIFY(m_demo->addFault({{"endpoint", endpoint}, {"kind", "status"}, {"status", 503}, {"count", 1000}}));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\"" + kotId
                                                          + "\": .* waits for the back office \\(the "
                                                            "server answered with status 503\\)"));
    KotActions actions(*m_live, m_root->actions(), m_root->kitchen(), nullptr);
    actions.tapTicketButton(ticket);
    QCOMPARE(ticket->stage, TicketStage::Complete);
    actions.tapTicketButton(ticket);
    QCOMPARE(ticket->stage, TicketStage::Finish);
    QCOMPARE(m_outbox->size(), expected.size());
    QTRY_VERIFY_WITH_TIMEOUT(!isOnBoard(kotId), 5000);

    // Refreshes bring the ticket back from the back office; the board keeps it off.
    QTRY_VERIFY(!m_demo->requests({{"path", kUpdatePath}, {"contains", "kot_id=" + kotId + '&'}}).isEmpty());
    for (int round = 0; round < 2; ++round) {
        refresh();
        QVERIFY(demoKotIds(QStringLiteral("open")).contains(kotId));
        QVERIFY(!isOnBoard(kotId));
    }
    QVERIFY(storedChanges(orderId).isEmpty());
    QCOMPARE(notificationsOf(orderId), 0);

    // The back office takes changes again: the next good answer sends them on.
    QVERIFY(m_demo->clearFaults());
    refresh();
    QTRY_VERIFY_WITH_TIMEOUT(m_outbox->size() == 0, 20000);
    QCOMPARE(storedChanges(orderId), expected);
    QCOMPARE(notificationsOf(orderId), expected.size() - 1); // none for the end time
    QCOMPARE(count(*m_settled, Change::Ticket, Outcome::Applied), 2);
    QCOMPARE(count(*m_settled, Change::EndTime, Outcome::Applied), 1);

    // Now the back office itself has the ticket finished.
    refresh();
    QVERIFY(!isOnBoard(kotId));
    QVERIFY(!demoKotIds(QStringLiteral("open")).contains(kotId));
    QVERIFY(demoKotIds(QStringLiteral("served")).contains(kotId));
}

void TestOutboxDemo::silentBackOfficeIsTriedAgainAfterTheTimeOut()
{
    const ShortRequestTimeout timeout;
    QVERIFY(timeout.error().isEmpty());
    makeParts(timeout.limits());
    if (QTest::currentTestFailed())
        return;
    refresh();
    const std::shared_ptr<OrderList> ticket = m_live->tickets().constFirst();
    const QString kotId = *ticket->kotId;
    const QString orderId = *ticket->orderId;
    const QString itemId = *ticket->sectionData->constFirst().itemList->constFirst().itemId;
    QVERIFY(m_demo->addFault({{"endpoint", "update-order"}, {"kind", "never"}, {"count", 1}}));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\"" + kotId
                                                          + "\": .* waits for the back office \\(.*\\); "
                                                            "it is sent again until it arrives$"));
    m_root->changes().updateStatus(kotId, itemId, ItemStatus::Ready, kShop, orderId);
    QTRY_VERIFY_WITH_TIMEOUT(m_outbox->size() == 0, 10000);

    // The first try got no answer and was given up; the second was stored and announced.
    const QJsonArray tries = m_demo->requests({{"path", kUpdatePath}});
    QCOMPARE(tries.size(), 2);
    QCOMPARE(tries[0][QStringLiteral("fault")].toString(), QStringLiteral("never"));
    QCOMPARE(tries[1][QStringLiteral("url")], tries[0][QStringLiteral("url")]);
    QCOMPARE(tries[1][QStringLiteral("status")].toInt(), 200);
    QCOMPARE(notificationsOf(orderId), 1);
}

QTEST_MAIN(TestOutboxDemo)
#include "tst_outbox_demo.moc"
