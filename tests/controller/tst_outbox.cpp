// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"
#include "controller/retry_backoff.h"
#include "fake_clock.h"
#include "model/ticket_key.h"
#include "network/api_service.h"
#include "network/back_office_urls.h"
#include "offline_store/frame_codec.h"
#include "offline_store/outbox_store.h"
#include "outbox_records.h"
#include "recording_http_server.h"
#include "settings/service_addresses.h"
#include "test_services.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The outbox against a back office and a notification service on loopback, with
// clocks and a retry spread the test sets: when changes go, in which order, what a
// failure and a refusal do, holds, pauses, and what the file keeps across a restart.
class TestOutbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no test sees
    // the servers, folder or clock of another.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name without the ending and
    // runs the latter once per row. Rename both together, or the test finds no rows to fetch from.
    void backoff_data();
    void backoff();
    void worthRetrying_data();
    void worthRetrying();
    void failedChangeWaitsForItsRetry();
    void successElsewhereBringsRetriesForward();
    void ticketsKeepTheirOrderAndDontWaitForEachOther();
    void refusalDropsTheChange();
    void notificationsGoInALineOfTheirOwn();
    void heldChangesWaitUntilReleased();
    void holdsAreEachTheirOwn();
    void holdsRunOnTheSteadyClock_data();
    void holdsRunOnTheSteadyClock();
    void droppingAHoldThatRanOutTakesNothingBack();
    void failingChangeBecomesStuck();
    void stuckChangeCanBeDiscardedOrTriedAgain();
    void ticketsAreKeptApartByOrder();
    void pausedOutboxKeepsItsChanges();
    void changeIsOnDiskBeforeItIsSent();
    void restartSendsWhatWasLeft();
    void restartSendsHeldChangesAtOnce();
    void unknownKindsAreKeptAndNeverSent();
    void damagedChangeCostsNoLaterOne();

private:
    using Answer = RecordingHttpServer::Answer;

    // The clocks and spread the outbox under test reads.
    struct Clock : FakeClock
    {
        // Position within the retry spread, from -1 (20 % shorter) to 1 (20 % longer). At 0 the
        // delays are the plain 1, 2, 4 s, which is what tests that compare exact waits count on.
        double jitter = 0;
    };
    Outbox::Timing timing() const
    {
        // The lambda captures the bare pointer and reads the jitter at each call, so a test may
        // change it after the outbox is built. The clock has to outlive the outbox; it does, since
        // outboxes are locals of the tests and the clock is replaced in init().
        Clock *clock = m_clock.get();
        return {clock, [clock] { return clock->jitter; }};
    }
    // Each call makes a new store on the same folder. The restart tests rely on this: a second
    // outbox reads what the first one left there, once the first has gone out of scope.
    std::unique_ptr<OutboxStore> store() const { return std::make_unique<OutboxStore>(m_folder->path()); }
    // The file the store keeps in its folder. Tests read it to see what was written and write it
    // by hand before an outbox loads, so the name has to match the store's own.
    QString dataPath() const { return m_folder->path() + QStringLiteral("/outbox.store"); }
    QList<QByteArray> updateTargets() const;
    static void waitForLoad(const Outbox &outbox);
    // A change for the test's own back office.
    OutboxRecord itemUpdate(const QString &kotId, const QString &itemId, const QString &word) const
    {
        // The leading :: is needed: without it the name would find this three-argument member and
        // not the free function. The URLs come from the test's services, so the record points at
        // the loopback back office and can be made only after init().
        return ::itemUpdate(kotId, itemId, word, m_services->access().urls());
    }

    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<RecordingHttpServer> m_notify;
    std::unique_ptr<TestServices> m_services;
};

namespace {

// Serves both to pick the update requests out of all requests and, by its length, to cut the path
// off their targets.
const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";

// With hold set, the server keeps the request unanswered until the test passes it to answerHeld(),
// which lets a test look at the outbox while a change is under way.
RecordingHttpServer::Answer withStatus(int status, bool hold = false)
{
    RecordingHttpServer::Answer answer;
    answer.status = status;
    answer.hold = hold;
    return answer;
}

// Flattens the records carried by a signal into "kind ticket item" strings, so that one comparison
// checks both what was delivered and in which order. A notification has no item id, so its string
// ends in a space: "notify KOT-1 ".
QStringList kinds(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &signal : spy) {
        const auto record = signal.at(0).value<OutboxRecord>();
        list.append(record.kind + QLatin1Char(' ') + record.kotId + QLatin1Char(' ') + record.itemId);
    }
    return list;
}

} // namespace

void TestOutbox::init()
{
    m_clock = std::make_unique<Clock>();
    m_folder = std::make_unique<QTemporaryDir>();
    // The servers come before the services because their base URLs go into the addresses the
    // services are built from.
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_notify = std::make_unique<RecordingHttpServer>();
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_notify->baseUrl();
    m_services = std::make_unique<TestServices>(addresses);
    // Every console line a test expects, it names.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void TestOutbox::cleanup()
{
    // Taken down in the reverse of the dependencies: the services, which hold the servers'
    // addresses, go before the servers, and the folder goes last. The clock stays until the next
    // init() replaces it.
    m_services.reset();
    m_backOffice.reset();
    m_notify.reset();
    m_folder.reset();
}

// Returns what follows the path in each update request. The list is built anew at each call, so
// calling it inside a QTRY macro sees requests that have come in since.
QList<QByteArray> TestOutbox::updateTargets() const
{
    QList<QByteArray> targets;
    for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(kUpdatePath))
        targets.append(request.target.mid(kUpdatePath.size()));
    return targets;
}

void TestOutbox::waitForLoad(const Outbox &outbox)
{
    // Waits with the event loop running, up to 10 s. It ends the program on a timeout because a
    // QVERIFY here would return from this helper alone, and the test would go on with an outbox
    // that has not loaded.
    if (!QTest::qWaitFor([&outbox] { return outbox.isLoaded(); }, 10000))
        qFatal("the outbox did not load in time");
}

// The rows follow from 1000 ms doubled per further failure, capped at 60000 ms, then multiplied by
// 1 + 0.2 × jitter. The third failure at jitter 0.5 gives 4000 × 1.1 = 4400.
void TestOutbox::backoff_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<qint64>("milliseconds");

    QTest::newRow("first failure") << 1 << 0.0 << qint64(1000);
    QTest::newRow("second") << 2 << 0.0 << qint64(2000);
    QTest::newRow("third") << 3 << 0.0 << qint64(4000);
    QTest::newRow("sixth") << 6 << 0.0 << qint64(32000);
    // Doubling would give 64000 here, the first value above the cap.
    QTest::newRow("seventh reaches the cap") << 7 << 0.0 << qint64(60000);
    // Ninety-nine doublings would not fit into 64 bits, so this row also checks that a large count
    // ends at the cap and does not overflow.
    QTest::newRow("hundredth stays at the cap") << 100 << 0.0 << qint64(60000);
    QTest::newRow("20 % shorter") << 1 << -1.0 << qint64(800);
    QTest::newRow("20 % longer") << 1 << 1.0 << qint64(1200);
    // The spread is applied after the cap, so a delay can exceed 60 s: 60000 × 1.2 = 72000.
    QTest::newRow("cap, 20 % longer") << 7 << 1.0 << qint64(72000);
    QTest::newRow("cap, 20 % shorter") << 9 << -1.0 << qint64(48000);
    QTest::newRow("half the spread") << 3 << 0.5 << qint64(4400);
}

void TestOutbox::backoff()
{
    QFETCH(int, failures);
    QFETCH(double, jitter);
    QFETCH(qint64, milliseconds);
    QCOMPARE(RetryBackoff::delay(failures, jitter).count(), milliseconds);
}

void TestOutbox::worthRetrying_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("retried");

    // 302 belongs here as well: stuckChangeCanBeDiscardedOrTriedAgain() uses it as a failure that
    // keeps a change in the outbox.
    for (int status : {0, 408, 429, 500, 502, 503, 504, 302})
        QTest::addRow("%d", status) << status << true;
    // The other 4xx codes are final answers. Of these, 409 is the one refusalDropsTheChange()
    // sends to see a change dropped without a second try.
    for (int status : {400, 401, 403, 404, 405, 409, 410, 413, 422})
        QTest::addRow("%d", status) << status << false;
}

void TestOutbox::worthRetrying()
{
    QFETCH(int, status);
    QFETCH(bool, retried);
    QCOMPARE(RetryBackoff::isWorthRetrying(status), retried);
}

void TestOutbox::failedChangeWaitsForItsRetry()
{
    int failures = 3;
    // The counter is captured by reference and lowered with each request: the first three see 3, 2
    // and 1 and get 503, the fourth sees 0 and gets 200.
    m_backOffice->setScript(
        [&failures](const RecordingHttpServer::Request &) { return withStatus(failures-- > 0 ? 503 : 200); });
    m_clock->jitter = 0.5;
    // With nullptr for the store the outbox works without a file, so there is no load to wait for.
    Outbox outbox(nullptr, *m_services, timing());
    QSignalSpy delivered(&outbox, &Outbox::delivered);
    // One expected message covers one warning. Three failures follow, and since init() makes other
    // warnings fail the test, this also checks that the later failures of the same change stay
    // silent.
    QTest::ignoreMessage(QtWarningMsg, "\"KOT-1\": \"Burger\" → Ready waits for the back office (the server "
                                       "answered with status 503); it is sent again until it arrives");
    outbox.add(itemUpdate("KOT-1", "77", "Ready"));
    QCOMPARE(outbox.size(), 1);
    QCOMPARE(outbox.entries().first().record.madeAtMs, m_clock->wall);

    // 1, 2 and 4 s, each 10 % longer, counted from each failure.
    int tries = 0;
    for (const qint64 wait : {1100, 2200, 4400}) {
        ++tries;
        // The wait for the attempt count matters: the retry time is set when the failure is
        // recorded, and the fake steady clock stands still until the test moves it, so the
        // remaining time can be compared exactly.
        QTRY_COMPARE(outbox.entries().first().record.attempts, tries);
        const Outbox::Entry entry = outbox.entries().first();
        QVERIFY(!entry.sending);
        QCOMPARE(entry.record.lastError, QStringLiteral("the server answered with status 503"));
        QCOMPARE(entry.retryInMs, wait);
        // One millisecond short of the retry nothing may go, and at the very millisecond it must.
        // The clock is set by hand here, so the test calls sendDue() itself each time.
        m_clock->steady += wait - 1;
        outbox.sendDue();
        QVERIFY(!outbox.entries().first().sending);
        m_clock->steady += 1;
        outbox.sendDue();
        // No event loop runs between the two calls, so sendDue() has to mark the entry as under
        // way before it returns.
        QVERIFY(outbox.entries().first().sending);
        QTRY_COMPARE(m_backOffice->requests().size(), tries + 1);
    }
    // One added change gives two deliveries: the item update and, after it, the notification it
    // leads to.
    QTRY_COMPARE(delivered.size(), 2);
    QCOMPARE(kinds(delivered), (QStringList{"item KOT-1 77", "notify KOT-1 "}));
    QCOMPARE(outbox.size(), 0);
    // Three failures and one success make four requests, all with the same target: a retry repeats
    // the stored URL unchanged.
    QCOMPARE(updateTargets(), QList<QByteArray>(4, updateTargets().first()));
}

void TestOutbox::successElsewhereBringsRetriesForward()
{
    bool down = true;
    // Fails the update path alone. Other back office paths answer 200, so a request to /ping can
    // succeed while the change is still failing.
    m_backOffice->setScript([&down](const RecordingHttpServer::Request &request) {
        return withStatus(down && request.path() == kUpdatePath ? 500 : 200);
    });
    Outbox outbox(nullptr, *m_services, timing());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\"KOT-1\": \"Burger\" → Ready waits for "
                                                                         "the back office")));
    outbox.add(itemUpdate("KOT-1", "77", "Ready"));
    // Two waited-out retries bring the change to its third failure, whose delay of 4000 ms leaves
    // room to see it shortened.
    for (const qint64 wait : {1000, 2000}) {
        QTRY_COMPARE(outbox.entries().first().retryInMs, wait);
        m_clock->steady += wait;
        outbox.sendDue();
    }
    QTRY_COMPARE(outbox.entries().first().retryInMs, 4000);
    // The script reads this by reference, so updates succeed from here on, but nothing is sent
    // yet: the change still has its 4 s to wait.
    down = false;

    // The notification service being there says nothing about the back office.
    // A request of the program's own: through its network access, told to its success feed.
    ApiService api(m_services->network().manager(), m_services->successes());
    bool answered = false;
    // The success is reported under the notification service, so it must leave the back office's
    // retry time at 4000.
    api.sendChange(SuccessFeed::Service::Notification, "POST", m_notify->baseUrl() + "/ping", "{}",
                   [&answered](const ApiResult &) { answered = true; });
    QTRY_VERIFY(answered);
    QCOMPARE(outbox.entries().first().retryInMs, 4000);

    // Any success of the back office's: the waiting change goes now, not 4 s later,
    // though never sooner than a second after its last failure.
    m_clock->steady += 400;
    answered = false;
    api.getData(m_backOffice->baseUrl() + "/ping", [&answered](const ApiResult &) { answered = true; });
    QTRY_VERIFY(answered);
    // 400 ms have passed since the last failure. The success cuts the remaining 3600 ms down to
    // what is missing from one full second: 1000 - 400 = 600.
    QCOMPARE(outbox.entries().first().retryInMs, 600);
    m_clock->advance(600);
    api.getData(m_backOffice->baseUrl() + "/ping", [](const ApiResult &) {});
    // Three failed tries and the one that gets through.
    QTRY_COMPARE(updateTargets().size(), 4);
    QTRY_COMPARE(outbox.size(), 0);
}

void TestOutbox::ticketsKeepTheirOrderAndDontWaitForEachOther()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &request) {
        // The trailing & makes the match exact: without it "item_id=1" would also match an item
        // 10, and "KOT-1" a ticket KOT-12.
        return withStatus(200, request.target.contains("kot_id=KOT-1&") && request.target.contains("item_id=1&"));
    });
    Outbox outbox(nullptr, *m_services, timing());
    outbox.add(itemUpdate("KOT-1", "1", "Ready"));
    outbox.add(itemUpdate("KOT-1", "2", "Ready"));
    outbox.add(itemUpdate("KOT-2", "3", "Ready"));

    // KOT-1's first change is held by the back office; its second waits for it, and
    // KOT-2 goes its own way meanwhile, notification and all.
    QTRY_COMPARE(outbox.size(), 2);
    QCOMPARE(m_notify->requests().size(), 1);
    QCOMPARE(m_backOffice->heldRequests().size(), 1);
    // The first update of each ticket. KOT-1's second has not been sent, and since the two tickets
    // are independent, the next check accepts either order of arrival.
    QCOMPARE(updateTargets().size(), 2);
    QVERIFY(updateTargets().at(0).contains("kot_id=KOT-1&") || updateTargets().at(1).contains("kot_id=KOT-1&"));

    m_backOffice->answerHeld(m_backOffice->heldRequests().first(), withStatus(200));
    QTRY_COMPARE(outbox.size(), 0);
    // One notification per delivered update, three in all.
    QCOMPARE(m_notify->requests().size(), 3);
    QCOMPARE(updateTargets().size(), 3);
    // The third request is item 2, sent after the answer to item 1 was given.
    QVERIFY(updateTargets().at(2).contains("kot_id=KOT-1&order_id=101&item_id=2&"));
}

void TestOutbox::refusalDropsTheChange()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &request) {
        return withStatus(request.target.contains("item_id=1&") ? 409 : 200);
    });
    Outbox outbox(nullptr, *m_services, timing());
    QSignalSpy refused(&outbox, &Outbox::refused);
    QSignalSpy delivered(&outbox, &Outbox::delivered);
    // Kept in a variable because the expected warning contains its URL, and a message given as
    // plain text has to match in full.
    const OutboxRecord first = itemUpdate("KOT-1", "1", "Ready");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("\"KOT-1\": the back office refused the change "
                                                                 "(409), which is dropped: \"Burger\" → Ready, POST ")
                                                  + first.url));
    outbox.add(first);
    outbox.add(itemUpdate("KOT-1", "2", "Ready"));

    // The refusal is final; the ticket's next change goes on.
    QTRY_COMPARE(delivered.size(), 2);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).value<OutboxRecord>().itemId, QStringLiteral("1"));
    QCOMPARE(refused.at(0).at(1).toInt(), 409);
    QCOMPARE(Outbox::refusalText(first, 409), QStringLiteral("KOT-1: the back office refused the change (409)"));
    // Item 1 appears neither as an update nor as a notification: a refused change leads to no
    // notification.
    QCOMPARE(kinds(delivered), (QStringList{"item KOT-1 2", "notify KOT-1 "}));
    // One request per item, so the refused one was not tried a second time.
    QCOMPARE(updateTargets().size(), 2);
    QCOMPARE(m_notify->requests().size(), 1);
    QCOMPARE(outbox.size(), 0);
}

void TestOutbox::notificationsGoInALineOfTheirOwn()
{
    // The updates go to the other server and keep succeeding; what fails here is the notification
    // that follows each of them.
    m_notify->setAnswer("/api/v1/order", withStatus(500));
    Outbox outbox(nullptr, *m_services, timing());
    QSignalSpy delivered(&outbox, &Outbox::delivered);
    QTest::ignoreMessage(QtWarningMsg, "erroe : the server answered with status 500");
    outbox.add(itemUpdate("KOT-1", "1", "Ready"));
    outbox.add(itemUpdate("KOT-1", "2", "Ready"));

    // Both updates are stored although the first one's notification keeps failing;
    // the second notification waits behind the first.
    QTRY_COMPARE(kinds(delivered), (QStringList{"item KOT-1 1", "item KOT-1 2"}));
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    // Both updates are gone, so the two entries left are their notifications. One request at the
    // service shows that the second has not been tried.
    QCOMPARE(outbox.size(), 2);
    QCOMPARE(m_notify->requests().size(), 1);

    m_notify->clearAnswers();
    // Sends without waiting out the first notification's retry; the clock has not moved since the
    // failure.
    outbox.sendNow();
    QTRY_COMPARE(outbox.size(), 0);
    QCOMPARE(kinds(delivered), (QStringList{"item KOT-1 1", "item KOT-1 2", "notify KOT-1 ", "notify KOT-1 "}));
    // One failed try and two deliveries. The bodies name the shop and the order but no item, so
    // the two are equal, and both are still sent.
    QCOMPARE(m_notify->requests().size(), 3);
    for (const RecordingHttpServer::Request &request : m_notify->requests())
        QCOMPARE(request.body, QByteArray(R"({"shopId":"42","orderId":"101"})"));
}

void TestOutbox::heldChangesWaitUntilReleased()
{
    Outbox outbox(nullptr, *m_services, timing());
    QSignalSpy delivered(&outbox, &Outbox::delivered);
    // Counts the update requests for one ticket; contains() gives a bool that adds 0 or 1.
    auto sentFor = [this](const QString &kotId) {
        int count = 0;
        for (const QByteArray &target : updateTargets())
            count += target.contains("kot_id=" + kotId.toLatin1() + '&');
        return count;
    };

    // Dropped within its hold: never sent. An unheld change goes meanwhile.
    const quint64 first = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-1", "1", "Served"), first);
    outbox.add(itemUpdate("KOT-2", "1", "Ready"));
    // KOT-2's update and its notification. The one entry that remains is the held change.
    QTRY_COMPARE(delivered.size(), 2);
    QCOMPARE(outbox.size(), 1);
    // True means that the change was taken back before it went out.
    QVERIFY(outbox.drop(first));
    QCOMPARE(outbox.size(), 0);

    // Released: sent now.
    const quint64 second = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-3", "1", "Served"), second);
    outbox.sendDue();
    // sendDue() alone must not send a held change; release() below ends the hold early.
    QVERIFY(!outbox.entries().first().sending);
    outbox.release(second);
    QTRY_COMPARE(sentFor("KOT-3"), 1);
    // Nothing is left to take back.
    QVERIFY(!outbox.drop(second));

    // Left alone: sent once its hold is over.
    const quint64 third = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-4", "1", "Served"), third);
    m_clock->steady += 4999;
    outbox.sendDue();
    // Looks at the last entry because something of KOT-3's, such as its notification, may still
    // stand before it. KOT-4's change was added after that.
    QVERIFY(!outbox.entries().last().sending);
    m_clock->steady += 1;
    outbox.sendDue();
    QTRY_COMPARE(sentFor("KOT-4"), 1);
    QTRY_COMPARE(outbox.size(), 0);
    // Checked at the very end, so a late sending of the dropped change would show as well.
    QCOMPARE(sentFor("KOT-1"), 0);
}

void TestOutbox::holdsAreEachTheirOwn()
{
    // Two finishes of the same ticket, each under its own hold: the end of the first
    // sends the first alone, and the second can still be taken back whole.
    Outbox outbox(nullptr, *m_services, timing());
    QSignalSpy delivered(&outbox, &Outbox::delivered);
    const quint64 earlier = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-1", "1", "Served"), earlier);
    m_clock->steady += 2000;
    // The first hold would end at 5000 ms and this one at 7000 ms on the steady clock, counted
    // from the start of the test. Releasing the first at 2000 ms must leave this one running.
    const quint64 later = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-1", "2", "Served"), later);
    outbox.add(itemUpdate("KOT-1", "3", "Served"), later);

    outbox.release(earlier);
    QTRY_COMPARE(delivered.size(), 2); // the update and its notification
    QCOMPARE(updateTargets().size(), 1);
    QVERIFY(updateTargets().first().contains("item_id=1&"));
    QCOMPARE(outbox.size(), 2);

    QVERIFY(outbox.drop(later));
    QCOMPARE(outbox.size(), 0);
    // Moves past the end of both holds, so anything left behind by the drop would be due; running
    // the events gives it a chance to go out before the count.
    m_clock->steady += 10000;
    outbox.sendDue();
    QCoreApplication::processEvents();
    QCOMPARE(updateTargets().size(), 1);
}

void TestOutbox::holdsRunOnTheSteadyClock_data()
{
    QTest::addColumn<qint64>("wallStep");
    // Both steps are far larger than the 5 s hold. If holds ran on the system time, the first
    // would end this one at once and the second would keep it for another day.
    QTest::newRow("system time set an hour ahead") << qint64(3600 * 1000);
    QTest::newRow("system time set a day back") << qint64(-24 * 3600 * 1000);
}

void TestOutbox::holdsRunOnTheSteadyClock()
{
    QFETCH(qint64, wallStep);
    Outbox outbox(nullptr, *m_services, timing());
    outbox.add(itemUpdate("KOT-1", "1", "Served"), outbox.hold(5000));

    // A step of the system time neither sends the held change early...
    m_clock->stepWall(wallStep);
    outbox.sendDue();
    QVERIFY(!outbox.entries().first().sending);
    m_clock->steady += 4999;
    outbox.sendDue();
    QVERIFY(!outbox.entries().first().sending);
    // ...nor keeps it back.
    m_clock->steady += 1;
    outbox.sendDue();
    QVERIFY(outbox.entries().first().sending);
    QTRY_COMPARE(outbox.size(), 0);
}

void TestOutbox::droppingAHoldThatRanOutTakesNothingBack()
{
    // The hold ran out before the cook took it back: one change of it went out. The
    // back office may have it, so the rest go too, and the drop says it was too late.
    m_backOffice->setScript([](const RecordingHttpServer::Request &request) {
        // Answers item 1 only when the test says so, which keeps the outbox at the point where one
        // change of the hold is out and its outcome unknown.
        return withStatus(200, request.target.contains("item_id=1&"));
    });
    Outbox outbox(nullptr, *m_services, timing());
    const quint64 hold = outbox.hold(5000);
    outbox.add(itemUpdate("KOT-1", "1", "Served"), hold);
    outbox.add(itemUpdate("KOT-1", "2", "Served"), hold);
    m_clock->steady += 5000;
    outbox.sendDue();
    // Both changes are due, but they belong to one ticket, so item 2 waits for the answer to item
    // 1 and a single request arrives.
    QTRY_COMPARE(m_backOffice->heldRequests().size(), 1);

    QVERIFY(!outbox.drop(hold));
    // A drop that comes too late removes nothing, not even the change that has not been sent yet.
    QCOMPARE(outbox.size(), 2);
    m_backOffice->answerHeld(m_backOffice->heldRequests().first(), withStatus(200));
    QTRY_COMPARE(outbox.size(), 0);
    QCOMPARE(updateTargets().size(), 2);
}

void TestOutbox::failingChangeBecomesStuck()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &) { return withStatus(503); });
    Outbox outbox(nullptr, *m_services, timing());
    // 600000 ms. The tests set this limit themselves, so they do not depend on a default.
    outbox.setStuckAfterMs(10 * 60 * 1000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for the back office")));
    outbox.add(itemUpdate("KOT-1", "1", "Ready"));
    // The age counts from the first failure, so that failure has to be recorded before the clock
    // is moved.
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    QCOMPARE(outbox.stuckCount(), 0);

    // Stuck once it has failed for the kitchen's time, counted from its first failure,
    // though it is still tried; the outbox says so by itself.
    QSignalSpy changed(&outbox, &Outbox::changed);
    m_clock->advance(10 * 60 * 1000 - 1);
    QCOMPARE(outbox.stuckCount(), 0);
    // Clears the signals of the first 599999 ms, so the one checked below must come from the last
    // millisecond. The test calls nothing on the outbox in between.
    changed.clear();
    m_clock->advance(1);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(outbox.stuckCount(), 1);
    QVERIFY(outbox.entries().first().stuck);
    // Being stuck does not remove a change; it stays until it is delivered, refused or discarded.
    QCOMPARE(outbox.size(), 1);

    // A longer time makes it young again.
    outbox.setStuckAfterMs(20 * 60 * 1000);
    // The change has been failing for 10 minutes, now under a limit of 20. Whether it is stuck
    // follows from the current limit and is not a mark that stays.
    QCOMPARE(outbox.stuckCount(), 0);
}

void TestOutbox::stuckChangeCanBeDiscardedOrTriedAgain()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &request) {
        // Both parts are needed, as KOT-2 has an item 1 too and must get through. 302 counts as
        // worth retrying, so the change keeps failing and is not dropped.
        const bool stuck = request.target.contains("kot_id=KOT-1&") && request.target.contains("item_id=1&");
        return withStatus(stuck ? 302 : 200);
    });
    Outbox outbox(nullptr, *m_services, timing());
    outbox.setStuckAfterMs(60 * 1000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for the back office")));
    outbox.add(itemUpdate("KOT-1", "1", "Ready"));
    outbox.add(itemUpdate("KOT-1", "2", "Ready"));
    outbox.add(itemUpdate("KOT-2", "1", "Ready"));
    QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    // A minute also passes the first retry of 1 s, so a new try may be under way afterwards; the
    // test waits below until it is over.
    m_clock->advance(60 * 1000);
    QCOMPARE(outbox.stuckCount(), 1);
    // The stuck change holds its ticket's later change back; other tickets go.
    QTRY_COMPARE(outbox.size(), 2);

    // "Try again" sends it now, without waiting out its retry.
    QTRY_VERIFY(!outbox.entries().first().sending);
    // Read once nothing is under way, so that the next request and the next attempt can be put
    // down to retry() alone.
    const int before = m_backOffice->requests().size();
    const int attempts = outbox.entries().first().record.attempts;
    const quint64 stuck = outbox.entries().first().id;
    // Some waiting time is left, so the clock alone would not send the change now.
    QVERIFY(outbox.entries().first().retryInMs > 0);
    outbox.retry(stuck);
    QTRY_COMPARE(m_backOffice->requests().size(), before + 1);
    // Waits until this try has failed too, so the change is not under way when it is discarded.
    QTRY_COMPARE(outbox.entries().first().record.attempts, attempts + 1);

    // "Discard": the back office never gets it, and the ticket's next change goes.
    QTest::ignoreMessage(QtWarningMsg, "\"KOT-1\": \"Burger\" → Ready was discarded by hand; the back office "
                                       "never had it");
    QVERIFY(outbox.discard(stuck));
    // The entry is gone after the first call, so the same id finds nothing and false comes back.
    QVERIFY(!outbox.discard(stuck));
    QTRY_COMPARE(outbox.size(), 0);
    QCOMPARE(outbox.stuckCount(), 0);
    QVERIFY(updateTargets().last().contains("kot_id=KOT-1&order_id=101&item_id=2&"));
}

void TestOutbox::ticketsAreKeptApartByOrder()
{
    // The same ticket id in two orders: two tickets, two lines, and their words apart.
    m_backOffice->setScript([](const RecordingHttpServer::Request &request) {
        return withStatus(200, request.target.contains("order_id=101&"));
    });
    Outbox outbox(nullptr, *m_services, timing());
    OutboxRecord first = itemUpdate("KOT-1", "1", "Ready");
    OutboxRecord second = itemUpdate("KOT-1", "1", "Served");
    // The order has to change in both places: the record's field tells the outbox which ticket it
    // is, and the URL is what the server's script looks at.
    second.orderId = QStringLiteral("201");
    second.url.replace(QStringLiteral("order_id=101"), QStringLiteral("order_id=201"));
    outbox.add(first);
    outbox.add(second);
    // The first order's change is held by the back office; the other's goes past it.
    QTRY_COMPARE(outbox.size(), 1);
    // Words of the changes still waiting for this shop, by ticket and order. The delivered change
    // for order 201 must have left no entry, although its ticket id is the same.
    const QHash<QString, TicketWords> words = outbox.waitingWords(QStringLiteral("42"));
    QCOMPARE(words.size(), 1);
    QCOMPARE(words.value(TicketKey::of("KOT-1", "101")).items.value("1"), QStringLiteral("Ready"));
    QVERIFY(!words.contains(TicketKey::of("KOT-1", "201")));
    m_backOffice->answerHeld(m_backOffice->heldRequests().first(), withStatus(200));
    QTRY_COMPARE(outbox.size(), 0);
}

void TestOutbox::pausedOutboxKeepsItsChanges()
{
    Outbox outbox(nullptr, *m_services, timing());
    // Paused before the change is added, since add() on a running outbox leads to sending without
    // a further call.
    outbox.setSending(false);
    outbox.add(itemUpdate("KOT-1", "1", "Ready"));
    // Lets anything queued by add() run, then sendDue() asks outright; neither may send while
    // paused.
    QCoreApplication::processEvents();
    outbox.sendDue();
    QVERIFY(!outbox.entries().first().sending);
    QCOMPARE(outbox.size(), 1);

    outbox.setSending(true);
    QTRY_COMPARE(outbox.size(), 0);
    QCOMPARE(updateTargets().size(), 1);
}

void TestOutbox::changeIsOnDiskBeforeItIsSent()
{
    const OutboxRecord change = itemUpdate("KOT-1", "1", "Ready");
    // Empty until the first request arrives, which tells "not asked yet" from "asked, and not on
    // disk".
    std::optional<bool> onDisk;
    // Looks at the file while the back office is handling the request, before the outbox can have
    // an answer. The search works because the file holds the URL as readable UTF-8.
    m_backOffice->setScript([&](const RecordingHttpServer::Request &) {
        QFile file(dataPath());
        onDisk = file.open(QIODevice::ReadOnly) && file.readAll().contains(change.url.toUtf8());
        return withStatus(200);
    });
    Outbox outbox(store(), *m_services, timing());
    outbox.add(change);
    QTRY_VERIFY(onDisk.has_value());
    QVERIFY(*onDisk);
    QTRY_COMPARE(outbox.size(), 0);
}

void TestOutbox::restartSendsWhatWasLeft()
{
    m_backOffice->setScript([](const RecordingHttpServer::Request &) { return withStatus(502); });
    {
        // The inner scope stands for the first run of the program: its outbox is destroyed before
        // a second one opens the same file.
        Outbox outbox(store(), *m_services, timing());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\"KOT-1\": \"Burger\" → Ready waits")));
        outbox.add(itemUpdate("KOT-1", "1", "Ready"));
        outbox.add(itemUpdate("KOT-1", "2", "Ready"));
        // The second change waits behind the first, so it is left with no attempts, which the
        // reloaded entries must show.
        QTRY_COMPARE(outbox.entries().first().record.attempts, 1);
    }

    // Started again: the changes come back as they were left, attempts and all, and go
    // in their order once sending runs.
    m_backOffice->setScript({});
    // A minute passes between the runs, so a creation time set anew on loading would differ from
    // the stored one.
    m_clock->wall += 60000;
    Outbox outbox(store(), *m_services, timing());
    // Paused at once, so that the entries can be looked at as they were loaded, before any of them
    // is sent.
    outbox.setSending(false);
    waitForLoad(outbox);
    const QList<Outbox::Entry> entries = outbox.entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).record.itemId, QStringLiteral("1"));
    QCOMPARE(entries.at(0).record.attempts, 1);
    QCOMPARE(entries.at(0).record.lastError, QStringLiteral("the server answered with status 502"));
    QCOMPARE(entries.at(0).record.madeAtMs, m_clock->wall - 60000);
    QCOMPARE(entries.at(1).record.attempts, 0);

    outbox.setSending(true);
    QTRY_COMPARE(outbox.size(), 0);
    // One failed try from the first run and two deliveries from the second.
    QCOMPARE(updateTargets().size(), 3);
    QVERIFY(updateTargets().at(1).contains("item_id=1&"));
    QVERIFY(updateTargets().at(2).contains("item_id=2&"));
    QCOMPARE(m_notify->requests().size(), 2);
}

void TestOutbox::restartSendsHeldChangesAtOnce()
{
    const OutboxRecord held = itemUpdate("KOT-1", "1", "Served");
    {
        Outbox outbox(store(), *m_services, timing());
        // The hold lasts 5000 ms and the steady clock does not move in this test, so the hold
        // never runs out by itself.
        outbox.add(held, outbox.hold(5000));
        const auto onDisk = [this, &held] {
            QFile file(dataPath());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(held.url.toUtf8());
        };
        // A held change is written as well, without waiting for its hold to end; otherwise
        // stopping now would lose it.
        QTRY_VERIFY(onDisk());
        outbox.sendDue();
        QVERIFY(!outbox.entries().first().sending);
    }

    // Stopped within the hold: nobody can take the change back any more, so it goes
    // as soon as it is read back, though its hold is not over.
    Outbox outbox(store(), *m_services, timing());
    outbox.setSending(false);
    waitForLoad(outbox);
    // The hold does not survive the restart: the loaded record has none, so it goes as soon as
    // sending is on.
    QCOMPARE(outbox.entries().first().record.holdUntilMs, qint64(0));
    outbox.setSending(true);
    QTRY_COMPARE(outbox.size(), 0);
    QCOMPARE(updateTargets().size(), 1);
    QVERIFY(updateTargets().first().contains("item_id=1&"));
}

void TestOutbox::unknownKindsAreKeptAndNeverSent()
{
    OutboxRecord later = itemUpdate("KOT-1", "1", "Ready");
    later.kind = QStringLiteral("refund");
    // Builds the file by hand from single frames, one after the other, under the keys 0 and 1. The
    // record is well formed, and its kind is the one thing the outbox does not know.
    const QByteArray unknownKind = FrameCodec::encodeValue(StoreKey::integer(0), later);
    const QByteArray good = FrameCodec::encodeValue(StoreKey::integer(1), itemUpdate("KOT-2", "1", "Ready"));
    {
        QFile file(dataPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(unknownKind + good);
    }

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The outbox %1 holds 1 records that this program "
                                                                 "can't send; they stay in the file as they are")
                                                      .arg(dataPath())));
    {
        Outbox outbox(store(), *m_services, timing());
        waitForLoad(outbox);
        // The unknown record is left out of the count, so the size can reach 0 while the file
        // still holds it.
        QCOMPARE(outbox.size(), 1);
        QTRY_COMPARE(m_notify->requests().size(), 1);
        QTRY_COMPARE(outbox.size(), 0);
        QCOMPARE(updateTargets().size(), 1);
        QVERIFY(updateTargets().first().contains("kot_id=KOT-2&"));
    }

    // Still there, as it was.
    QFile file(dataPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The outbox has delivered KOT-2's change and closed by now, and the frame must still stand at
    // the front, byte for byte.
    QVERIFY(file.readAll().startsWith(unknownKind));
}

void TestOutbox::damagedChangeCostsNoLaterOne()
{
    const QByteArray before = FrameCodec::encodeValue(StoreKey::integer(0), itemUpdate("KOT-1", "1", "Ready"));
    QByteArray damaged = FrameCodec::encodeValue(StoreKey::integer(1), itemUpdate("KOT-2", "1", "Ready"));
    // Flips one bit in the middle of the frame. Its length stays the same, so the frame after it
    // keeps its place and the damage shows as a checksum mismatch.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
    const QByteArray after = FrameCodec::encodeValue(StoreKey::integer(2), itemUpdate("KOT-3", "1", "Ready"));
    {
        QFile file(dataPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before + damaged + after);
    }

    // The damaged frame starts where the first one ends, and the next whole one starts after both.
    // With frames of 300 and 310 bytes, for example, the message would name offset 300, 310 bytes
    // and offset 610.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Recovered the outbox %1: checksum mismatch at offset %2; took out "
                                                   "the %3 bytes up to the next whole frame at offset %4")
                                        .arg(dataPath())
                                        .arg(before.size())
                                        .arg(damaged.size())
                                        .arg(before.size() + damaged.size())));
    Outbox outbox(store(), *m_services, timing());
    waitForLoad(outbox);
    // The changes on either side of the damage are both loaded; KOT-2's is the one that is not.
    QCOMPARE(outbox.size(), 2);
    QTRY_COMPARE(outbox.size(), 0);
    // Two tickets: neither waits for the other, so they may arrive in either order.
    const QList<QByteArray> targets = updateTargets();
    QCOMPARE(targets.size(), 2);
    for (const QByteArray kotId : {"kot_id=KOT-1&", "kot_id=KOT-3&"})
        QVERIFY2(targets.at(0).contains(kotId) || targets.at(1).contains(kotId), kotId.constData());
    QTRY_COMPARE(m_notify->requests().size(), 2);

    // What could not be read is kept as it was, beside the file.
    QFile aside(dataPath() + QStringLiteral(".damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    // Exactly the damaged frame was set aside, with nothing of its neighbours.
    QCOMPARE(aside.readAll(), damaged);
}

// Runs the tests under a QCoreApplication, which gives the network and the waits their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
