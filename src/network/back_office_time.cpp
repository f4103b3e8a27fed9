// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/back_office_time.h"

#include <QDateTime>

namespace BackOfficeTime {

// Formats a clock time as local text in two parts: QDateTime prints down to the millisecond, and
// the microseconds left over are appended as digits.
QString text(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(when.time_since_epoch());
    // floor rounds down even before 1970, so the remainder stays within 0–999.
    const auto wholeMilliseconds = floor<milliseconds>(sinceEpoch);
    const qint64 extraMicroseconds = (sinceEpoch - wholeMilliseconds).count();

    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wholeMilliseconds.count(), Qt::LocalTime);
    QString result = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Padded to three digits: 4 microseconds after .318 give .318004, not .3184.
    if (extraMicroseconds != 0)
        result += QStringLiteral("%1").arg(extraMicroseconds, 3, 10, QLatin1Char('0'));
    return result;
}

QString now()
{
    return text(std::chrono::system_clock::now());
}

} // namespace BackOfficeTime
