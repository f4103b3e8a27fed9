// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample.h"

#include <QStringList>

// Writes samples as comma-separated text. Header and row are tied by position alone, so a column
// added, removed or moved in one has to change at the same place in the other. Neither ends with a
// newline.
QString Sample::csvHeader()
{
    return QStringLiteral("elapsed_s,rss_kb,fds,sockets,tickets_on_board,orders_seen,actions,item_moves,ticket_taps,"
                          "faults,restarts,stall_ms,stall_max_ms,console_lines,live_connections,demo_open,demo_served");
}

QString Sample::csvLine() const
{
    // QString::number ignores the locale and writes a decimal point, so the commas only separate
    // fields. Elapsed time is rounded to whole seconds, stalls to one decimal: 12.34 becomes 12.3.
    return QStringList{QString::number(elapsedSeconds, 'f', 0),
                       QString::number(rssKb),
                       QString::number(fds),
                       QString::number(sockets),
                       QString::number(ticketsOnBoard),
                       QString::number(ordersSeen),
                       QString::number(actions),
                       QString::number(itemMoves),
                       QString::number(ticketTaps),
                       QString::number(faults),
                       QString::number(restarts),
                       QString::number(stallMs, 'f', 1),
                       QString::number(stallMaxMs, 'f', 1),
                       QString::number(consoleLines),
                       QString::number(liveConnections),
                       QString::number(demoOpen),
                       QString::number(demoServed)}
        .join(QLatin1Char(','));
}
