// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/outbox.h"
#include "network/api_service.h"
#include "recording_http_server.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_services.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Change = KitchenChanges::Change;
using Outcome = Settled::Outcome;

// The kitchen's changes as the back office and the notification service on loopback
// get them: the request each status or stage makes, that only a change the back
// office took is announced, and what a refusal leaves behind.
class TestKitchenChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both run around each test and around each data row, so every case starts with empty request
    // logs and a fresh outbox.
    void init();
    void cleanup();

    void statusUpdates_data();
    void statusUpdates();
    void refusedUpdateSendsNoNotification();
    void endTimeHasNoNotification();

private:
    using Answer = RecordingHttpServer::Answer;

    // How many changes of `change`'s kind `spy` (on changeSettled) saw end with `outcome`.
    static int settled(const QSignalSpy &spy, Change change, Outcome outcome);

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<RecordingHttpServer> m_notify;
    std::unique_ptr<TestServices> m_services;
    // The changes in memory only, on the system's clock.
    std::unique_ptr<Outbox> m_outbox;
};

namespace {
// Shared by the expected request lines; the end time goes to a different path.
const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";
} // namespace

void TestKitchenChanges::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_notify = std::make_unique<RecordingHttpServer>();
    // Only these two addresses are set, each to its own server, so a request's log tells which
    // service it was meant for.
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_notify->baseUrl();
    // The services come before the outbox, which is given a reference to them.
    m_services = std::make_unique<TestServices>(addresses);
    m_outbox = std::make_unique<Outbox>(nullptr, *m_services);
    // A failure the test does not expect must not pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^erroe : ")));
}

void TestKitchenChanges::cleanup()
{
    // The outbox goes before the services it refers to, and the services before the servers they
    // talk to.
    m_outbox.reset();
    m_services.reset();
    m_backOffice.reset();
    m_notify.reset();
    m_home.reset();
}

int TestKitchenChanges::settled(const QSignalSpy &spy, Change change, Outcome outcome)
{
    int count = 0;
    // The kind of change is the signal's first argument and the outcome its second; each match
    // adds 1.
    for (const QList<QVariant> &arguments : spy)
        count += arguments.at(0).value<Change>() == change && arguments.at(1).value<Outcome>() == outcome;
    return count;
}

void TestKitchenChanges::statusUpdates_data()
{
    QTest::addColumn<bool>("wholeTicket");
    QTest::addColumn<ItemStatus>("status"); // an item's
    QTest::addColumn<TicketStage>("stage"); // a whole ticket's
    QTest::addColumn<QString>("code");      // empty: nothing may be sent

    // Fillers for the column a row doesn't use. statusUpdates reads only the stage when
    // wholeTicket is true and only the status otherwise, so Pending here has no effect on item
    // rows.
    const TicketStage noStage = TicketStage::Pending;
    const ItemStatus noStatus = ItemStatus::Unknown;
    QTest::newRow("item Pending") << false << ItemStatus::Pending << noStage << "1";
    QTest::newRow("item Ready") << false << ItemStatus::Ready << noStage << "2";
    // Served, Picked Up and Delivered all go out as 3, so the back office can't tell them apart
    // from the code.
    QTest::newRow("item Served") << false << ItemStatus::Served << noStage << "3";
    QTest::newRow("item Picked Up") << false << ItemStatus::PickedUp << noStage << "3";
    QTest::newRow("item Delivered") << false << ItemStatus::Delivered << noStage << "3";
    // Cancelled has no code to send: the update must settle as failed without a request.
    QTest::newRow("item Cancelled") << false << ItemStatus::Cancelled << noStage << "";
    // A word the kitchen doesn't know ("ready" in lower case, say) reads as Unknown.
    QTest::newRow("item Unknown") << false << ItemStatus::Unknown << noStage << "";
    // The stages share the items' codes, 1 to 3, and each of them has one.
    QTest::newRow("ticket Pending") << true << noStatus << TicketStage::Pending << "1";
    QTest::newRow("ticket Complete") << true << noStatus << TicketStage::Complete << "2";
    QTest::newRow("ticket Finish") << true << noStatus << TicketStage::Finish << "3";
}

void TestKitchenChanges::statusUpdates()
{
    QFETCH(bool, wholeTicket);
    QFETCH(ItemStatus, status);
    QFETCH(TicketStage, stage);
    QFETCH(QString, code);

    KitchenChanges changes(*m_services, *m_outbox);
    // Attached before the update is made, because a status without a code settles during the call
    // itself.
    QSignalSpy done(&changes, &KitchenChanges::changeSettled);
    const Change change = wholeTicket ? Change::Ticket : Change::Item;
    if (wholeTicket)
        changes.updateKotStatus("KOT-7", stage, "42", "1041");
    else
        changes.updateStatus("KOT-7", "I 5", status, "42", "1041");

    if (code.isEmpty()) {
        // A plain comparison, without waiting: the failure has to be reported by the time
        // updateStatus returns.
        QCOMPARE(settled(done, change, Outcome::Failed), 1);
        // A later update goes through alone: nothing was sent for this status.
        changes.updateKotStatus("KOT-8", TicketStage::Finish, "42", "1042");
        // The notification comes after the back office has taken the change, so by the time it
        // arrives KOT-8's update is in the back office's log. A single entry there means the
        // earlier status left no request.
        QTRY_COMPARE(m_notify->requests().size(), 1);
        QCOMPARE(m_backOffice->requests().size(), 1);
        QVERIFY(m_backOffice->requests().at(0).target.contains("kot_id=KOT-8"));
        return;
    }
    QTRY_COMPARE(settled(done, change, Outcome::Applied), 1);
    QTRY_COMPARE(m_notify->requests().size(), 1);

    QCOMPARE(m_backOffice->requests().size(), 1);
    // The space in "I 5" checks the encoding of ids. The row "item Ready" expects item_id=I%205
    // and item_status=2; the row "ticket Complete" expects an empty item_id with the same code.
    const QByteArray itemId = wholeTicket ? "" : "I%205";
    QCOMPARE(m_backOffice->requests().at(0).requestLine,
             "POST " + kUpdatePath + "?kot_id=KOT-7&order_id=1041&item_id=" + itemId + "&item_status=" + code.toLatin1()
                 + "&shop_id=42 HTTP/1.1");
    // All the values travel in the query, and the body is an empty JSON object.
    QCOMPARE(m_backOffice->requests().at(0).body, QByteArray("{}"));
    const RecordingHttpServer::Request &notification = m_notify->requests().at(0);
    QCOMPARE(notification.requestLine, QByteArray("POST /api/v1/order HTTP/1.1"));
    QCOMPARE(notification.body, QByteArray(R"({"shopId":"42","orderId":"1041"})"));
}

void TestKitchenChanges::refusedUpdateSendsNoNotification()
{
    Answer refused;
    refused.status = 409;
    // The answer depends on the order: 1041 is refused with 409, while others get the default
    // answer, which counts as success. The lambda holds its own copy of the refusal.
    m_backOffice->setScript([refused](const RecordingHttpServer::Request &request) {
        return request.target.contains("order_id=1041") ? refused : Answer();
    });
    KitchenChanges changes(*m_services, *m_outbox);
    QSignalSpy done(&changes, &KitchenChanges::changeSettled);
    // Must be set before the change is made. It also works as a check, since the test fails if the
    // message never comes. The quotes around KOT-7 are part of the printed text.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^\"KOT-7\": the back office refused the change \\(409\\), which is dropped")));
    changes.updateStatus("KOT-7", "I5", ItemStatus::Ready, "42", "1041");
    QTRY_COMPARE(settled(done, Change::Item, Outcome::Failed), 1);

    // A change that succeeds after the refusal shows that the dropped one doesn't block the
    // outbox.
    changes.updateKotStatus("KOT-8", TicketStage::Complete, "42", "1042");
    QTRY_COMPARE(settled(done, Change::Ticket, Outcome::Applied), 1);
    // The only notification is for order 1042, so the refused change to 1041 was not announced.
    QTRY_COMPARE(m_notify->requests().size(), 1);
    QCOMPARE(m_notify->requests().at(0).body, QByteArray(R"({"shopId":"42","orderId":"1042"})"));

    // A notification the service refuses is a console line and nothing more.
    Answer broken;
    broken.status = 400;
    // Only the notification service refuses now; the back office's script still accepts order
    // 1042.
    m_notify->setAnswer("/api/v1/order", broken);
    QTest::ignoreMessage(QtWarningMsg, "erroe : the server answered with status 400");
    changes.updateKotStatus("KOT-8", TicketStage::Finish, "42", "1042");
    // The second applied ticket change, counting the one above. The outcome follows the back
    // office's answer, so a refused notification doesn't turn it into a failure.
    QTRY_COMPARE(settled(done, Change::Ticket, Outcome::Applied), 2);
    QTRY_COMPARE(m_notify->requests().size(), 2);
    // Neither the change that was dropped nor those that were applied may stay in the outbox.
    QTRY_COMPARE(m_outbox->size(), 0);
    // No request is left behind by what sent them.
    QTRY_VERIFY(m_outbox->findChildren<ApiService *>().isEmpty());
}

void TestKitchenChanges::endTimeHasNoNotification()
{
    KitchenChanges changes(*m_services, *m_outbox);
    QSignalSpy done(&changes, &KitchenChanges::changeSettled);
    changes.stopTimerForKot("1041", "KOT-7", "42");
    QTRY_COMPARE(settled(done, Change::EndTime, Outcome::Applied), 1);
    QCOMPARE(m_backOffice->requests().size(), 1);
    const QByteArray target = m_backOffice->requests().at(0).target;
    // The two raw strings join into one pattern, anchored at both ends, so an added or reordered
    // parameter fails. Here order_id comes before kot_id, the other way round from the status
    // updates. On failure the target itself is printed.
    QVERIFY2(QRegularExpression(R"(^/api/MenuMaster/updatePoskotEndTime\?order_id=1041&kot_id=KOT-7&shop_id=42)"
                                R"(&end_time=\d{4}-\d\d-\d\d%20\d\d%3A\d\d%3A\d\d\.\d{3}(\d{3})?$)")
                 .match(QString::fromLatin1(target))
                 .hasMatch(),
             target);

    // A refused end time ends with its console line, and no notification either.
    Answer refused;
    refused.status = 404;
    // Replaces the default answer for every request from here on, so the same call that succeeded
    // above is now refused.
    m_backOffice->setScript([refused](const RecordingHttpServer::Request &) { return refused; });
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^\"KOT-7\": the back office refused the change \\(404\\), which is dropped: "
                                          "end time, GET ")));
    changes.stopTimerForKot("1041", "KOT-7", "42");
    // Counted by outcome, so the earlier applied end time doesn't add to this total.
    QTRY_COMPARE(settled(done, Change::EndTime, Outcome::Failed), 1);
    // Covers both end times, the accepted one and the refused one.
    QCOMPARE(m_notify->requests().size(), 0);
}

// No display is needed: the servers, services and waits use only the core event loop.
QTEST_GUILESS_MAIN(TestKitchenChanges)
#include "tst_kitchen_changes.moc"
