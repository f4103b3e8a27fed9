// SPDX-License-Identifier: GPL-3.0-or-later
#include "old_design.h"

#include <QHash>

namespace OldDesign {

// Looks up the fixed text that a result row shows as its baseline. The keys are the row numbers
// that open the scenario titles, so a renumbered row needs its key changed too. The values are
// finished strings, with several figures in some of them, and are shown as they stand: no ratio or
// verdict is computed from them. The table is built once, on the first call.
QString figure(const QString &row)
{
    // Release build, 1920×1080 on Xvfb, 2026-12-16 05:56–06:04 UTC, load average 0.8–2.8.
    static const QHash<QString, QString> figures{
        {QStringLiteral("1b"), QStringLiteral("24.4 ms (wall 24.9 ms) (24.2 ms)")},
        {QStringLiteral("2a"), QStringLiteral("233.8 ms (wall 251.6 ms); 771.0 ms")},
        {QStringLiteral("2"), QStringLiteral("18.1 ms (wall 24.9 ms)")},
        {QStringLiteral("3"), QStringLiteral("1.49 ms (wall 2.14 ms); 9 strip widgets")},
        {QStringLiteral("4"), QStringLiteral("0.15 % (0.10 %)")},
        {QStringLiteral("5"), QStringLiteral("68.2 ms")},
        {QStringLiteral("6a"), QStringLiteral("189.8 ms")},
        {QStringLiteral("6b"), QStringLiteral("722.3 ms")},
        {QStringLiteral("7a"), QStringLiteral("93.8 MB")},
        {QStringLiteral("7b"), QStringLiteral("5.52 MB (after the ticks 0.00 MB)")},
        {QStringLiteral("8a"), QStringLiteral("24.6 ms (108.8 ms) / 750.9 ms (wall 843.9 ms); 1908.1 ms; "
                                              "3878.0 ms (longest stall 958.4 ms)")},
        {QStringLiteral("8b"), QStringLiteral("90.6 ms (wall 104.4 ms)")},
        {QStringLiteral("8c"), QStringLiteral("150.5 ms")},
        {QStringLiteral("8d"), QStringLiteral("49.6 ms (wall 66.6 ms) (28.7 ms)")},
        {QStringLiteral("8e"), QStringLiteral("2.56 ms (wall 3.09 ms); 9 strip widgets")},
        {QStringLiteral("9a"), QStringLiteral("198.6 MB (196.9 MB; 198.6 MB)")},
        {QStringLiteral("9b"), QStringLiteral("3.30 MB")},
        {QStringLiteral("10"), QStringLiteral("5090.3 ms (wall 5096.8 ms)")},
    };
    // A row that is not in the table, such as "11", gets an empty string, which oldFigure() in the
    // scenarios turns into a dash.
    return figures.value(row);
}

} // namespace OldDesign
