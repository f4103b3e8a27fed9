// SPDX-License-Identifier: GPL-3.0-or-later
#include "delivery_log.h"
#include "gap_report.h"
#include "stall_meter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr qint64 kMs = 1000000;

DeliveryLog::Delivery delivery(qint64 startMs, qint64 endMs, int depth = 0, QEvent::Type type = QEvent::Timer,
                               const QMetaObject *receiver = &QTimer::staticMetaObject, const QString &name = QString())
{
    DeliveryLog::Delivery made;
    made.startNs = startMs * kMs;
    made.endNs = endMs * kMs;
    made.cpuNs = (endMs - startMs) * kMs;
    made.depth = depth;
    made.type = type;
    made.receiverClass = receiver;
    made.receiverName = name;
    return made;
}

// A report written into a folder of its own; `text()` reads back what it wrote.
struct ReportFile
{
    explicit ReportFile(const DeliveryLog &log)
        : report(log)
    {
        path = folder.filePath(QStringLiteral("stalls.md"));
        error = report.open(path, 50);
    }

    QString text() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    GapReport report;
    QString path;
    QString error;
};

} // namespace

// What a long gap of the UI thread is put down to, and what of the deliveries in it the
// report names: a busy machine's gaps must be told from the program's own.
class TestGapReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdict_data();
    void verdict();
    void namesWhatRanInTheGap();
    void ringKeepsTheLatestInStartOrder();
    void worstComeLongestFirst();
};

void TestGapReport::verdict_data()
{
    QTest::addColumn<qint64>("cpuMs");
    QTest::addColumn<qint64>("waitMs");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("waitedForCpu");

    // A gap of 100 ms each time.
    QTest::newRow("ran most of it") << qint64(80) << qint64(5) << "the program's work" << 0;
    QTest::newRow("waited for a CPU most of it") << qint64(20) << qint64(70) << "the machine's other work" << 1;
    QTest::newRow("neither: blocked or idle") << qint64(10) << qint64(10) << "mostly blocked or idle" << 0;
    QTest::newRow("exactly half waiting is not most") << qint64(10) << qint64(50) << "mostly blocked or idle" << 0;
    QTest::newRow("wait not known, ran most") << qint64(60) << qint64(-1) << "the program's work" << 0;
    QTest::newRow("wait not known, ran little") << qint64(5) << qint64(-1) << "mostly blocked or idle" << 0;
}

void TestGapReport::verdict()
{
    QFETCH(qint64, cpuMs);
    QFETCH(qint64, waitMs);
    QFETCH(QString, expected);
    QFETCH(int, waitedForCpu);

    const DeliveryLog log;
    ReportFile file(log);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    const StallMeter::Gap gap{1000 * kMs, 1100 * kMs, cpuMs * kMs, waitMs < 0 ? -1 : waitMs * kMs};
    file.report.add(gap, 12.5);

    QCOMPARE(file.report.count(), 1);
    QCOMPARE(file.report.waitedForCpu(), waitedForCpu);
    const QString text = file.text();
    QVERIFY2(text.contains(QStringLiteral("**100.0 ms** at 0:12.5 into the run")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(": %1.").arg(expected)), qPrintable(text));
    QVERIFY2(text.contains(waitMs < 0 ? QStringLiteral("waited for a CPU (not known)")
                                      : QStringLiteral("waited for a CPU %1.0 ms").arg(waitMs)),
             qPrintable(text));
    QCOMPARE(file.report.worst(5).size(), 1);
    QVERIFY(file.report.worst(5).first().contains(expected));
}

void TestGapReport::namesWhatRanInTheGap()
{
    // A gap from 1000 to 1100 ms: one long timer with a paint inside it, short queued
    // calls, and deliveries before and after the gap that must not be named. Each is
    // logged as it ends, so the inner paint comes before its timer.
    DeliveryLog log;
    log.add(delivery(900, 960, 0, QEvent::Timer, &QTimer::staticMetaObject, QStringLiteral("before")));
    log.add(delivery(1001, 1002, 0, QEvent::MetaCall, &QObject::staticMetaObject));
    log.add(delivery(1030, 1040, 1, QEvent::Paint, &QObject::staticMetaObject, QStringLiteral("inner")));
    log.add(delivery(1010, 1070, 0, QEvent::Timer, &QTimer::staticMetaObject, QStringLiteral("long")));
    for (int index = 0; index < 3; ++index)
        log.add(delivery(1080 + index, 1080 + index, 0, QEvent::SockAct, &QObject::staticMetaObject));
    log.add(delivery(1200, 1210, 0, QEvent::Timer, &QTimer::staticMetaObject, QStringLiteral("after")));

    ReportFile file(log);
    file.report.add(StallMeter::Gap{1000 * kMs, 1100 * kMs, 70 * kMs, 0}, 1);
    const QString text = file.text();

    QVERIFY2(text.contains(QStringLiteral("  - from +10.0 ms, 60.0 ms (CPU 60.0 ms): Timer → QTimer \"long\"")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("    - from +30.0 ms, 10.0 ms (CPU 10.0 ms): Paint → QObject \"inner\"")),
             qPrintable(text));
    // The 1 ms queued call is listed too; the three socket deliveries take no time.
    QVERIFY2(text.contains(QStringLiteral("MetaCall → QObject")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("  - 3 other deliveries, 0.0 ms together")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("  - the last to run: SockAct → QObject; SockAct → QObject; "
                                          "SockAct → QObject")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("in no delivery (the event loop waiting, or the thread off the CPU): "
                                          "39.0 ms")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("\"before\"")) && !text.contains(QStringLiteral("\"after\"")),
             qPrintable(text));
    QVERIFY2(file.report.worst(1).first().endsWith(QStringLiteral(": Timer → QTimer \"long\", 60.0 ms (CPU 60.0 ms)")),
             qPrintable(file.report.worst(1).first()));
}

void TestGapReport::ringKeepsTheLatestInStartOrder()
{
    DeliveryLog log;
    // More than a round and a half: the oldest are gone, and the ring stays full
    // whatever its write position.
    constexpr int kAdded = 2 * DeliveryLog::capacity + 5;
    for (int index = 0; index < kAdded; ++index)
        log.add(delivery(index, index + 1));
    const QList<DeliveryLog::Delivery> all = log.overlapping(0, qint64(kAdded) * kMs);
    QCOMPARE(all.size(), qsizetype(DeliveryLog::capacity));
    QCOMPARE(all.first().startNs, (kAdded - DeliveryLog::capacity) * kMs);
    QCOMPARE(all.last().startNs, (kAdded - 1) * kMs);

    // An outer delivery is logged after the one inside it, but listed first.
    DeliveryLog nested;
    nested.add(delivery(20, 30, 1));
    nested.add(delivery(10, 40, 0));
    const QList<DeliveryLog::Delivery> found = nested.overlapping(0, 100 * kMs);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).depth, 0);
    QCOMPARE(found.at(1).depth, 1);
    // Touching a gap's edge is not overlapping it.
    QCOMPARE(nested.overlapping(40 * kMs, 50 * kMs).size(), 0);
}

void TestGapReport::worstComeLongestFirst()
{
    const DeliveryLog log;
    ReportFile file(log);
    const QList<int> lengthsMs{60, 250, 55, 120, 51, 90, 70, 300, 52, 65, 80, 53};
    for (int length : lengthsMs)
        file.report.add(StallMeter::Gap{0, length * kMs, 0, 0}, 0);

    QCOMPARE(qsizetype(file.report.count()), lengthsMs.size());
    const QStringList worst = file.report.worst(3);
    QCOMPARE(worst.size(), 3);
    QVERIFY(worst.at(0).startsWith(QStringLiteral("300.0 ms")));
    QVERIFY(worst.at(1).startsWith(QStringLiteral("250.0 ms")));
    QVERIFY(worst.at(2).startsWith(QStringLiteral("120.0 ms")));
    // Every gap is in the file, however many the summary keeps.
    QCOMPARE(file.text().count(QStringLiteral("- **")), lengthsMs.size());
}

QTEST_GUILESS_MAIN(TestGapReport)
#include "tst_gap_report.moc"
