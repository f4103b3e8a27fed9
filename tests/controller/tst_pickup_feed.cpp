// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/pickup_feed.h"
#include "fake_clock.h"
#include "recording_http_server.h"
#include "settings/shop_context.h"
#include "test_services.h"
#include "ticket_json.h"

#include <QSignalSpy>
#include <QTest>

// The pick-up screen's list against a scripted back office: every ticket of the
// answer, a failed fetch tried again later and later with the last list kept on show,
// and fetches at most one a second.
class TestPickupFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryTicketOfTheAnswer();
    void failedFetchesAreTriedAgainLaterAndLater();
    void momentsWithinASecondShareOneFetch();
};

namespace {

const QByteArray kLivePath = "/api/MenuMaster/GetPoskotForShop";

// Two tickets of one order, and one for another terminal's categories.
QByteArray threeTickets()
{
    return TicketJson::answer({QJsonObject(TicketJson::numbered(1).orderId(QStringLiteral("7"))),
                               QJsonObject(TicketJson::numbered(2).orderId(QStringLiteral("7"))),
                               QJsonObject(TicketJson::numbered(3).categoryIds(QStringLiteral("99")))});
}

struct Rig
{
    RecordingHttpServer backOffice;
    FakeClock clock;
    ShopContext shop{QStringLiteral("42")};
    TestServices services;
    PickupFeed feed;

    Rig()
        : services(addresses())
        , feed(services, shop, clock)
    {
        feed.setRefreshSeconds(0);
    }

    ServiceAddresses addresses() const
    {
        ServiceAddresses addresses;
        addresses.backOffice = backOffice.baseUrl();
        // Nobody listens: the list comes by fetching alone.
        addresses.live = QStringLiteral("http://127.0.0.1:9");
        return addresses;
    }
    qsizetype fetches() const { return backOffice.requestsTo(kLivePath).size(); }
};

} // namespace

void TestPickupFeed::keepsEveryTicketOfTheAnswer()
{
    Rig rig;
    rig.backOffice.setAnswer(kLivePath, {200, "application/json", threeTickets()});
    QSignalSpy changed(&rig.feed, &PickupFeed::listChanged);
    rig.feed.start();
    QVERIFY(changed.wait());
    QCOMPARE(rig.feed.tickets().size(), 3);
    QVERIFY(rig.backOffice.requestsTo(kLivePath).first().target.endsWith("shop_id=42"));

    // The same answer again is no change.
    QSignalSpy settled(&rig.feed, &PickupFeed::fetchSettled);
    rig.clock.advance(1000);
    rig.feed.fetchSoon();
    QVERIFY(settled.wait());
    QCOMPARE(changed.size(), 1);
}

void TestPickupFeed::failedFetchesAreTriedAgainLaterAndLater()
{
    Rig rig;
    rig.backOffice.setAnswer(kLivePath, {200, "application/json", threeTickets()});
    QSignalSpy settled(&rig.feed, &PickupFeed::fetchSettled);
    rig.feed.start();
    QVERIFY(settled.wait());

    rig.backOffice.setAnswer(kLivePath, {500, "application/json", "{}"});
    rig.clock.advance(1000);
    rig.feed.fetchSoon();
    QVERIFY(settled.wait());
    QCOMPARE(settled.last().at(0).toBool(), false);
    QCOMPARE(rig.feed.tickets().size(), 3);

    // Again after 1 s, then after 2 s.
    const qsizetype before = rig.fetches();
    rig.clock.advance(999);
    QCOMPARE(rig.fetches(), before);
    rig.clock.advance(1);
    QVERIFY(settled.wait());
    QCOMPARE(rig.fetches(), before + 1);
    rig.clock.advance(1999);
    QCoreApplication::processEvents();
    QCOMPARE(rig.fetches(), before + 1);
    rig.clock.advance(1);
    QVERIFY(settled.wait());
    QCOMPARE(rig.fetches(), before + 2);
    QCOMPARE(rig.feed.tickets().size(), 3);
}

void TestPickupFeed::momentsWithinASecondShareOneFetch()
{
    Rig rig;
    rig.backOffice.setAnswer(kLivePath, {200, "application/json", threeTickets()});
    QSignalSpy settled(&rig.feed, &PickupFeed::fetchSettled);
    rig.feed.start();
    QVERIFY(settled.wait());
    QCOMPARE(rig.fetches(), 1);

    rig.clock.advance(300);
    rig.feed.fetchSoon();
    rig.feed.fetchSoon();
    rig.clock.advance(300);
    rig.feed.fetchSoon();
    QCoreApplication::processEvents();
    QCOMPARE(rig.fetches(), 1);
    // One fetch once the second since the last is over.
    rig.clock.advance(400);
    QVERIFY(settled.wait());
    QCOMPARE(rig.fetches(), 2);
}

QTEST_GUILESS_MAIN(TestPickupFeed)
#include "tst_pickup_feed.moc"
