// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, read as UTF-8, to DateUtility::readStartTime, the reader of
// the back office's ticket start times ("12/14/2026 09:05:30").
//
// It runs in a zone with daylight-saving changes so that times in a skipped or a
// repeated hour are tried as well. Besides the sanitizers' checks it asserts what
// the timers rely on: a time that was read is valid (the timers count from its
// instant), and its date is the one the text names, month/day/year (or the next day's
// midnight for 24:00). A text with its own "Z" or offset keeps that zone: it names
// one instant all the same.
#include "utils/date_utility.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Before the first local-time conversion, which fixes the zone for the process.
    static const bool zoneSet = qputenv("TZ", "America/New_York");
    require(zoneSet);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QDateTime> time = DateUtility::readStartTime(text);
    if (!time)
        return 0;
    require(time->isValid());
    // The reader takes ':' for '/' as well.
    const QStringList date =
        text.section(QLatin1Char(' '), 0, 0).replace(QLatin1Char('/'), QLatin1Char(':')).split(QLatin1Char(':'));
    require(date.size() >= 3);
    const QDate named(date.at(2).toInt(), date.at(0).toInt(), date.at(1).toInt());
    // "24:00:00" is the same instant as the next day's 00:00:00.
    require(time->date() == named || (time->date() == named.addDays(1) && time->time() == QTime(0, 0)));
    return 0;
}
