// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What one soak run does, from its command line. Defaults are those of the two-hour
// run; a short check compresses the schedules with --fault-every and friends.
struct SoakOptions
{
    double durationMinutes = 120;
    int sampleSeconds = 30;
    // One fault every so many seconds, cycling through the kinds; 0: none.
    int faultEverySeconds = 60;
    // A restart of the back office every so many seconds; 0: never.
    int restartEverySeconds = 1800;
    // The cook's pace: one step every so many milliseconds (with some jitter).
    int actionEveryMs = 2000;
    double orderIntervalSeconds = 1;
    // Gaps of the UI thread this long or longer are written to stalls.md with what ran in them.
    int stallReportMs = 50;
    QString outDir = QStringLiteral("soak-out");
    // The repository, for demo-backoffice/server.js.
    QString sourceDir;
    // An already running back office ("http://127.0.0.1:8080" and its two peers);
    // empty: the driver starts its own.
    QString backOfficeUrl;
    QString notifyUrl;
    QString liveUrl;
    quint32 randomSeed = 0;
    // --help was given: parse() returned the help text, which is no error.
    bool helpRequested = false;

    // Fills `options` from the arguments; returns the error text, empty on success.
    static QString parse(const QStringList &arguments, SoakOptions &options);
};
