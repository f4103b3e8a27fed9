// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak_report.h"

#include <QStringList>
#include <algorithm>

namespace {

// Judges the samples of a finished run and writes the summary in Markdown. For one series at a
// time, trend() leaves out the warm-up through afterWarmUp(), compares the lowest value early on
// with the lowest at the end, and adds a slope per hour. markdown() builds its lines from three
// such trends, the raw samples and the Extras that SoakRun collected. descriptorsGrow() turns two
// of the trends into the yes or no behind the exit status. The samples must be in time order,
// since the first and last stand for start and end.
constexpr int kMinJudgedSamples = 6;
// The floor has to rise by more than this: from 40 to 50 is still steady, from 40 to 51 grows.
constexpr qint64 kFdRise = 10;
// Lower than kFdRise, so a leak of sockets shows before it would stand out among all descriptors.
constexpr qint64 kSocketRise = 6;
// The rise of the RSS floor that is worth a warning (not a failure): 32 MiB.
constexpr qint64 kRssRiseKb = 32 * 1024;

// This and the next two are plain functions because trend() takes a function pointer to pick its
// series.
qint64 rssOf(const Sample &s)
{
    return s.rssKb;
}
qint64 fdsOf(const Sample &s)
{
    return s.fds;
}
qint64 socketsOf(const Sample &s)
{
    return s.sockets;
}

// Divides by 1024, so 1536 kB reads "1.5 MB".
QString mb(double kb)
{
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MB");
}
// One decimal below 100 ms, none from there on: 12.34 gives "12.3 ms", 250.4 gives "250 ms".
QString ms(double value)
{
    return QString::number(value, 'f', value < 100 ? 1 : 0) + QStringLiteral(" ms");
}

} // namespace

// Drops the first tenth of the run, but at least its first minute. A run of 7200 s loses the
// samples before 720 s; one of 300 s loses those before 60 s, as its tenth would be only 30 s.
QList<Sample> SoakReport::afterWarmUp() const
{
    if (m_samples.isEmpty())
        return {};
    // Fonts, caches and the first boards settle in the first minutes.
    const double warmUp = std::max(60.0, m_samples.last().elapsedSeconds * 0.1);
    QList<Sample> kept;
    for (const Sample &s : m_samples) {
        if (s.elapsedSeconds >= warmUp)
            kept.append(s);
    }
    return kept;
}

// The early floor is the minimum of the first half, the late floor that of the last quarter. With
// 8 kept samples these are indexes 0 to 3 and 6 to 7: values 40 44 41 43 50 47 52 55 give floors
// 40 and 52, a rise of 12, which grows at a threshold of 10. Taking minimums keeps a short peak
// from counting as growth.
SoakReport::Trend SoakReport::trend(qint64 (*pick)(const Sample &), qint64 threshold) const
{
    const QList<Sample> kept = afterWarmUp();
    Trend result;
    // With too few samples the result stays at its defaults: judged and grows are both false.
    if (kept.size() < kMinJudgedSamples)
        return result;
    result.judged = true;
    const qsizetype half = kept.size() / 2;
    const qsizetype lastQuarter = kept.size() - std::max<qsizetype>(1, kept.size() / 4);
    result.earlyFloor = pick(kept.first());
    for (qsizetype i = 0; i < half; ++i)
        result.earlyFloor = std::min(result.earlyFloor, pick(kept[i]));
    result.lateFloor = pick(kept[lastQuarter]);
    for (qsizetype i = lastQuarter; i < kept.size(); ++i)
        result.lateFloor = std::min(result.lateFloor, pick(kept[i]));
    // Only the floors decide this; the slope below is for the reader.
    result.grows = result.lateFloor - result.earlyFloor > threshold;

    // Least-squares fit of value against time: covariance over variance is the rise per second,
    // times 3600 the rise per hour. Both sums need the means first, hence two passes.
    double meanT = 0, meanV = 0;
    for (const Sample &s : kept) {
        meanT += s.elapsedSeconds;
        meanV += double(pick(s));
    }
    meanT /= double(kept.size());
    meanV /= double(kept.size());
    double covariance = 0, variance = 0;
    for (const Sample &s : kept) {
        covariance += (s.elapsedSeconds - meanT) * (double(pick(s)) - meanV);
        variance += (s.elapsedSeconds - meanT) * (s.elapsedSeconds - meanT);
    }
    // The variance is 0 when the kept samples share one time; the slope is then reported as 0
    // instead of dividing by it.
    result.perHour = variance > 0 ? covariance / variance * 3600.0 : 0;
    return result;
}

// Either series is enough. A trend that couldn't be judged has grows false, so a very short run
// never ends with the growth status.
bool SoakReport::descriptorsGrow() const
{
    return trend(fdsOf, kFdRise).grows || trend(socketsOf, kSocketRise).grows;
}

// Needs at least one sample for `first` and `last`, so an empty run returns early with a single
// line.
QString SoakReport::markdown(const Extras &extras) const
{
    QStringList lines;
    if (m_samples.isEmpty())
        return QStringLiteral("- No samples were taken.\n");
    const Sample &first = m_samples.first();
    const Sample &last = m_samples.last();
    qint64 maxRss = 0;
    int minFd = first.fds, maxFd = first.fds, minSocket = first.sockets, maxSocket = first.sockets;
    QList<double> intervalStalls;
    for (const Sample &s : m_samples) {
        maxRss = std::max(maxRss, s.rssKb);
        minFd = std::min(minFd, s.fds);
        maxFd = std::max(maxFd, s.fds);
        minSocket = std::min(minSocket, s.sockets);
        maxSocket = std::max(maxSocket, s.sockets);
        intervalStalls.append(s.stallMs);
    }
    // The percentile lookup below and the later use of last() as the maximum both need ascending
    // order.
    std::sort(intervalStalls.begin(), intervalStalls.end());
    // The index is the fraction of the size, cut to a whole number: of 240 intervals, 0.9 gives
    // index 216. The cap keeps a fraction of 1 inside the list.
    const auto intervalPercentile = [&intervalStalls](double fraction) {
        return intervalStalls[std::min<qsizetype>(intervalStalls.size() - 1,
                                                  qsizetype(fraction * double(intervalStalls.size())))];
    };

    const Trend rss = trend(rssOf, kRssRiseKb);
    const Trend fds = trend(fdsOf, kFdRise);
    const Trend sockets = trend(socketsOf, kSocketRise);
    // A negative slope brings its own minus sign, so only the plus is added here.
    const auto verdict = [](const Trend &t, const QString &unit) {
        if (!t.judged)
            return QStringLiteral("too short to judge");
        return QStringLiteral("%1 (floor %2 → %3 %4, %5%6/h)")
            .arg(t.grows ? QStringLiteral("**GROWING**") : QStringLiteral("steady"))
            .arg(t.earlyFloor)
            .arg(t.lateFloor)
            .arg(unit)
            .arg(t.perHour >= 0 ? QStringLiteral("+") : QString())
            .arg(QString::number(t.perHour, 'f', 1));
    };

    lines << QStringLiteral("- Run: %1 min of %2 planned, started %3; %4 samples every %5 s; a fault every %6 s, "
                            "a back-office restart every %7 s.")
                 .arg(QString::number(last.elapsedSeconds / 60.0, 'f', 1), QString::number(extras.plannedMinutes),
                      extras.startedAt)
                 .arg(m_samples.size())
                 .arg(extras.sampleSeconds)
                 .arg(extras.faultEverySeconds)
                 .arg(extras.restartEverySeconds);
    // Passing the texts in one arg() call fills the places in a single pass, so a filled-in text
    // is not searched for places again.
    lines << QStringLiteral("- Memory (VmRSS): start %1, end %2, max %3; growth start → end %4; after the warm-up %5.")
                 .arg(mb(double(first.rssKb)), mb(double(last.rssKb)), mb(double(maxRss)),
                      (last.rssKb >= first.rssKb ? QStringLiteral("+") : QString())
                          + mb(double(last.rssKb - first.rssKb)),
                      rss.judged ? QStringLiteral("%1, floor %2 → %3, trend %4 MB/h")
                                       .arg(rss.grows ? QStringLiteral("**rising**") : QStringLiteral("steady"),
                                            mb(double(rss.earlyFloor)), mb(double(rss.lateFloor)),
                                            QString::number(rss.perHour / 1024.0, 'f', 2))
                                 : QStringLiteral("too short to judge"));
    lines << QStringLiteral("- Open file descriptors: min %1, max %2, end %3; %4.")
                 .arg(minFd)
                 .arg(maxFd)
                 .arg(last.fds)
                 .arg(verdict(fds, QStringLiteral("fds")));
    lines << QStringLiteral("- Sockets among them: min %1, max %2, end %3; %4.")
                 .arg(minSocket)
                 .arg(maxSocket)
                 .arg(last.sockets)
                 .arg(verdict(sockets, QStringLiteral("sockets")));
    lines << QStringLiteral("- UI thread (gaps between 10 ms ticks, %1 ticks): worst %2; p50 %3, p90 %4, p99 %5, "
                            "p99.9 %6; gaps ≥ 100 ms: %7, ≥ 500 ms: %8, ≥ 1 s: %9.")
                 .arg(extras.gaps)
                 .arg(ms(extras.stallMax), ms(extras.stallP50), ms(extras.stallP90), ms(extras.stallP99),
                      ms(extras.stallP999))
                 .arg(extras.gaps100)
                 .arg(extras.gaps500)
                 .arg(extras.gaps1000);
    lines << QStringLiteral("- Worst stall per sample interval: median %1, p90 %2, max %3.")
                 .arg(ms(intervalPercentile(0.5)), ms(intervalPercentile(0.9)), ms(intervalStalls.last()));
    lines << QStringLiteral("- Gaps of %1 ms or more: %2, each with the events that ran in it in stalls.md; in %3 of "
                            "them the UI thread spent more than half the gap waiting for a CPU (the machine's other "
                            "work, not the program's).%4")
                 .arg(extras.longGapMs)
                 .arg(extras.longGaps)
                 .arg(extras.longGapsWaitedForCpu)
                 .arg(extras.worstGaps.isEmpty() ? QString() : QStringLiteral(" The longest:"));
    for (const QString &gap : extras.worstGaps)
        lines << QStringLiteral("  - ") + gap;
    lines << QStringLiteral("- Cook: %1.").arg(extras.cookLine);
    // These come from the last sample, which SoakRun takes after a final poll. A finished count of
    // -1 means the back office never gave one.
    lines << QStringLiteral("- Orders seen on the live board: %1; tickets on the board at the end: %2; tickets the "
                            "back office holds as finished (all restarts added): %3.")
                 .arg(last.ordersSeen)
                 .arg(last.ticketsOnBoard)
                 .arg(last.demoServed);
    QStringList kinds;
    for (auto it = extras.faultsByKind.cbegin(); it != extras.faultsByKind.cend(); ++it)
        kinds << QStringLiteral("%1 ×%2").arg(it.key()).arg(it.value());
    lines << QStringLiteral("- Faults injected: %1 (%2 refused by the control API): %3.")
                 .arg(last.faults)
                 .arg(extras.faultsRefused)
                 .arg(kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(", ")));
    lines << QStringLiteral("- Back office: %1").arg(extras.backOfficeNote);
    lines << QStringLiteral("- Program console lines: %1.").arg(extras.consoleLines);
    // Growing descriptors come first because they alone change the exit status; a rising memory
    // floor only asks for a closer look.
    lines << QStringLiteral("- Verdict: %1.")
                 .arg(descriptorsGrow() ? QStringLiteral("**descriptors grow** (exit status 4)")
                      : rss.grows       ? QStringLiteral("descriptors steady; memory floor rising, look closer")
                                        : QStringLiteral("descriptors and memory steady"));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
