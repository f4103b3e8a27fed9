// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

// One line of the results table.
struct BenchRow
{
    QString scenario;
    QString budget; // "≤ 15 ms", or empty for a figure given for information
    QString measured;
    QString baseline;         // empty when the scenario names none
    QString ratio;            // measured / baseline, or a ratio the scenario defines
    std::optional<bool> pass; // none for information lines
};

// The rows of a run, printed as one Markdown table.
class BenchTable
{
public:
    void add(const BenchRow &row);
    QString markdown() const;
    // Also written to `path` (the lead's status file) after every row, when set.
    void setMirror(const QString &path) { m_mirror = path; }
    int failures() const;

    static double median(QList<double> values);
    static QString ms(double milliseconds);

private:
    QList<BenchRow> m_rows;
    QString m_mirror;
};
