// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_table.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

// Collects the result rows, echoes each one to stderr as it arrives and, when a mirror path is
// set, rewrites the whole table there, so a long run can be followed while it goes on. A row
// without a verdict is information: it prints as "info" and does not count as a failure. The
// static helpers turn raw samples into the figures that the rows show.
void BenchTable::add(const BenchRow &row)
{
    m_rows.append(row);
    std::fprintf(stderr, "bench: %s: %s%s\n", qPrintable(row.scenario), qPrintable(row.measured),
                 row.pass.has_value() ? (*row.pass ? " (pass)" : " (FAIL)") : "");
    if (m_mirror.isEmpty())
        return;
    QFile file(m_mirror);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(markdown().toUtf8());
}

QString BenchTable::markdown() const
{
    QString text;
    QTextStream out(&text);
    out << "| scenario | budget | measured | baseline | ratio | pass/fail |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const BenchRow &row : m_rows) {
        const QString verdict = row.pass.has_value() ? (*row.pass ? QStringLiteral("pass") : QStringLiteral("FAIL"))
                                                     : QStringLiteral("info");
        out << "| " << row.scenario << " | " << (row.budget.isEmpty() ? QStringLiteral("–") : row.budget) << " | "
            << row.measured << " | " << (row.baseline.isEmpty() ? QStringLiteral("–") : row.baseline) << " | "
            << (row.ratio.isEmpty() ? QStringLiteral("–") : row.ratio) << " | " << verdict << " |\n";
    }
    return text;
}

int BenchTable::failures() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                             [](const BenchRow &row) { return row.pass.has_value() && !*row.pass; }));
}

// Takes its list by value, so sorting leaves the caller's samples in run order. For 3, 1, 2 it
// gives 2; for 4, 1, 3, 2 the mean of the middle pair, 2.5.
double BenchTable::median(QList<double> values)
{
    // No samples give 0, which keeps the index below in range.
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

QString BenchTable::ms(double milliseconds)
{
    // Below 10 ms two decimals, otherwise one: 9.876 becomes "9.88 ms" and 24.68 becomes "24.7
    // ms".
    return QStringLiteral("%1 ms").arg(milliseconds, 0, 'f', milliseconds < 10 ? 2 : 1);
}
