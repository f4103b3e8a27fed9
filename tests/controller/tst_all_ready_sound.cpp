// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/live_feed.h"
#include "demo_backoffice.h"
#include "recording_chime_player.h"
#include "settings/kitchen_settings.h"
#include "sound/chime.h"
#include "temp_home.h"
#include "test_root.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// The expo's second sound, on the live list the demo back office serves: it plays when
// a ticket becomes all ready, at the chime's volume, never for what was all ready
// when the list first came, and only on the expo's screen.
class TestAllReadySound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void playsWhenATicketBecomesAllReady();
    void allReadyAtTheFirstListIsNoNews();
    void followsTheChimeSwitchAndIsTheExposOnly_data();
    void followsTheChimeSwitchAndIsTheExposOnly();

private:
    // A ticket of two items at the back office; its kot id, order id and item ids.
    struct Order
    {
        QString kotId;
        QString orderId;
        QStringList itemIds;
    };
    Order createOrder() const;
    bool mark(const Order &order, const QString &itemId, int code) const;
    bool fetched();

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<QSignalSpy> m_settled;
    QList<qreal> m_chimes;
    QList<qreal> m_allReady;
};

void TestAllReadySound::init()
{
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_chimes.clear();
    m_allReady.clear();
    AppRoot::Setup setup = testSetup(m_demo->addresses());
    setup.chimePlayer = std::make_unique<RecordingChimePlayer>(&m_chimes);
    setup.allReadyPlayer = std::make_unique<RecordingChimePlayer>(&m_allReady);
    m_root = std::make_unique<AppRoot>(std::move(setup));
    m_settled = std::make_unique<QSignalSpy>(&m_root->live(), &LiveFeed::fetchSettled);
}

void TestAllReadySound::cleanup()
{
    m_settled.reset();
    m_root.reset();
    m_demo.reset();
    m_home.reset();
}

TestAllReadySound::Order TestAllReadySound::createOrder() const
{
    const QJsonObject created =
        m_demo->createOrder({{"shop_id", "42"},
                             {"tickets", 1},
                             {"notify", false},
                             {"items", QJsonArray{QJsonObject{{"item_id", "101"}}, QJsonObject{{"item_id", "131"}}}}});
    const QJsonObject ticket = created[QStringLiteral("tickets")].toArray().first().toObject();
    Order order{ticket[QStringLiteral("kot_id")].toString(), ticket[QStringLiteral("order_id")].toString(), {}};
    for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
        for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
            order.itemIds << item[QStringLiteral("item_id")].toString();
    }
    return order;
}

bool TestAllReadySound::mark(const Order &order, const QString &itemId, int code) const
{
    return m_demo->markItem(QStringLiteral("42"), QJsonObject{{"kot_id", order.kotId}, {"order_id", order.orderId}},
                            itemId, code);
}

bool TestAllReadySound::fetched()
{
    m_settled->clear();
    m_root->live().refresh();
    return m_settled->wait(10000) && m_settled->first().first().value<Settled::Outcome>() == Settled::Outcome::Applied;
}

void TestAllReadySound::playsWhenATicketBecomesAllReady()
{
    m_root->chime().follow(m_root->live(), true);
    const Order order = createOrder();
    QVERIFY(fetched());
    QVERIFY(m_allReady.isEmpty());

    // One item of two: not yet.
    QVERIFY(mark(order, order.itemIds.at(0), 2));
    QVERIFY(fetched());
    QVERIFY(m_allReady.isEmpty());

    // The last one: once, at the chime's volume; the same list again stays quiet.
    m_root->kitchen().setChimeVolumePercent(40);
    QVERIFY(mark(order, order.itemIds.at(1), 2));
    QVERIFY(fetched());
    QCOMPARE(m_allReady, QList<qreal>{Chime::linearVolume(40)});
    QVERIFY(fetched());
    QCOMPARE(m_allReady.size(), 1);
    // The new-order chime is another sound.
    QVERIFY(m_chimes.isEmpty());

    // Sent back to Pending and ready again: news again.
    QVERIFY(mark(order, order.itemIds.at(1), 1));
    QVERIFY(fetched());
    QCOMPARE(m_allReady.size(), 1);
    QVERIFY(mark(order, order.itemIds.at(1), 2));
    QVERIFY(fetched());
    QCOMPARE(m_allReady.size(), 2);
}

void TestAllReadySound::allReadyAtTheFirstListIsNoNews()
{
    const Order order = createOrder();
    for (const QString &itemId : order.itemIds)
        QVERIFY(mark(order, itemId, 2));
    // A sign-in or a restart: the list it finds is what the kitchen already has.
    m_root->chime().follow(m_root->live(), true);
    QVERIFY(fetched());
    QVERIFY(m_allReady.isEmpty());
    // Following again (another sign-in) starts afresh as well.
    const Order next = createOrder();
    for (const QString &itemId : next.itemIds)
        QVERIFY(mark(next, itemId, 2));
    m_root->chime().follow(m_root->live(), true);
    QVERIFY(fetched());
    QVERIFY(m_allReady.isEmpty());
}

void TestAllReadySound::followsTheChimeSwitchAndIsTheExposOnly_data()
{
    QTest::addColumn<bool>("expo");
    QTest::addColumn<bool>("chimeOn");
    QTest::addColumn<int>("plays");
    QTest::newRow("expo, chime on") << true << true << 1;
    QTest::newRow("expo, chime off") << true << false << 0;
    QTest::newRow("a station's screen") << false << true << 0;
}

void TestAllReadySound::followsTheChimeSwitchAndIsTheExposOnly()
{
    QFETCH(bool, expo);
    QFETCH(bool, chimeOn);
    QFETCH(int, plays);
    m_root->kitchen().setChimeEnabled(chimeOn);
    m_root->chime().follow(m_root->live(), expo);
    const Order order = createOrder();
    QVERIFY(fetched());
    for (const QString &itemId : order.itemIds)
        QVERIFY(mark(order, itemId, 2));
    QVERIFY(fetched());
    QCOMPARE(m_allReady.size(), plays);
}

QTEST_GUILESS_MAIN(TestAllReadySound)
#include "tst_all_ready_sound.moc"
