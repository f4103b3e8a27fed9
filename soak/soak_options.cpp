// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak_options.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// Turns the command line into a SoakOptions and refuses values a run can't work with. parse() lets
// QCommandLineParser split the arguments, then passes the durations, intervals and paces to
// readPositive() or to readWhole(), which builds on it. A number left out keeps the default
// already in the struct. The first problem ends the parse and its text is returned; an empty
// result means success. The help text comes back through the same return value, told apart by
// helpRequested.
bool readPositive(const QCommandLineParser &parser, const QString &name, double &target, bool allowZero)
{
    // An option that wasn't given counts as success and leaves the default in target.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const double value = parser.value(name).toDouble(&ok);
    // Refused before target is touched: text that is no number, a negative value and, unless
    // allowZero is set, zero.
    if (!ok || value < 0 || (!allowZero && value == 0))
        return false;
    target = value;
    return true;
}

// Starts from the current target, so an option left out passes both checks and writes the same
// number back. A fraction is refused, not rounded: 2.5 differs from int(2.5), which is 2, while 30
// and 30.0 both give 30.
bool readWhole(const QCommandLineParser &parser, const QString &name, int &target, bool allowZero)
{
    double value = target;
    if (!readPositive(parser, name, value, allowZero) || value != int(value))
        return false;
    target = int(value);
    return true;
}

} // namespace

QString SoakOptions::parse(const QStringList &arguments, SoakOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the home screen against the demo back office for a long time, works it as a cook "
                       "would, injects faults, and samples memory, descriptors and UI stalls."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("duration-minutes"), QStringLiteral("Length of the run (default 120)."), QStringLiteral("M")},
        {QStringLiteral("sample-seconds"), QStringLiteral("Seconds between samples (default 30)."),
         QStringLiteral("S")},
        {QStringLiteral("fault-every"), QStringLiteral("Seconds between injected faults, 0 for none (default 60)."),
         QStringLiteral("S")},
        {QStringLiteral("restart-every"),
         QStringLiteral("Seconds between back-office restarts, 0 for none (default 1800)."), QStringLiteral("S")},
        {QStringLiteral("action-every-ms"), QStringLiteral("Milliseconds between cook steps (default 2000)."),
         QStringLiteral("MS")},
        {QStringLiteral("order-interval-seconds"),
         QStringLiteral("New order every S seconds in the started back office (default 1)."), QStringLiteral("S")},
        {QStringLiteral("stall-report-ms"),
         QStringLiteral("UI gaps of MS or more are written to stalls.md with the events that ran in them "
                        "(default 50)."),
         QStringLiteral("MS")},
        {QStringLiteral("out"), QStringLiteral("Folder for samples.csv, summary.md and stalls.md (default soak-out)."),
         QStringLiteral("DIR")},
        {QStringLiteral("source-dir"),
         QStringLiteral("Repository root holding demo-backoffice/ (default: KDS_SOURCE_DIR, else the current folder)."),
         QStringLiteral("DIR")},
        {QStringLiteral("backoffice"), QStringLiteral("URL of a running back office; skips starting one."),
         QStringLiteral("URL")},
        {QStringLiteral("notify"), QStringLiteral("URL of its notification service."), QStringLiteral("URL")},
        {QStringLiteral("live"), QStringLiteral("URL of its live-update service."), QStringLiteral("URL")},
        {QStringLiteral("random-seed"), QStringLiteral("Makes the cook's choices repeatable."), QStringLiteral("N")},
    });
    // parse() hands errors back, where process() would print them and end the application; the
    // caller decides what happens next.
    if (!parser.parse(arguments))
        return parser.errorText();
    // Comes before the value checks, so --help works even next to a number out of range. The
    // caller must look at helpRequested before it takes the returned text for an error.
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpRequested = true;
        return parser.helpText();
    }

    // Both fields are int, but readPositive() writes a double. The locals start at the defaults,
    // which therefore survive a missing option.
    double faultEvery = options.faultEverySeconds;
    double restartEvery = options.restartEverySeconds;
    // The chain stops at the first bad value. Those read before it are already stored, so after an
    // error `options` can be half filled.
    if (!readPositive(parser, QStringLiteral("duration-minutes"), options.durationMinutes, false)
        || !readWhole(parser, QStringLiteral("sample-seconds"), options.sampleSeconds, false)
        || !readPositive(parser, QStringLiteral("fault-every"), faultEvery, true)
        || !readPositive(parser, QStringLiteral("restart-every"), restartEvery, true)
        || !readWhole(parser, QStringLiteral("action-every-ms"), options.actionEveryMs, false)
        || !readWhole(parser, QStringLiteral("stall-report-ms"), options.stallReportMs, false)
        || !readPositive(parser, QStringLiteral("order-interval-seconds"), options.orderIntervalSeconds, true))
        return QStringLiteral("A duration, interval or pace must be a positive number.");
    // The cast drops a fraction: 90.5 becomes 90.
    options.faultEverySeconds = int(faultEvery);
    options.restartEverySeconds = int(restartEvery);

    if (parser.isSet(QStringLiteral("out")))
        options.outDir = parser.value(QStringLiteral("out"));
    options.sourceDir = parser.isSet(QStringLiteral("source-dir"))    ? parser.value(QStringLiteral("source-dir"))
                        : qEnvironmentVariableIsSet("KDS_SOURCE_DIR") ? qEnvironmentVariable("KDS_SOURCE_DIR")
                                                                      : QDir::currentPath();
    // value() is empty for an option that wasn't given, and the two checks below count on that.
    options.backOfficeUrl = parser.value(QStringLiteral("backoffice"));
    options.notifyUrl = parser.value(QStringLiteral("notify"));
    options.liveUrl = parser.value(QStringLiteral("live"));
    const bool anyGiven =
        !options.backOfficeUrl.isEmpty() || !options.notifyUrl.isEmpty() || !options.liveUrl.isEmpty();
    const bool allGiven =
        !options.backOfficeUrl.isEmpty() && !options.notifyUrl.isEmpty() && !options.liveUrl.isEmpty();
    // Three or none: --backoffice and --live without --notify make anyGiven true and allGiven
    // false, so the run is refused.
    if (anyGiven && !allGiven)
        return QStringLiteral("--backoffice, --notify and --live go together.");
    // 0, the default, makes SoakRun seed the cook from the clock, so repeatable choices need
    // another number.
    if (parser.isSet(QStringLiteral("random-seed")))
        options.randomSeed = parser.value(QStringLiteral("random-seed")).toUInt();
    // The parser takes options only. "--out a b" leaves b over, and the run is refused rather than
    // started with part of its command line ignored.
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first();
    return {};
}
