// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/open_ticket_ages.h"
#include "stats/served_csv.h"
#include "stats/service_statistics.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Figures of fixed lists of finished tickets, each worked out by hand below. Every
// time counts as the served board shows it: whole seconds from start to end, plus 2.
class TestServiceStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the slot of the same name without _data: it runs first, and
    // dayFigures() then runs once for each row it adds.
    void dayFigures_data();
    void dayFigures();
    void seriesOfADay();
    void openTicketBands_data();
    void openTicketBands();
    void csvOfADay();
    void exportNeverReplacesAFile();
    void failedExportLeavesNothing();
    void fullDiskLeavesNoFile();
    void crashWhileWritingLeavesNoHalfFile();
};

namespace {

// Just the ticket fields the figures are tested on, as an aggregate, so a row can write a ticket
// as a short braced list. The times stay raw text, since some rows need a missing or an unreadable
// one.
struct Finished
{
    QString kotId;
    std::optional<QString> start;
    std::optional<QString> end;
    // Used when a row leaves out the fourth value; std::nullopt has to be given outright for a
    // ticket without a type.
    std::optional<QString> orderType = QStringLiteral("Dine In");
};

// Keeps the order of the list, which matters to the rows that give tickets out of finish order.
// All other fields of the ticket stay at their defaults.
QList<FinishedTicket> ticketsOf(const QList<Finished> &list)
{
    QList<FinishedTicket> tickets;
    for (const Finished &finished : list) {
        OrderList ticket;
        ticket.kotId = finished.kotId;
        ticket.kotStartTime = finished.start;
        ticket.kotEndTime = finished.end;
        ticket.orderType = finished.orderType;
        tickets.append(FinishedTicket(ticket));
    }
    return tickets;
}

// "12/14/2026 hh:mm:ss"
QString dec14(const char *time)
{
    // The text is joined unchecked, so the caller must give a full hh:mm:ss.
    return QStringLiteral("12/14/2026 ") + QLatin1String(time);
}

// Has to stay the same day as the text in dec14(), and as the date in the export names expected
// further down.
const QDate kDec14(2026, 12, 14);

} // namespace

// Lets a list of tickets travel through a test data column. The macro must stand outside any
// namespace and after Finished is complete.
Q_DECLARE_METATYPE(QList<Finished>)

void TestServiceStatistics::dayFigures_data()
{
    // A value streamed into a row must have exactly the type of its column, in this order, which
    // is why the rows write qsizetype(1) and qint64(602): a bare 602 would be an int. A plain
    // string literal is taken as a QString.
    QTest::addColumn<QList<Finished>>("tickets");
    QTest::addColumn<QDate>("day"); // invalid: the latest day
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<double>("median");
    QTest::addColumn<qint64>("p90");
    QTest::addColumn<qint64>("longest");
    QTest::addColumn<QString>("longestKotId");
    QTest::addColumn<int>("unreadable");

    // Ten minutes are 600 s, plus 2 makes 602. With a single ticket the rank is ⌈0.9⌉ = 1, so
    // median, 90th percentile and longest all fall on it.
    QTest::newRow("one ticket") << QList<Finished>{{"KOT-1", dec14("12:00:00"), dec14("12:10:00")}} << QDate()
                                << QList<QDate>{kDec14} << qsizetype(1) << 602.0 << qint64(602) << qint64(602)
                                << "KOT-1" << 0;

    // 5, 9 and 7 minutes: 302, 542, 422; sorted the middle one is 422; rank ⌈2.7⌉ = 3.
    QTest::newRow("odd count") << QList<Finished>{{"KOT-1", dec14("12:00:00"), dec14("12:05:00")},
                                                  {"KOT-2", dec14("12:01:00"), dec14("12:10:00")},
                                                  {"KOT-3", dec14("12:08:00"), dec14("12:15:00")}}
                               << QDate() << QList<QDate>{kDec14} << qsizetype(3) << 422.0 << qint64(542) << qint64(542)
                               << "KOT-2" << 0;

    // 4, 6, 8 and 20 minutes: 242, 362, 482, 1202; median (362 + 482) / 2; rank ⌈3.6⌉ = 4.
    QTest::newRow("even count") << QList<Finished>{{"KOT-1", dec14("12:00:00"), dec14("12:04:00")},
                                                   {"KOT-2", dec14("12:00:00"), dec14("12:20:00")},
                                                   {"KOT-3", dec14("12:00:00"), dec14("12:06:00")},
                                                   {"KOT-4", dec14("12:00:00"), dec14("12:08:00")}}
                                << QDate() << QList<QDate>{kDec14} << qsizetype(4) << 422.0 << qint64(1202)
                                << qint64(1202) << "KOT-2" << 0;

    // 302 and 303: the median falls on half a second.
    QTest::newRow("even count, half a second")
        << QList<Finished>{{"KOT-1", dec14("12:00:00"), dec14("12:05:00")},
                           {"KOT-2", dec14("12:00:00"), dec14("12:05:01")}}
        << QDate() << QList<QDate>{kDec14} << qsizetype(2) << 302.5 << qint64(303) << qint64(303) << "KOT-2" << 0;

    // 1 to 10 minutes: 62 … 602. Median (302 + 362) / 2 = 332; rank ⌈9⌉ = 9 → 542.
    QList<Finished> ten;
    // The minute is padded to two digits: 1 gives 13:01:00 and 10 gives 13:10:00. Each ticket
    // takes 60 s more than the one before.
    for (int minutes = 1; minutes <= 10; ++minutes)
        ten.append({QStringLiteral("KOT-%1").arg(minutes), dec14("13:00:00"),
                    dec14(qPrintable(QStringLiteral("13:%1:00").arg(minutes, 2, 10, QLatin1Char('0'))))});
    // With ten tickets 0.9 × n is a whole number, the case where a rank rounded up once too often
    // would show: rank 10 would give 602 in place of 542.
    QTest::newRow("ten tickets") << ten << QDate() << QList<QDate>{kDec14} << qsizetype(10) << 332.0 << qint64(542)
                                 << qint64(602) << "KOT-10" << 0;
    // One more of 11 minutes: the 6th of 11 is 362; rank ⌈9.9⌉ = 10 → 602.
    QList<Finished> eleven = ten;
    // Appending changes this copy alone; the row above keeps its ten tickets.
    eleven.append({"KOT-11", dec14("13:00:00"), dec14("13:11:00")});
    QTest::newRow("eleven tickets") << eleven << QDate() << QList<QDate>{kDec14} << qsizetype(11) << 362.0
                                    << qint64(602) << qint64(662) << "KOT-11" << 0;

    // 23:50 → 00:05:30 is 15 min 30 s (932) and counts for the day it ended on.
    const QList<Finished> midnight{{"KOT-1", dec14("23:30:00"), dec14("23:40:00")},
                                   {"KOT-2", dec14("23:50:00"), QStringLiteral("12/15/2026 00:05:30")}};
    // Both rows expect both days in the list and one ticket on the day asked for. Grouping by
    // start would put two tickets on the 14th and leave the 15th out.
    QTest::newRow("across midnight, the later day")
        << midnight << QDate() << QList<QDate>{kDec14, kDec14.addDays(1)} << qsizetype(1) << 932.0 << qint64(932)
        << qint64(932) << "KOT-2" << 0;
    // KOT-1 alone: 23:30 to 23:40 is 600 s, plus 2.
    QTest::newRow("across midnight, the earlier day")
        << midnight << kDec14 << QList<QDate>{kDec14, kDec14.addDays(1)} << qsizetype(1) << 602.0 << qint64(602)
        << qint64(602) << "KOT-1" << 0;

    // Only KOT-1 counts. KOT-2 (no start), KOT-4 (a start that is no time) and KOT-5
    // (ends before it starts) belong to the day; KOT-3 (no end) and KOT-6 (month 13)
    // to no day at all. All five are left out and counted.
    QTest::newRow("unreadable times")
        << QList<Finished>{{"KOT-1", dec14("12:00:00"), dec14("12:10:00")},
                           {"KOT-2", std::nullopt, dec14("12:20:00")},
                           {"KOT-3", dec14("12:00:00"), std::nullopt},
                           {"KOT-4", QStringLiteral("soon"), dec14("12:20:00")},
                           {"KOT-5", dec14("12:30:00"), dec14("12:20:00")},
                           {"KOT-6", dec14("12:00:00"), QStringLiteral("13/45/2026 10:00:00")}}
        << QDate() << QList<QDate>{kDec14} << qsizetype(1) << 602.0 << qint64(602) << qint64(602) << "KOT-1" << 5;

    // Given out of order; the latest day is shown unless another is asked for.
    const QList<Finished> days{{"KOT-1", QStringLiteral("12/13/2026 19:00:00"), QStringLiteral("12/13/2026 19:03:00")},
                               {"KOT-2", dec14("11:00:00"), dec14("11:12:00")},
                               {"KOT-3", QStringLiteral("12/12/2026 20:00:00"), QStringLiteral("12/12/2026 20:30:00")},
                               {"KOT-4", QStringLiteral("12/13/2026 19:00:00"), QStringLiteral("12/13/2026 19:07:00")}};
    // Ascending, and the 13th is named once although two tickets ended on it.
    const QList<QDate> threeDays{kDec14.addDays(-2), kDec14.addDays(-1), kDec14};
    // KOT-2 took 12 minutes, 722 s. The longer 30 minutes of KOT-3 belong to the 12th and must not
    // show here.
    QTest::newRow("several days, the latest")
        << days << QDate() << threeDays << qsizetype(1) << 722.0 << qint64(722) << qint64(722) << "KOT-2" << 0;
    // 182 and 422.
    QTest::newRow("several days, the middle one") << days << kDec14.addDays(-1) << threeDays << qsizetype(2) << 302.0
                                                  << qint64(422) << qint64(422) << "KOT-4" << 0;

    // Equal times: the one that finished first is named.
    QTest::newRow("longest, a tie") << QList<Finished>{{"KOT-7", dec14("12:10:00"), dec14("12:20:00")},
                                                       {"KOT-8", dec14("12:05:00"), dec14("12:15:00")}}
                                    << QDate() << QList<QDate>{kDec14} << qsizetype(2) << 602.0 << qint64(602)
                                    << qint64(602) << "KOT-8" << 0;
}

// A failed comparison returns from the slot at once, so later lines may rely on what earlier ones
// established.
void TestServiceStatistics::dayFigures()
{
    QFETCH(QList<Finished>, tickets);
    QFETCH(QDate, day);
    QFETCH(QList<QDate>, days);
    QFETCH(qsizetype, count);
    QFETCH(double, median);
    QFETCH(qint64, p90);
    QFETCH(qint64, longest);
    QFETCH(QString, longestKotId);
    QFETCH(int, unreadable);

    const ServiceStatistics statistics(ticketsOf(tickets));
    QCOMPARE(statistics.days(), days);
    // The days are in ascending order, so the last is the latest. Each row must therefore expect
    // at least one day, as constLast() needs a list that isn't empty.
    QCOMPARE(statistics.latestDay(), std::optional<QDate>(days.constLast()));
    // The optional is read only for rows without a day of their own, and the comparison above has
    // already shown that it holds a value.
    const DayFigures figures = statistics.figuresFor(day.isValid() ? day : *statistics.latestDay());
    QCOMPARE(figures.overall.count, count);
    // QCOMPARE allows doubles a tiny relative difference, far below the half second that tells
    // 302.5 from 302.
    QCOMPARE(figures.overall.medianSeconds, median);
    QCOMPARE(figures.overall.p90Seconds, p90);
    QCOMPARE(figures.longestSeconds, longest);
    QCOMPARE(figures.longestKotId, longestKotId);
    // Tickets that belong to no day count here too: of the five in the row of unreadable times,
    // KOT-3 and KOT-6 have no usable end.
    QCOMPARE(figures.unreadable, unreadable);
}

// Each ticket starts and ends within the same clock hour, so its hour is the same by either time.
void TestServiceStatistics::seriesOfADay()
{
    // Hour 12: 602 and 1802; hour 13: 302 and 1802; hour 15: 242 and 362.
    const QList<Finished> tickets{
        {"KOT-1", dec14("12:00:00"), dec14("12:10:00"), QStringLiteral("Dine In")},
        {"KOT-2", dec14("12:20:00"), dec14("12:50:00"), QStringLiteral("dine in")},
        {"KOT-3", dec14("13:00:00"), dec14("13:05:00"), QStringLiteral("Take Away")},
        {"KOT-4", dec14("13:10:00"), dec14("13:40:00"), QStringLiteral("HOME DELIVERY")},
        {"KOT-5", dec14("15:00:00"), dec14("15:04:00"), QStringLiteral("drive through")},
        {"KOT-6", dec14("15:10:00"), dec14("15:16:00"), std::nullopt},
    };
    const DayFigures figures = ServiceStatistics(ticketsOf(tickets)).figuresFor(kDec14);

    // The span runs from the first hour with tickets to the last, both included, and steps over
    // the empty hour 14. The outer parentheses keep the macro from splitting its arguments at the
    // commas in the braces.
    QCOMPARE(figures.hourSpan(), (std::optional<std::pair<int, int>>({12, 15})));
    // Hours without tickets must be present with a count of 0, both outside the span and inside
    // it.
    for (int hour = 0; hour < DayFigures::hoursInDay; ++hour) {
        const qsizetype expected = hour == 12 || hour == 13 || hour == 15 ? 2 : 0;
        QCOMPARE(figures.byHour[hour].count, expected);
    }
    // (602 + 1802) / 2 = 1202. With two tickets the rank is ⌈1.8⌉ = 2, so the 90th percentile is
    // the longer time, here and in the hours below.
    QCOMPARE(figures.byHour[12].medianSeconds, 1202.0);
    QCOMPARE(figures.byHour[12].p90Seconds, qint64(1802));
    // (302 + 1802) / 2 = 1052.
    QCOMPARE(figures.byHour[13].medianSeconds, 1052.0);
    QCOMPARE(figures.byHour[13].p90Seconds, qint64(1802));
    // (242 + 362) / 2 = 302.
    QCOMPARE(figures.byHour[15].medianSeconds, 302.0);
    QCOMPARE(figures.byHour[15].p90Seconds, qint64(362));

    // Letter case does not matter; any other type, or none, is "Other".
    QStringList labels;
    // Three lists side by side, one entry per type, so the comparisons check the order of the
    // types as well as their values.
    QList<qsizetype> counts;
    QList<double> medians;
    for (const DayFigures::OrderType &type : figures.byOrderType) {
        labels.append(type.label);
        counts.append(type.times.count);
        medians.append(type.times.medianSeconds);
    }
    QCOMPARE(labels, (QStringList{"Dine in", "Take away", "Home delivery", "Other"}));
    QCOMPARE(counts, (QList<qsizetype>{2, 1, 1, 2}));
    // Dine in has 602 and 1802, the next two types have one ticket each, and "Other" has 242 and
    // 362 from KOT-5 and KOT-6.
    QCOMPARE(medians, (QList<double>{1202, 302, 1802, 302}));

    // A day of the three known types shows no "Other"; a day without tickets has no span.
    const DayFigures dineInOnly = ServiceStatistics(ticketsOf(tickets.mid(0, 2))).figuresFor(kDec14);
    // Both tickets are dine in, yet three types are listed: the known ones stay even with no
    // ticket.
    QCOMPARE(dineInOnly.byOrderType.size(), 3);
    // figuresFor() also takes a day that isn't among days().
    QCOMPARE(ServiceStatistics(ticketsOf(tickets)).figuresFor(kDec14.addDays(1)).hourSpan(), std::nullopt);
}

void TestServiceStatistics::openTicketBands_data()
{
    QTest::addColumn<std::optional<QString>>("start");
    QTest::addColumn<qint64>("elapsedSeconds");
    QTest::addColumn<int>("band");

    // "Now" is 12:00:00; the age counts 2 more, as the timer strip does.
    QTest::newRow("4:59") << std::optional(dec14("11:55:03")) << qint64(0) << int(OpenTicketAges::UnderFive);
    // 11:55:02 is 298 s ago, plus 2 makes 300: a limit belongs to the band above it. The row
    // before starts one second later and reaches only 299.
    QTest::newRow("5:00") << std::optional(dec14("11:55:02")) << qint64(0) << int(OpenTicketAges::FiveToTen);
    QTest::newRow("9:59") << std::optional(dec14("11:50:03")) << qint64(0) << int(OpenTicketAges::FiveToTen);
    // 598 + 2 = 600, the next limit; the row before has 599.
    QTest::newRow("10:00") << std::optional(dec14("11:50:02")) << qint64(0) << int(OpenTicketAges::TenToFifteen);
    QTest::newRow("14:59") << std::optional(dec14("11:45:03")) << qint64(0) << int(OpenTicketAges::TenToFifteen);
    // 898 + 2 = 900, the last limit; the row before has 899.
    QTest::newRow("15:00") << std::optional(dec14("11:45:02")) << qint64(0) << int(OpenTicketAges::FifteenAndMore);
    // The date has to count: 12 h 2 min have passed, while by time of day alone the start would
    // lie ahead of now.
    QTest::newRow("started yesterday") << std::optional(QStringLiteral("12/13/2026 23:58:00")) << qint64(0)
                                       << int(OpenTicketAges::FifteenAndMore);
    // 300 s ahead gives an age of -298, which falls into the lowest band rather than into none.
    QTest::newRow("start in the future") << std::optional(dec14("12:05:00")) << qint64(0)
                                         << int(OpenTicketAges::UnderFive);
    // Without a readable start the strip shows the tick's count, and so does the band.
    QTest::newRow("no start") << std::optional<QString>() << qint64(42) << int(OpenTicketAges::UnderFive);
    // 1000 is past the limit of 900. Rows with a readable start pass 0 here, so a higher band in
    // them can come only from the start.
    QTest::newRow("unreadable start") << std::optional(QStringLiteral("soon")) << qint64(1000)
                                      << int(OpenTicketAges::FifteenAndMore);
}

// The time is passed in, so the bands don't depend on the clock of the machine.
void TestServiceStatistics::openTicketBands()
{
    QFETCH(std::optional<QString>, start);
    QFETCH(qint64, elapsedSeconds);
    QFETCH(int, band);

    auto ticket = std::make_shared<OrderList>();
    ticket->kotStartTime = start;
    ticket->elapsedSeconds = elapsedSeconds;
    const QDateTime now(kDec14, QTime(12, 0));
    // Starts with 0 in each band, so the comparison also fails if a ticket is counted in a second
    // band.
    OpenTicketAges::Counts expected{};
    // The same ticket is passed twice and counts twice: nothing is merged by identity.
    expected[band] = 2;
    QCOMPARE(OpenTicketAges::count({ticket, ticket}, now), expected);
}

void TestServiceStatistics::csvOfADay()
{
    // Type, table, start and end may be missing; the other fields are always set.
    auto ticket = [](const char *kotId, const char *orderId, std::optional<QString> type, std::optional<QString> table,
                     const QString &name, std::optional<QString> start, std::optional<QString> end) {
        OrderList made;
        made.kotId = QString::fromUtf8(kotId);
        made.orderId = QString::fromUtf8(orderId);
        made.orderType = type;
        made.tableNo = table;
        made.posUserName = name;
        made.kotStartTime = start;
        made.kotEndTime = end;
        return FinishedTicket(made);
    };
    // Given out of finish order, with a ticket of another day that stays out.
    const QList<FinishedTicket> tickets{
        ticket("KOT-203", "1043", QStringLiteral("Home Delivery"), QStringLiteral("-"),
               QStringLiteral("=HYPERLINK(\"http://x\")"), dec14("12:40:00"), dec14("13:00:00")),
        ticket("KOT-201", "1041", QStringLiteral("Dine In"), QStringLiteral("12"), QStringLiteral("Smith, \"Jo\""),
               dec14("12:00:00"), dec14("12:10:05")),
        ticket("KOT-199", "1040", QStringLiteral("Dine In"), QStringLiteral("3"), QStringLiteral("Ann"),
               QStringLiteral("12/13/2026 12:00:00"), QStringLiteral("12/13/2026 12:10:00")),
        ticket("KOT-202", "1042", QStringLiteral("Take Away"), std::nullopt, QStringLiteral("Zoë\nLine two"),
               QStringLiteral("soon"), dec14("12:30:00")),
    };
    const ServiceStatistics statistics(tickets);

    // Rows are ordered by end time. Cells with a comma, quote or line break are quoted, with inner
    // quotes doubled; a cell starting with = or - gets an apostrophe, so a spreadsheet shows it as
    // text. KOT-202 keeps "soon" as its start and has no seconds, while KOT-201 has 605 + 2 = 607.
    // Records end in CR LF, but the line break inside a name stays LF.
    const QByteArray expected = "kot_id,order_id,order_type,table_no,pos_user_name,start,end,seconds\r\n"
                                "KOT-201,1041,Dine In,12,\"Smith, \"\"Jo\"\"\",2026-12-14 12:00:00,"
                                "2026-12-14 12:10:05,607\r\n"
                                "KOT-202,1042,Take Away,,\"Zo\xC3\xAB\nLine two\",soon,2026-12-14 12:30:00,\r\n"
                                "KOT-203,1043,Home Delivery,'-,\"'=HYPERLINK(\"\"http://x\"\")\",2026-12-14 12:40:00,"
                                "2026-12-14 13:00:00,1202\r\n";
    QCOMPARE(ServedCsv::text(statistics.ticketsOf(kDec14)), expected);
    // With no tickets the header is still written, with its line end.
    QCOMPARE(ServedCsv::text({}),
             QByteArray("kot_id,order_id,order_type,table_no,pos_user_name,start,end,seconds\r\n"));
}

void TestServiceStatistics::exportNeverReplacesAFile()
{
    QTemporaryDir dataFolder;
    const QString exports = dataFolder.filePath(QStringLiteral("exports"));
    // The folder is made here only so that a file can be put in it before the first export.
    QVERIFY(QDir().mkpath(exports));
    // A file of that name is already there, by hand: it stays as it is.
    QFile existing(exports + QStringLiteral("/served-2026-12-14.csv"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    // Closing brings the bytes to disk before the exports run and before they are read back.
    existing.close();

    QStringList written;
    // The name already taken counts as the first, so the two exports of the same day get -2 and
    // -3.
    for (const char *text : {"first", "second"}) {
        const ServedCsv::Written result = ServedCsv::write(dataFolder.path(), kDec14, text);
        QVERIFY2(result.ok(), qPrintable(result.error));
        written.append(result.path);
    }
    QCOMPARE(written, (QStringList{exports + QStringLiteral("/served-2026-12-14-2.csv"),
                                   exports + QStringLiteral("/served-2026-12-14-3.csv")}));
    // Sorted by name, where "-" comes before ".", so the plain name is last. Hidden files aren't
    // listed here.
    QCOMPARE(QDir(exports).entryList(QDir::Files),
             (QStringList{"served-2026-12-14-2.csv", "served-2026-12-14-3.csv", "served-2026-12-14.csv"}));
    // The three pairs must have the same type for the braced list to be deduced, hence the
    // explicit QByteArray.
    for (const auto &[path, text] :
         {std::pair{existing.fileName(), QByteArray("keep me")}, std::pair{written.at(0), QByteArray("first")},
          std::pair{written.at(1), QByteArray("second")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }
}

void TestServiceStatistics::failedExportLeavesNothing()
{
    QTemporaryDir home;
    // A file where the data folder should be: no folder can be made under it.
    const QString blocked = home.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    // Opening for writing creates the empty file; nothing needs to be written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const ServedCsv::Written result = ServedCsv::write(blocked, kDec14, "text");
    QVERIFY(!result.ok());
    QVERIFY(result.path.isEmpty());
    QVERIFY2(result.error.contains(blocked), qPrintable(result.error));
    // Looks at the parent folder, so anything made beside the blocking file would show too.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"not-a-folder"});
}

namespace {
// Hidden is needed to see the passing files, whose names start with a dot. A folder that doesn't
// exist gives an empty list as well.
QStringList everythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// False also when fewer bytes were taken than given. The file is closed on return, so the next
// step finds it complete.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

void TestServiceStatistics::fullDiskLeavesNoFile()
{
    QTemporaryDir dataFolder;
    const QString exports = dataFolder.filePath(QStringLiteral("exports"));
    // A file size limit fails writes the way a full disk does, also for root.
    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write past the limit return an
    // error, which the export can then report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Runs on every way out, including the early return of a failed check; otherwise the limit
    // would hold for all later tests in this process.
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // An ignored signal stays ignored in programs started afterwards, so without this the
        // helper of the next test would not be killed by its own limit.
        std::signal(SIGXFSZ, previousHandler);
    });
    // Only the soft limit is lowered. The hard one stays, since a process without privileges could
    // not raise it again.
    const rlimit small{4096, saved.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 65536 bytes against a limit of 4096, so the write cannot complete. The limit is lifted right
    // after it, before the checks write any output.
    const ServedCsv::Written result = ServedCsv::write(dataFolder.path(), kDec14, QByteArray(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!result.ok());
    QVERIFY(result.path.isEmpty());
    // The message names the file the user would have got, not the passing one. What follows the
    // colon is left open, as the reason's wording can vary.
    const QString expected = QStringLiteral("cannot write %1/served-2026-12-14.csv: ").arg(exports);
    QVERIFY2(result.error.startsWith(expected), qPrintable(result.error));
    // Neither the export nor its passing file.
    QCOMPARE(everythingIn(exports), QStringList());
}

// The export has to run in a process of its own, because the signal that stops it would end the
// tests too.
void TestServiceStatistics::crashWhileWritingLeavesNoHalfFile()
{
    QTemporaryDir dataFolder;
    const QString exports = dataFolder.filePath(QStringLiteral("exports"));
    QProcess helper;
    // 65536 bytes to write and 4096 allowed. The helper sets the limit on itself, so this process
    // keeps its own.
    helper.start(QStringLiteral(CSV_EXPORT_HELPER),
                 {dataFolder.path(), QStringLiteral("65536"), QStringLiteral("4096")});
    // Also false if the helper could not be started.
    QVERIFY(helper.waitForFinished(30000));
    // Killed in the middle of its write, with nothing under an export's name. Where
    // the file system can make a file without a name, nothing is left at all;
    // elsewhere at most a hidden passing file.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    // An empty folder passes this loop. That the helper got as far as making the folder shows
    // below, where a file is written into it.
    for (const QString &name : everythingIn(exports)) {
        QVERIFY2(name.startsWith(QStringLiteral(".served-")) && name.endsWith(QStringLiteral(".partial")),
                 qPrintable(name));
    }
    // Such a passing file, as a crash elsewhere leaves it.
    QVERIFY(writeFile(exports + QStringLiteral("/.served-AbC123.partial"), QByteArray(4096, 'x')));

    // The next export is whole under the plain name, and the leftover goes.
    const ServedCsv::Written next = ServedCsv::write(dataFolder.path(), kDec14, "kot_id\r\n");
    QVERIFY2(next.ok(), qPrintable(next.error));
    // The leftover doesn't use up a name: the export gets no number.
    QCOMPARE(next.path, exports + QStringLiteral("/served-2026-12-14.csv"));
    // Hidden files are listed too, so this shows that the leftover is gone.
    QCOMPARE(everythingIn(exports), QStringList{QStringLiteral("served-2026-12-14.csv")});
    QFile file(next.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kot_id\r\n"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestServiceStatistics)
#include "tst_service_statistics.moc"
