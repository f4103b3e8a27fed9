// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "delivery_log.h"
#include "stall_meter.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// What ran in each long gap of the UI thread: one entry per gap in stalls.md, written
// as the gap is seen, and the few figures the summary gives. Each gap says how the
// thread spent it: on the CPU (the program's work, named by the deliveries that took
// it), waiting for a CPU while ready to run (the machine was busy with other work: not
// the program's), or neither (blocked in a call, or the event loop waiting).
class GapReport
{
public:
    explicit GapReport(const DeliveryLog &deliveries);

    // Returns the error text when the file can't be written.
    QString open(const QString &path, int longGapMs);
    void add(const StallMeter::Gap &gap, double elapsedSeconds);

    int count() const { return m_count; }
    // Gaps of which the UI thread spent more than half waiting for a CPU.
    int waitedForCpu() const { return m_waitedForCpu; }
    // One line per gap, the longest first (at most the ten longest are kept).
    QStringList worst(int count) const;

private:
    struct Seen
    {
        double ms = 0;
        QString line;
    };

    const DeliveryLog &m_deliveries;
    QFile m_file;
    QList<Seen> m_worst;
    int m_count = 0;
    int m_waitedForCpu = 0;
};
