// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "settings/shop_context.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The live-link state as events come in, against a clock the test moves: each row
// is a script of events at given moments and the caption expected after each.
// Channel events are the channel's own signals, sent by the test.
class TestLiveLinkStatus : public QObject
{
    Q_OBJECT

public:
    // A script step names one of these and run() turns it into a call or a signal. Up, Down,
    // Waiting, Late and Gone act on the channel given by the step, so that channel must have been
    // added by an earlier Watch and not yet be gone. The fetch events and Clock go straight to the
    // status and need no channel.
    enum class Event {
        Watch,   // a new channel is watched (the test's next one)
        Up,      // the channel's link is up
        Down,    // the link dropped; the client tries again at once
        Waiting, // a failed attempt: the client waits before the next
        Late,    // the first link did not come within its wait
        Gone,    // the channel is deleted
        FetchOk,
        FetchFailed,
        Clock, // only the clock moved
    };

    struct Step
    {
        // Milliseconds from kStart, not from the step before, so the times in a script have to
        // rise or stay equal for the clock to run forwards.
        qint64 atMs;
        Event event;
        // An index into m_channels in the order the channels were watched. Watch itself ignores it
        // and appends, so in the rows below it is written as the index the new channel will get.
        int channel; // which of the script's channels, for channel events
        QString caption;
    };

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the state left by another.
    void init();
    void script_data();
    void script();
    void updatedCaptionFollowsSuccessfulFetches();
    void oneConsoleLinePerChange();
    void secondsMoveOnByThemselves();

private:
    void run(const Step &step);

    QDateTime m_now;
    std::unique_ptr<LiveLinkStatus> m_status;
    // The channels are never opened: their signals are sent by the test.
    const ShopContext m_shop{QStringLiteral("42")};
    QObject m_owner;
    QList<LiveChannel *> m_channels;
};

// Lets a list of steps travel through the QVariant behind addColumn and QFETCH. The macro stands
// outside the class, which is why Step has to be public.
Q_DECLARE_METATYPE(QList<TestLiveLinkStatus::Step>)

namespace {
// Half a minute before 11:59, so that an update 95 s later reads 12:00:05 and the caption is seen
// to carry over the full hour.
const QDateTime kStart(QDate(2026, 3, 14), QTime(11, 58, 30));
using Event = TestLiveLinkStatus::Event;
using State = SocketIoClient::State;
} // namespace

void TestLiveLinkStatus::init()
{
    // Null entries left by Gone are harmless here, since deleting a null pointer does nothing. The
    // list must be cleared as well, or the next script's channel 0 would be a dangling pointer.
    qDeleteAll(m_channels);
    m_channels.clear();
    m_now = kStart;
    // The clock function captures this, not a copy of the time, so each later change of m_now is
    // what the status reads next.
    m_status = std::make_unique<LiveLinkStatus>([this] { return m_now; });
}

void TestLiveLinkStatus::run(const Step &step)
{
    m_now = kStart.addMSecs(step.atMs);
    LiveChannel *channel = m_channels.value(step.channel);
    switch (step.event) {
    case Event::Watch:
        m_channels.append(new LiveChannel(QString(), m_shop, &m_owner));
        m_status->watch(m_channels.last());
        break;
    case Event::Up: Q_EMIT channel->stateChanged(State::Connected); break;
    case Event::Down: Q_EMIT channel->stateChanged(State::Connecting); break;
    case Event::Waiting: Q_EMIT channel->stateChanged(State::Reconnecting); break;
    case Event::Late: Q_EMIT channel->notConnectedAfterOpen(); break;
    case Event::Gone:
        m_channels[step.channel] = nullptr;
        delete channel;
        break;
    case Event::FetchOk: m_status->fetchSucceeded(); break;
    case Event::FetchFailed: m_status->fetchFailed(); break;
    case Event::Clock: m_status->refresh(); break;
    }
}

void TestLiveLinkStatus::script_data()
{
    QTest::addColumn<QList<Step>>("steps");
    const QString reconnecting = QStringLiteral("Reconnecting \u00B7 %1 s");
    const QString notLoading = QStringLiteral("Orders not loading");

    QTest::newRow("link up and list fetched") << QList<Step>{{0, Event::Clock, 0, "Connecting"},
                                                             {0, Event::Watch, 0, "Connecting"},
                                                             {40, Event::FetchOk, 0, "Connecting"},
                                                             {60, Event::Up, 0, "Live"}};
    QTest::newRow("link up before the first fetch answers")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"}, {30, Event::Up, 0, "Live"}, {90, Event::FetchOk, 0, "Live"}};
    QTest::newRow("link drops, counts, goes offline at 30 s, comes back")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                       {10, Event::Up, 0, "Live"},
                       {5000, Event::Down, 0, reconnecting.arg(0)},
                       {5999, Event::Clock, 0, reconnecting.arg(0)},
                       {6000, Event::Waiting, 0, reconnecting.arg(1)},
                       {17000, Event::Clock, 0, reconnecting.arg(12)},
                       {34999, Event::Clock, 0, reconnecting.arg(29)},
                       {35000, Event::Clock, 0, "Offline"},
                       {90000, Event::Up, 0, "Live"},
                       {91000, Event::Down, 0, reconnecting.arg(0)}};
    // With the link up, a failing back office is told apart from a dropped link.
    QTest::newRow("a failed live fetch with the link up, then a good one")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                       {10, Event::Up, 0, "Live"},
                       {2000, Event::FetchFailed, 0, notLoading},
                       {40000, Event::Clock, 0, notLoading},
                       {40100, Event::FetchOk, 0, "Live"}};
    QTest::newRow("the link comes back while the fetch still fails")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                       {10, Event::Up, 0, "Live"},
                       {1000, Event::Down, 0, reconnecting.arg(0)},
                       {3000, Event::FetchFailed, 0, reconnecting.arg(2)},
                       {4000, Event::Up, 0, notLoading},
                       {5000, Event::Down, 0, reconnecting.arg(0)},
                       {40000, Event::Clock, 0, "Offline"},
                       {41000, Event::Up, 0, notLoading},
                       {42000, Event::FetchOk, 0, "Live"}};
    QTest::newRow("first link never comes: counted from the opening")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                       {3000, Event::Late, 0, reconnecting.arg(3)},
                       {30000, Event::Clock, 0, "Offline"}};
    QTest::newRow("first attempt refused at once") << QList<Step>{
        {0, Event::Watch, 0, "Connecting"}, {20, Event::Waiting, 0, reconnecting.arg(0)}, {1500, Event::Up, 0, "Live"}};
    QTest::newRow("opening after a failed fetch is no grace")
        << QList<Step>{{0, Event::FetchFailed, 0, "Connecting"},
                       {1000, Event::Watch, 0, reconnecting.arg(0)},
                       {2000, Event::Up, 0, notLoading},
                       {2100, Event::FetchOk, 0, "Live"}};
    // The feed keeps its one link across a hand-over between views: a link that goes
    // means nobody wants it, and that shows at once.
    QTest::newRow("board left: paused at once, then back")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},      {10, Event::Up, 0, "Live"},
                       {5000, Event::Gone, 0, "Paused"},        {600000, Event::Clock, 0, "Paused"},
                       {600000, Event::Watch, 1, "Connecting"}, {600050, Event::Up, 1, "Live"}};
    QTest::newRow("paused in the middle of trouble ends it") << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                                                                            {10, Event::Up, 0, "Live"},
                                                                            {1000, Event::Down, 0, reconnecting.arg(0)},
                                                                            {3000, Event::Gone, 0, "Paused"},
                                                                            {3250, Event::Clock, 0, "Paused"},
                                                                            {60000, Event::Watch, 1, "Connecting"},
                                                                            {60010, Event::Up, 1, "Live"}};
    QTest::newRow("taken over during trouble: the count goes on")
        << QList<Step>{{0, Event::Watch, 0, "Connecting"},          {10, Event::Up, 0, "Live"},
                       {1000, Event::Down, 0, reconnecting.arg(0)}, {5000, Event::Watch, 1, reconnecting.arg(4)},
                       {5000, Event::Gone, 0, reconnecting.arg(4)}, {6000, Event::Up, 1, "Live"}};
    QTest::newRow("a second channel takes over from the first") << QList<Step>{
        {0, Event::Watch, 0, "Connecting"}, {10, Event::Up, 0, "Live"},   {2000, Event::Watch, 1, "Live"},
        {2005, Event::Gone, 0, "Live"},     {2050, Event::Up, 1, "Live"}, {9000, Event::Down, 1, reconnecting.arg(0)}};
    QTest::newRow("an old channel still going down does not matter") << QList<Step>{{0, Event::Watch, 0, "Connecting"},
                                                                                    {10, Event::Up, 0, "Live"},
                                                                                    {2000, Event::Watch, 1, "Live"},
                                                                                    {2010, Event::Up, 1, "Live"},
                                                                                    {2020, Event::Down, 0, "Live"}};
}

void TestLiveLinkStatus::script()
{
    QFETCH(QList<Step>, steps);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        run(steps.at(i));
        // A plain QCOMPARE would not say which step of the row failed. The macro returns on
        // failure, so the message names the first wrong step and later ones do not run.
        QVERIFY2(m_status->caption() == steps.at(i).caption,
                 qPrintable(QStringLiteral("step %1 at %2 ms: \"%3\", expected \"%4\"")
                                .arg(i)
                                .arg(steps.at(i).atMs)
                                .arg(m_status->caption(), steps.at(i).caption)));
    }
}

void TestLiveLinkStatus::updatedCaptionFollowsSuccessfulFetches()
{
    QCOMPARE(m_status->updatedCaption(), QStringLiteral("Updated --:--:--"));
    run({0, Event::Watch, 0, {}});
    // The caption in the step is left empty because run() does not read it. 11:58:31.5 is shown as
    // 11:58:31, cut and not rounded, while lastUpdate() keeps the milliseconds.
    run({1500, Event::FetchOk, 0, {}});
    QCOMPARE(m_status->updatedCaption(), QStringLiteral("Updated 11:58:31"));
    QCOMPARE(m_status->lastUpdate(), kStart.addMSecs(1500));
    // A failure says nothing about when the list was last good; a later success does.
    run({20000, Event::FetchFailed, 0, {}});
    QCOMPARE(m_status->updatedCaption(), QStringLiteral("Updated 11:58:31"));
    run({95000, Event::FetchOk, 0, {}});
    QCOMPARE(m_status->updatedCaption(), QStringLiteral("Updated 12:00:05"));
    // Kept while paused: it tells how old the live list is.
    run({96000, Event::Gone, 0, {}});
    QCOMPARE(m_status->updatedCaption(), QStringLiteral("Updated 12:00:05"));
}

void TestLiveLinkStatus::oneConsoleLinePerChange()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^live link: ")));
    // The seconds count, the clock moves and fetches come in: only the changes of
    // state are written, each once, in order.
    for (const char *line :
         {"live link: Live", "live link: Reconnecting", "live link: Offline", "live link: Live", "live link: Paused"})
        QTest::ignoreMessage(QtWarningMsg, line);
    QSignalSpy changed(m_status.get(), &LiveLinkStatus::changed);
    run({0, Event::Watch, 0, {}});
    run({10, Event::Up, 0, {}});
    run({20, Event::FetchOk, 0, {}});
    run({1000, Event::Down, 0, {}});
    for (qint64 ms = 2000; ms <= 40000; ms += 1000)
        run({ms, Event::Clock, 0, {}});
    run({41000, Event::Waiting, 0, {}});
    run({42000, Event::Up, 0, {}});
    run({43000, Event::FetchOk, 0, {}});
    run({44000, Event::Gone, 0, {}});
    // Every change of what the chip shows was announced: states, seconds 1 to 29 and
    // the two update times.
    QCOMPARE(changed.size(), 5 + 29 + 2);
}

void TestLiveLinkStatus::secondsMoveOnByThemselves()
{
    run({0, Event::Watch, 0, {}});
    run({10, Event::Up, 0, {}});
    run({1000, Event::Down, 0, {}});
    QCOMPARE(m_status->caption(), QStringLiteral("Reconnecting \u00B7 0 s"));
    // No event comes; the status reads the clock at the next whole second itself.
    m_now = kStart.addMSecs(2000);
    QSignalSpy changed(m_status.get(), &LiveLinkStatus::changed);
    // wait() runs the event loop in real time for at most two seconds, so a timer in the status
    // can fire. The clock was moved beforehand and then stands still, which keeps the caption at
    // exactly 1 s however late the timer is.
    QVERIFY(changed.wait(2000));
    QCOMPARE(m_status->caption(), QStringLiteral("Reconnecting \u00B7 1 s"));
    QCOMPARE(m_status->state(), LiveLinkStatus::State::Reconnecting);
}

QTEST_GUILESS_MAIN(TestLiveLinkStatus)
#include "tst_live_link_status.moc"
