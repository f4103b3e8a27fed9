// SPDX-License-Identifier: GPL-3.0-or-later
#include "gap_report.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Deliveries shorter than this are summed up, not listed.
constexpr qint64 kListedNs = 1000000;
// Limits the top-level lines of one gap; further deliveries go into the "other deliveries" line.
constexpr int kMostListed = 8;
// Applies to each listed delivery separately, not to the gap as a whole.
constexpr int kMostListedInside = 4;
constexpr int kLastNamed = 3;
// The summary names the worst few; the driver's memory is part of what the soak measures.
constexpr int kWorstKept = 10;

// Rounds to one decimal: 1234567 ns reads "1.2 ms".
QString ms(qint64 ns)
{
    return QString::number(double(ns) / 1e6, 'f', 1) + QStringLiteral(" ms");
}

// Minutes are not carried into hours, and tenths are cut off rather than rounded: 125.47 s reads
// "2:05.4", and 3725 s reads "62:05.0".
QString runTime(double seconds)
{
    const int whole = int(seconds);
    return QStringLiteral("%1:%2.%3")
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'))
        .arg(int((seconds - whole) * 10));
}

// The wall time is the delivery's full length, even where it reaches beyond the gap; only the sum
// in add() is cut to the gap.
QString deliveryLine(const DeliveryLog::Delivery &delivery, qint64 gapStartNs)
{
    // All four texts go in through one arg() call, so a percent sign and digit in an object's name
    // is not taken for a placeholder.
    return QStringLiteral("from +%1, %2 (CPU %3): %4")
        .arg(ms(delivery.startNs - gapStartNs), ms(delivery.endNs - delivery.startNs), ms(delivery.cpuNs),
             delivery.describe());
}

// The longest `most` of `deliveries`, in the order they started.
QList<DeliveryLog::Delivery> longest(QList<DeliveryLog::Delivery> deliveries, int most)
{
    // Works on its own copy of the list: sorts by length, cuts, then sorts by start again. Both
    // sorts are stable, so of equally long deliveries the earlier ones are kept.
    std::stable_sort(deliveries.begin(), deliveries.end(),
                     [](const auto &a, const auto &b) { return a.endNs - a.startNs > b.endNs - b.startNs; });
    deliveries = deliveries.mid(0, most);
    std::stable_sort(deliveries.begin(), deliveries.end(),
                     [](const auto &a, const auto &b) { return a.startNs < b.startNs; });
    return deliveries;
}

} // namespace

// Holds the log by reference, so the log must outlive the report.
GapReport::GapReport(const DeliveryLog &deliveries)
    : m_deliveries(deliveries)
{
}

// Replaces an earlier report at the same path and returns an empty string on success. The
// threshold only goes into the heading: add() does not filter, so the caller decides which gaps
// are long enough.
QString GapReport::open(const QString &path, int longGapMs)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("Cannot write %1: %2").arg(path, m_file.errorString());
    m_file.write(QStringLiteral("Gaps of %1 ms or more between the UI thread's 10 ms ticks, and the event deliveries "
                                "that ran in each: from the gap's start, wall time, the UI thread's CPU time in it, "
                                "the event and what received it. \"The machine's other work\": the thread was ready "
                                "to run but had no CPU for more than half the gap; \"the program's work\": it ran "
                                "for more than half, in the deliveries listed.\n\n")
                     .arg(longGapMs)
                     .toUtf8());
    // Flushed here and after each entry, so that a run that is cut short still leaves what was
    // written so far.
    m_file.flush();
    return {};
}

// Looks the gap up in the delivery log, writes its entry and keeps a summary line for worst().
// Call it soon after the gap: the log only holds the latest deliveries, and the entry's date is
// the time of this call.
void GapReport::add(const StallMeter::Gap &gap, double elapsedSeconds)
{
    const qint64 length = gap.toNs - gap.fromNs;
    // More than half, without dividing: in a gap of 120 ms a wait of 70 ms counts (140 > 120), one
    // of 60 ms does not. A negative wait means not known and can't pass the test.
    const bool waited = gap.waitNs * 2 > length;
    if (waited)
        ++m_waitedForCpu;
    // Waiting is tested first. With 40 ms of waiting and 50 ms of CPU in 120 ms neither passes
    // half, so the gap counts as mostly blocked or idle.
    const QString verdict = waited                   ? QStringLiteral("the machine's other work")
                            : gap.cpuNs * 2 > length ? QStringLiteral("the program's work")
                                                     : QStringLiteral("mostly blocked or idle");
    const QString waitText = gap.waitNs >= 0 ? ms(gap.waitNs) : QStringLiteral("(not known)");
    const QList<DeliveryLog::Delivery> all = m_deliveries.overlapping(gap.fromNs, gap.toNs);
    QList<DeliveryLog::Delivery> outer;
    for (const auto &delivery : all) {
        // Nested deliveries run within the time of an outer one, so adding them too would count
        // that time twice.
        if (delivery.depth == 0)
            outer.append(delivery);
    }

    QStringList lines;
    lines << QStringLiteral("- **%1** at %2 into the run (%3): %4. The UI thread ran %5 and waited for a CPU %6.")
                 .arg(ms(length), runTime(elapsedSeconds), QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
                      verdict, ms(gap.cpuNs), waitText);
    qint64 inDeliveries = 0;
    qint64 shortNs = 0;
    int shortCount = 0;
    QList<DeliveryLog::Delivery> listed;
    for (const auto &delivery : outer) {
        // Only the part inside the gap counts: for a gap from 100 to 220 ms, a delivery from 90 to
        // 150 ms adds 50 ms.
        inDeliveries += std::min(delivery.endNs, gap.toNs) - std::max(delivery.startNs, gap.fromNs);
        if (delivery.endNs - delivery.startNs >= kListedNs) {
            listed.append(delivery);
        } else {
            shortNs += delivery.endNs - delivery.startNs;
            ++shortCount;
        }
    }
    const QList<DeliveryLog::Delivery> shown = longest(listed, kMostListed);
    for (const auto &delivery : shown) {
        lines << QStringLiteral("  - ") + deliveryLine(delivery, gap.fromNs);
        QList<DeliveryLog::Delivery> inside;
        for (const auto &nested : all) {
            // Entries hold no link to their outer delivery, so it is found by time: on one thread
            // a nested delivery starts and ends within the outer one.
            if (nested.depth == 1 && nested.startNs >= delivery.startNs && nested.endNs <= delivery.endNs
                && nested.endNs - nested.startNs >= kListedNs)
                inside.append(nested);
        }
        for (const auto &nested : longest(inside, kMostListedInside))
            lines << QStringLiteral("    - ") + deliveryLine(nested, gap.fromNs);
    }
    for (qsizetype index = shown.size(); index < listed.size(); ++index) {
        shortNs += listed.at(index).endNs - listed.at(index).startNs;
        ++shortCount;
    }
    if (shortCount > 0)
        lines << QStringLiteral("  - %1 other deliveries, %2 together").arg(shortCount).arg(ms(shortNs));
    // The last few, however short: what the thread was doing as the gap ended, when no
    // single delivery took the time (a thread kept off the CPU runs short ones late).
    if (!outer.isEmpty()) {
        QStringList last;
        for (qsizetype index = std::max<qsizetype>(0, outer.size() - kLastNamed); index < outer.size(); ++index)
            last << outer.at(index).describe();
        lines << QStringLiteral("  - the last to run: ") + last.join(QStringLiteral("; "));
    }
    // With 50 ms of deliveries in a gap of 120 ms this gives 70 ms.
    lines << QStringLiteral("  - in no delivery (the event loop waiting, or the thread off the CPU): %1")
                 .arg(ms(std::max<qint64>(0, length - inDeliveries)));
    m_file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    m_file.flush();

    // The summary's line: the gap and its longest delivery.
    QString line = QStringLiteral("%1 at %2, %3 (ran %4, waited for a CPU %5)")
                       .arg(ms(length), runTime(elapsedSeconds), verdict, ms(gap.cpuNs), waitText);
    // Taken from all outer deliveries, not just the listed ones, so the summary names one even
    // when each took less than 1 ms.
    const QList<DeliveryLog::Delivery> top = longest(outer, 1);
    line += top.isEmpty()
                ? QStringLiteral(": no delivery")
                : QStringLiteral(": %1, %2 (CPU %3)")
                      .arg(top.first().describe(), ms(top.first().endNs - top.first().startNs), ms(top.first().cpuNs));
    ++m_count;
    // Append, sort and drop the shortest, so the list never stays above kWorstKept. Among equal
    // gaps the earlier one stays ahead; m_count still counts the dropped ones.
    m_worst.append({double(length) / 1e6, line});
    std::stable_sort(m_worst.begin(), m_worst.end(), [](const Seen &a, const Seen &b) { return a.ms > b.ms; });
    if (m_worst.size() > kWorstKept)
        m_worst.removeLast();
}

// The list is already sorted, so this takes from its front, and gives fewer lines when fewer gaps
// were kept.
QStringList GapReport::worst(int count) const
{
    QStringList lines;
    for (qsizetype index = 0; index < m_worst.size() && index < count; ++index)
        lines << m_worst.at(index).line;
    return lines;
}
