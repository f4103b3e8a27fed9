// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/date_utility.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// The skeleton names a date pattern may be given as; any other text is a pattern.
const QSet<QString> &skeletonNames()
{
    // Built on the first call and then shared. Matching is exact and case-sensitive, so "M" and
    // "m" are different skeletons, while "yyyy-MM-dd" is not in the set and is used as a pattern.
    static const QSet<QString> names = {
        QStringLiteral("d"),      QStringLiteral("E"),          QStringLiteral("EEEE"),   QStringLiteral("LLL"),
        QStringLiteral("LLLL"),   QStringLiteral("M"),          QStringLiteral("Md"),     QStringLiteral("MEd"),
        QStringLiteral("MMM"),    QStringLiteral("MMMd"),       QStringLiteral("MMMEd"),  QStringLiteral("MMMM"),
        QStringLiteral("MMMMd"),  QStringLiteral("MMMMEEEEd"),  QStringLiteral("QQQ"),    QStringLiteral("QQQQ"),
        QStringLiteral("y"),      QStringLiteral("yM"),         QStringLiteral("yMd"),    QStringLiteral("yMEd"),
        QStringLiteral("yMMM"),   QStringLiteral("yMMMd"),      QStringLiteral("yMMMEd"), QStringLiteral("yMMMM"),
        QStringLiteral("yMMMMd"), QStringLiteral("yMMMMEEEEd"), QStringLiteral("yQQQ"),   QStringLiteral("yQQQQ"),
        QStringLiteral("H"),      QStringLiteral("Hm"),         QStringLiteral("Hms"),    QStringLiteral("j"),
        QStringLiteral("jm"),     QStringLiteral("jms"),        QStringLiteral("m"),      QStringLiteral("ms"),
        QStringLiteral("s"),
    };
    return names;
}

icu::UnicodeString toIcu(const QString &text)
{
    // Both types hold UTF-16, so the units are copied as they are. The length is passed along, and
    // the result doesn't depend on how long `text` lives.
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    // ICU's buffer need not end in a zero, so the length has to go with it.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// English is US English whatever the machine's locale; another language is the
// language alone, so that the machine's country never changes the screens.
icu::Locale icuLocale(const QLocale &locale)
{
    if (DateUtility::isEnglish(locale))
        return icu::Locale("en_US");
    return icu::Locale(QLocale::languageToCode(locale.language()).toLatin1().constData());
}

// Formatters work in UTC on the wall-clock fields of the local time (see format()),
// so ICU's own idea of the machine's zone never enters.
icu::SimpleDateFormat *formatterFor(const QString &dateFormat, const QLocale &shown)
{
    // One cache per thread, so no formatter is ever used by two threads at once. Entries are never
    // removed, which keeps the returned pointer good until the thread ends.
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    const icu::Locale locale = icuLocale(shown);
    // The resolved locale is part of the key, so British and American English share "en_US|HH:mm
    // a".
    const QString key = QString::fromLatin1(locale.getName()) + QLatin1Char('|') + dateFormat;
    // A failed build is cached as null and found here too, so it isn't tried again.
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return found->get();

    // One status runs through all the ICU calls below; the first failure leaves `formatter` null.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString pattern = toIcu(dateFormat);
    // A skeleton only says which fields to show; the generator picks their order and separators
    // for the locale. "jm" becomes an hour and minute pattern with AM/PM in US English.
    if (skeletonNames().contains(dateFormat)) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // Checked before `generator` is used, since a failed creation may leave it null.
        if (U_SUCCESS(status))
            pattern = generator->getBestPattern(toIcu(dateFormat), status);
    }
    std::shared_ptr<icu::SimpleDateFormat> formatter;
    if (U_SUCCESS(status)) {
        formatter = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
        // The formatter takes ownership of the zone, so the bare pointer is not freed here.
        if (U_SUCCESS(status))
            formatter->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
        else
            formatter.reset();
    }
    cache.insert(key, formatter);
    return formatter.get();
}

QString format(const QDateTime &time, const QString &dateFormat, const QLocale &locale)
{
    icu::SimpleDateFormat *formatter = formatterFor(dateFormat, locale);
    // A pattern ICU refuses and an invalid time both end as empty text.
    if (!formatter || !time.isValid())
        return {};
    // The local date and time fields are relabelled as UTC, not converted: 14:05 local becomes
    // 14:05 UTC, which the UTC formatter prints as 14:05.
    const QDateTime wallClock(time.date(), time.time(), Qt::UTC);
    icu::UnicodeString text;
    formatter->format(UDate(wallClock.toMSecsSinceEpoch()), text);
    QString result = fromIcu(text);
    // CLDR puts a narrow no-break space before "AM"/"PM", which the typeface may
    // not draw: show a plain blank.
    result.replace(QChar(0x202F), QLatin1Char(' '));
    // The ordinary no-break space gets the same treatment, so the result holds plain blanks only.
    result.replace(QChar(0x00A0), QLatin1Char(' '));
    return result;
}

QString twoDigits(qint64 value)
{
    // Pads but never cuts: 5 gives "05", 125 stays "125".
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString DateUtility::getFormattedTime(const QDateTime &time, const QLocale &locale)
{
    // The English text is not a skeleton name and is used literally; "Hm" is one and becomes the
    // locale's own pattern.
    return format(time, isEnglish(locale) ? QStringLiteral("HH:mm a") : QStringLiteral("Hm"), locale);
}

QString DateUtility::getFormattedDate(const std::optional<QDateTime> &time, const QString &dateFormat,
                                      const QLocale &locale)
{
    if (!time)
        return {};
    return format(*time, dateFormat, locale);
}

QString DateUtility::getDayHeading(const QDateTime &time, const QLocale &locale)
{
    return format(time, isEnglish(locale) ? QStringLiteral("EEEE, MMMM d, yyyy") : QStringLiteral("yMMMMEEEEd"),
                  locale);
}

QString DateUtility::getClockDate(const QDateTime &time, const QLocale &locale)
{
    return format(time, isEnglish(locale) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yMd"), locale);
}

QString DateUtility::intToTimeLeft(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // 3725 seconds give 1 hour, rest 125, 2 minutes and 5 seconds: "1:02:05".
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds - hours * 3600;
    const qint64 minutes = rest / 60;
    const QString minutesAndSeconds = twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest - minutes * 60);
    // Hours appear only from 3600 seconds on, unpadded and never turned into days: 75 gives
    // "01:15", 90000 gives "25:00:00".
    if (hours < 1)
        return minutesAndSeconds;
    return QString::number(hours) + QLatin1Char(':') + minutesAndSeconds;
}

std::optional<QDateTime> DateUtility::readStartTime(const QString &text)
{
    // Works on a copy, because replace() edits in place. "12/14/2026 09:05:30" splits into
    // "12:14:2026" and "09:05:30", so a date written with colons is read as well.
    const QStringList pieces = QString(text).replace(QLatin1Char('/'), QLatin1Char(':')).split(QLatin1Char(' '));
    if (pieces.size() < 2)
        return std::nullopt;
    const QStringList date = pieces.at(0).split(QLatin1Char(':'));
    if (date.size() < 3)
        return std::nullopt;
    // Month, day, year are reordered to year, month, day: "2026-12-14T09:05:30". With no zone in
    // the text, Qt reads it as local time.
    const QString iso =
        date.at(2) + QLatin1Char('-') + date.at(0) + QLatin1Char('-') + date.at(1) + QLatin1Char('T') + pieces.at(1);
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // The year must have four characters, whatever Qt makes of a shorter or longer one.
    if (!time.isValid() || date.at(2).size() != 4)
        return std::nullopt;
    return time;
}

qint64 DateUtility::secondsBetween(const QDateTime &start, const QDateTime &end)
{
    // Counted from the epoch, so the zones of the two times don't matter. 1999 ms give 1 and -1999
    // ms give -1.
    const qint64 milliseconds = end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch();
    // Towards zero, as whole seconds are counted.
    return milliseconds / 1000;
}
