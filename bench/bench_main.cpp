// SPDX-License-Identifier: GPL-3.0-or-later
// Times the kitchen display's boards, start-up and memory against their budgets and
// prints one Markdown table. Usage: kds_bench [scenario…] (default: all), where a
// scenario is read, apply, tick, idle, latency, start, memory, scroll, bigmemory, finished,
// switch, stats or outbox.
// KDS_BENCH_IDLE_SECONDS shortens the idle scenario; KDS_BENCH_STATUS names a file
// that gets the table after every row.
#include "bench_table.h"
#include "custom_widgets/typeface.h"
#include "event_meter.h"
#include "scenarios.h"
#include "startup/startup_sequence.h"
#include "utils/free_memory.h"

#include <QSettings>
#include <cstdio>
#include <functional>
#include <map>

int main(int argc, char **argv)
{
    // As the program does: the memory figures are the program's.
    FreeMemory::keepThresholdsFixed();
    StartupSequence::setApplicationIdentity();
    QSettings::setDefaultFormat(QSettings::IniFormat);
    EventMeter application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Typeface::load();

    const std::map<QString, std::function<void(BenchTable &)>> scenarios{
        {QStringLiteral("read"), Scenarios::readAnswer},
        {QStringLiteral("apply"), Scenarios::applyAnswer},
        {QStringLiteral("tick"), Scenarios::timerTick},
        {QStringLiteral("idle"), Scenarios::idleCost},
        {QStringLiteral("latency"), Scenarios::newOrderLatency},
        {QStringLiteral("start"), Scenarios::coldStart},
        {QStringLiteral("memory"), Scenarios::memory},
        {QStringLiteral("scroll"), Scenarios::scrolling},
        {QStringLiteral("bigmemory"), Scenarios::bigMemory},
        {QStringLiteral("finished"), Scenarios::finishedMemory},
        {QStringLiteral("switch"), Scenarios::switchBoards},
        {QStringLiteral("stats"), Scenarios::statsPage},
        {QStringLiteral("outbox"), Scenarios::outbox},
        {QStringLiteral("expo"), Scenarios::expoBoard},
    };
    const QStringList order{QStringLiteral("read"),     QStringLiteral("apply"),   QStringLiteral("tick"),
                            QStringLiteral("idle"),     QStringLiteral("latency"), QStringLiteral("start"),
                            QStringLiteral("memory"),   QStringLiteral("scroll"),  QStringLiteral("bigmemory"),
                            QStringLiteral("finished"), QStringLiteral("switch"),  QStringLiteral("stats"),
                            QStringLiteral("outbox")};
    QStringList chosen = application.arguments().mid(1);
    if (chosen.isEmpty())
        chosen = order;

    BenchTable table;
    table.setMirror(qEnvironmentVariable("KDS_BENCH_STATUS"));
    for (const QString &name : std::as_const(chosen)) {
        const auto scenario = scenarios.find(name);
        if (scenario == scenarios.end()) {
            std::fprintf(stderr, "unknown scenario %s (known: %s)\n", qPrintable(name), qPrintable(order.join(' ')));
            return 2;
        }
        scenario->second(table);
    }
    std::fputs(qPrintable(table.markdown()), stdout);
    std::printf("\nplatform: %s\n", qPrintable(QGuiApplication::platformName()));
    return table.failures() == 0 ? 0 : 1;
}
