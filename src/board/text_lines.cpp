// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/text_lines.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace TextLines {

QStringList wrap(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    maxLines = qMax(1, maxLines);
    const QFontMetrics metrics(font);
    // Explicit line breaks count as lines too.
    const QString flowing = QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int lineWidth = qMax(1, width);
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        const QString lineText =
            flowing.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
        if (lines.size() == maxLines - 1) {
            // The last line we may show takes everything that is left.
            const bool cut = line.textStart() + line.textLength() < flowing.size();
            if (!cut) {
                lines << lineText;
                break;
            }
            const QChar ellipsis(0x2026);
            QString rest = flowing.mid(line.textStart());
            QString shown = metrics.elidedText(rest.replace(QChar::LineSeparator, QLatin1Char(' ')).simplified(),
                                               Qt::ElideRight, lineWidth);
            // The rest can fit on one line only because a line break cut it: still say it goes on.
            if (!shown.endsWith(ellipsis))
                shown = metrics.elidedText(lineText + ellipsis, Qt::ElideRight, lineWidth);
            lines << shown;
            break;
        }
        lines << lineText;
    }
    layout.endLayout();
    return lines;
}

} // namespace TextLines
