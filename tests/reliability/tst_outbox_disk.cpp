// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/outbox.h"
#include "fake_clock.h"
#include "network/back_office_urls.h"
#include "offline_store/outbox_store.h"
#include "outbox_records.h"
#include "recording_http_server.h"
#include "screen/outbox/outbox_badge.h"
#include "settings/service_addresses.h"
#include "small_mount.h"
#include "test_services.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The outbox on a real disk that fills up or is mounted read-only: a change the disk
// does not take is sent from memory, the header says so in red until a write works,
// writes are tried again, and nothing in the file is lost or sent out of turn.
class TestOutboxDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fullDiskSaysSoAndWritesAgain();
    void readOnlyDiskAtStartLoadsItsChangesLater();

private:
    Outbox::Timing timing()
    {
        return {&m_clock, [] { return 0.0; }};
    }
    std::unique_ptr<Outbox> makeOutbox();
    // A change for the test's own back office.
    OutboxRecord itemUpdate(const QString &kotId, const QString &itemId, const QString &word) const
    {
        return ::itemUpdate(kotId, itemId, word, m_services->access().urls());
    }
    static void waitForLoad(const Outbox &outbox);
    QList<QByteArray> updateTargets() const;

    FakeClock m_clock;
    std::unique_ptr<SmallMount> m_disk;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<TestServices> m_services;
};

namespace {

const QByteArray kUpdatePath = "/api/MenuMaster/updatePoskotOrder";

} // namespace

void TestOutboxDisk::init()
{
    if (geteuid() != 0)
        QSKIP("mounting a small file system needs root, as the test command runs");
    m_disk = std::make_unique<SmallMount>();
    QVERIFY2(m_disk->isMounted(), qPrintable(m_disk->error()));
    m_backOffice = std::make_unique<RecordingHttpServer>();
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    m_services = std::make_unique<TestServices>(addresses);
}

void TestOutboxDisk::cleanup()
{
    m_services.reset();
    m_backOffice.reset();
    m_disk.reset();
}

std::unique_ptr<Outbox> TestOutboxDisk::makeOutbox()
{
    return std::make_unique<Outbox>(std::make_unique<OutboxStore>(m_disk->path()), *m_services, timing());
}

void TestOutboxDisk::waitForLoad(const Outbox &outbox)
{
    QVERIFY(QTest::qWaitFor([&outbox] { return outbox.isLoaded(); }, 10000));
}

QList<QByteArray> TestOutboxDisk::updateTargets() const
{
    QList<QByteArray> targets;
    for (const RecordingHttpServer::Request &request : m_backOffice->requestsTo(kUpdatePath))
        targets.append(request.target.mid(kUpdatePath.size()));
    return targets;
}

void TestOutboxDisk::fullDiskSaysSoAndWritesAgain()
{
    {
        std::unique_ptr<Outbox> outbox = makeOutbox();
        waitForLoad(*outbox);
        outbox->setSending(false);
        OutboxBadge badge(outbox.get());
        QVERIFY(m_disk->fill());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^\"KOT-1\": \"Burger\" → Ready could not be kept on disk \\(.*No "
                                               "space left on device.*\\); it is sent from memory")));
        outbox->add(itemUpdate("KOT-1", "1", "Ready"));
        QTRY_COMPARE(outbox->unsavedCount(), 1);
        QVERIFY(outbox->entries().first().unsaved);
        QCOMPARE(badge.text(), OutboxBadge::notSavedCaption);
        QVERIFY(badge.isAlarming());

        // Still full a second later: tried again, still in memory only.
        m_clock.advance(1000);
        QTest::qWait(0);
        QTRY_COMPARE(outbox->unsavedCount(), 1);

        // Room again: the next try writes it, and the header goes back to amber.
        QVERIFY(m_disk->free());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("takes changes again")));
        // The next try is timed from when the last failed write came back, which the
        // writer thread decides: move the clock on until it has come.
        QTRY_VERIFY([&] {
            m_clock.advance(1000);
            return outbox->unsavedCount() == 0;
        }());
        QCOMPARE(badge.text(), OutboxBadge::caption(1));
        QVERIFY(!badge.isAlarming());
    }

    // It is on the disk: a restart sends it.
    std::unique_ptr<Outbox> outbox = makeOutbox();
    waitForLoad(*outbox);
    QCOMPARE(outbox->size(), 1);
    QTRY_COMPARE(outbox->size(), 0);
    QCOMPARE(updateTargets().size(), 1);
}

void TestOutboxDisk::readOnlyDiskAtStartLoadsItsChangesLater()
{
    // Changes left in the file by the last run.
    {
        std::unique_ptr<Outbox> outbox = makeOutbox();
        waitForLoad(*outbox);
        outbox->setSending(false);
        outbox->add(itemUpdate("KOT-1", "1", "Ready"));
        outbox->add(itemUpdate("KOT-3", "1", "Ready"));
        QTest::qWait(0);
    }
    QVERIFY(m_disk->setReadOnly(true));

    // The file can't be opened: the run goes on from memory, and says so.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Changes are sent from memory")));
    std::unique_ptr<Outbox> outbox = makeOutbox();
    waitForLoad(*outbox);
    outbox->setSending(false);
    OutboxBadge badge(outbox.get());
    // The cook changes the same item again, and another ticket.
    outbox->add(itemUpdate("KOT-1", "1", "Served"));
    outbox->add(itemUpdate("KOT-2", "1", "Ready"));
    QCOMPARE(outbox->unsavedCount(), 2);
    QCOMPARE(badge.text(), OutboxBadge::notSavedCaption);

    // Writable again: the file opens on the next try and hands over what it held, but
    // not the older word on the item the cook has changed since.
    QVERIFY(m_disk->setReadOnly(false));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("is open again: 1 changes from before are sent, 1 "
                                                           "overtaken since are dropped$")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("takes changes again")));
    m_clock.advance(1000);
    QTRY_COMPARE(outbox->unsavedCount(), 0);
    QCOMPARE(outbox->size(), 3);
    QCOMPARE(badge.text(), OutboxBadge::caption(3));

    outbox->setSending(true);
    QTRY_COMPARE(outbox->size(), 0);
    QList<QByteArray> targets = updateTargets();
    std::sort(targets.begin(), targets.end());
    QCOMPARE(targets.size(), 3);
    QVERIFY(targets.at(0).contains("kot_id=KOT-1&") && targets.at(0).contains("item_status=3&"));
    QVERIFY(targets.at(1).contains("kot_id=KOT-2&"));
    QVERIFY(targets.at(2).contains("kot_id=KOT-3&"));
}

QTEST_MAIN(TestOutboxDisk)
#include "tst_outbox_disk.moc"
