// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/date_utility.h"

#include <QTest>
#include <QTimeZone>

// Checks how times are turned into text and read back: durations, clock times and dates by pattern
// or by screen language, start times, and the seconds between two moments. Most checks are a pair
// of slots, where one fills a table and the other passes each row to DateUtility and compares the
// result. The slots share no state, so each can run alone. The dates are built as local time, so
// the rows compare wall-clock values; only the last check asks which time zone the machine is in.
class TestDateUtility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intToTimeLeft_data();
    void intToTimeLeft();
    void formats_data();
    void formats();
    void formatsInTheScreensLanguage_data();
    void formatsInTheScreensLanguage();
    void absentDateIsEmpty();
    void readStartTime_data();
    void readStartTime();
    void secondsAcrossDaylightSavingChange();
};

void TestDateUtility::intToTimeLeft_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("59") << qint64(59) << "00:59";
    QTest::newRow("60") << qint64(60) << "01:00";
    QTest::newRow("75") << qint64(75) << "01:15";
    QTest::newRow("just under 15 min") << qint64(899) << "14:59";
    // Hours appear only from 3600 seconds on and have no leading zero, while the minutes after
    // them are padded: 3725 is 1 hour, 2 minutes and 5 seconds, written "1:02:05".
    QTest::newRow("one hour") << qint64(3600) << "1:00:00";
    QTest::newRow("3725") << qint64(3725) << "1:02:05";
    QTest::newRow("2h3m6s") << qint64(2 * 3600 + 3 * 60 + 6) << "2:03:06";
    // Hours run on past a day: 90000 / 3600 is 25, with no separate count of days.
    QTest::newRow("a day and more") << qint64(90000) << "25:00:00";
    // A negative time is shown as zero, without a sign.
    QTest::newRow("negative") << qint64(-5) << "00:00";
}

void TestDateUtility::intToTimeLeft()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(DateUtility::intToTimeLeft(seconds), text);
}

void TestDateUtility::formats_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("dateFormat"); // empty: getFormattedTime
    QTest::addColumn<QString>("text");

    const QDateTime afternoon(QDate(2026, 12, 14), QTime(14, 5, 30));
    const QDateTime morning(QDate(2026, 12, 14), QTime(9, 30));
    // The clock time keeps the 24-hour form and still adds AM or PM.
    QTest::newRow("time, afternoon") << afternoon << QString() << "14:05 PM";
    QTest::newRow("time, morning") << morning << QString() << "09:30 AM";
    QTest::newRow("date, default pattern") << afternoon << "yyyy-MM-dd"
                                           << "2026-12-14";
    // "jm" is a skeleton, not a literal pattern: it gives the 12-hour form without a leading zero,
    // so 14:05 becomes "2:05 PM" here but "14:05 PM" in the first row.
    QTest::newRow("skeleton jm, afternoon") << afternoon << "jm"
                                            << "2:05 PM";
    QTest::newRow("skeleton jm, morning") << morning << "jm"
                                          << "9:30 AM";
    // The hour 0 must be written as 12 in the 12-hour form.
    QTest::newRow("skeleton jm, midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 7)) << "jm"
                                           << "12:07 AM";
    QTest::newRow("skeleton yMd") << afternoon << "yMd"
                                  << "12/14/2026";
    QTest::newRow("pattern with names") << afternoon << "EEE, d MMM"
                                        << "Mon, 14 Dec";
}

void TestDateUtility::formats()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, dateFormat);
    QFETCH(QString, text);
    // An empty pattern is only the table's sign for the clock time; it is never passed to
    // getFormattedDate().
    const QString formatted =
        dateFormat.isEmpty() ? DateUtility::getFormattedTime(time) : DateUtility::getFormattedDate(time, dateFormat);
    QCOMPARE(formatted, text);
}

void TestDateUtility::formatsInTheScreensLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    // The position in the list matters: the test reads the texts by index, 0 to 3, in this order.
    QTest::addColumn<QStringList>("texts"); // clock time, clock date, card time, day heading

    const QStringList english{"14:05 PM", "2026-12-14", "2:05 PM", "Monday, December 14, 2026"};
    // English is the screens' English whatever the country.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << english;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << english;
    // Outside English the AM or PM is gone, and "jm" gives the 24-hour form too.
    QTest::newRow("de") << QLocale(QLocale::German)
                        << QStringList{"14:05", "14.12.2026", "14:05", "Montag, 14. Dezember 2026"};
    // The language alone decides: Austria's German is Germany's here.
    QTest::newRow("de_AT") << QLocale(QLocale::German, QLocale::Austria)
                           << QStringList{"14:05", "14.12.2026", "14:05", "Montag, 14. Dezember 2026"};
    QTest::newRow("es") << QLocale(QLocale::Spanish)
                        << QStringList{"14:05", "14/12/2026", "14:05", "lunes, 14 de diciembre de 2026"};
    QTest::newRow("fr") << QLocale(QLocale::French)
                        << QStringList{"14:05", "14/12/2026", "14:05", "lundi 14 décembre 2026"};
}

void TestDateUtility::formatsInTheScreensLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    const QDateTime afternoon(QDate(2026, 12, 14), QTime(14, 5, 30));
    QCOMPARE(DateUtility::getFormattedTime(afternoon, locale), texts.at(0));
    QCOMPARE(DateUtility::getClockDate(afternoon, locale), texts.at(1));
    QCOMPARE(DateUtility::getFormattedDate(afternoon, QStringLiteral("jm"), locale), texts.at(2));
    QCOMPARE(DateUtility::getDayHeading(afternoon, locale), texts.at(3));
}

void TestDateUtility::absentDateIsEmpty()
{
    // A missing date gives an empty text, both with a pattern and with the default one.
    QCOMPARE(DateUtility::getFormattedDate(std::nullopt, QStringLiteral("jm")), QString());
    QCOMPARE(DateUtility::getFormattedDate(std::nullopt), QString());
}

void TestDateUtility::readStartTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: absent

    QTest::newRow("usual") << "12/14/2026 09:05:30" << QDateTime(QDate(2026, 12, 14), QTime(9, 5, 30));
    // Whatever follows the second blank is ignored, so the PM doesn't move 09:05:30 to 21:05:30.
    QTest::newRow("after a second blank")
        << "12/14/2026 09:05:30 PM" << QDateTime(QDate(2026, 12, 14), QTime(9, 5, 30));
    QTest::newRow("milliseconds") << "01/02/2026 23:59:59.250" << QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59, 250));
    QTest::newRow("no time") << "12/14/2026" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("two date parts") << "12/14 09:05:30" << QDateTime();
    QTest::newRow("month 13") << "13/14/2026 09:05:30" << QDateTime();
    QTest::newRow("not a time") << "12/14/2026 noon" << QDateTime();
    // The month is expected first, as in the usual row, and 2026 can't be a month.
    QTest::newRow("day first") << "2026/12/14 09:05:30" << QDateTime();
}

void TestDateUtility::readStartTime()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> read = DateUtility::readStartTime(text);
    // Checked before the value is used: a row with an invalid date expects no value at all, not an
    // invalid one.
    QCOMPARE(read.has_value(), expected.isValid());
    if (read) {
        QCOMPARE(*read, expected);
        // Needs its own check because QDateTime compares moments: a UTC value for the same moment
        // would pass the line above.
        QCOMPARE(read->timeSpec(), Qt::LocalTime);
    }
}

void TestDateUtility::secondsAcrossDaylightSavingChange()
{
    // In New York the clocks jump from 02:00 to 03:00 on 8 March 2026: an hour of
    // wall-clock time between 01:30 and 03:30 is one hour, not two.
    const auto start = DateUtility::readStartTime(QStringLiteral("03/08/2026 01:30:00"));
    const auto end = DateUtility::readStartTime(QStringLiteral("03/08/2026 03:30:00"));
    // A failed QVERIFY leaves the slot, so the values below are used only when both were read.
    QVERIFY(start && end);
    const qint64 expected = QTimeZone::systemTimeZoneId() == "America/New_York" ? 3600 : 7200;
    QCOMPARE(DateUtility::secondsBetween(*start, *end), expected);
    // Part of a second is cut off, not rounded: 1999 ms count as 1 second.
    QCOMPARE(DateUtility::secondsBetween(*start, start->addMSecs(1999)), qint64(1));
}

QTEST_GUILESS_MAIN(TestDateUtility)
#include "tst_date_utility.moc"
