// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/detail_lines.h"

#include "model/item_list.h"

#include <QStringList>

// Splits an item's two note texts into display lines, choices first and then customisations, in
// their received order; an absent text adds none.
QList<DetailLine> DetailLine::of(const ItemList &item)
{
    QList<DetailLine> lines;
    for (const QString &piece : item.choiceDetails.value_or(QString()).split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        // "Size:Large" gives two parts and is kept; "Large", "a:b:c" and an empty piece don't, and
        // are dropped.
        if (parts.size() != 2)
            continue;
        lines.append({parts.at(0) + QStringLiteral(": ") + parts.at(1), false});
    }
    // Customisations come comma- or "***"-separated.
    for (const QString &piece : item.customizationDetails.value_or(QString()).split(QLatin1Char(','))) {
        for (const QString &entry : piece.split(QStringLiteral("***"))) {
            // Trimming only tests for blanks; the line keeps its spaces.
            if (!entry.trimmed().isEmpty())
                lines.append({entry, true});
        }
    }
    return lines;
}
