// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QStringList>
#include <functional>

class QAbstractScrollArea;
class QWidget;
class TicketBoard;

// What the scenarios need to know of a board, kept in one place so that the same
// scenarios measure any design of it (the old design's figures were taken with
// these written for its widgets).
namespace BoardHooks {

// The cards the board holds, and whether every one is in place.
int cardCount(TicketBoard *board);
bool settled(TicketBoard *board);
// Calls `painted` with the "kot_id" of every card painted, after each paint; an empty
// function stops.
void watchPaints(TicketBoard *board, std::function<void(const QStringList &kotIds)> painted);
QAbstractScrollArea *scrollArea(TicketBoard *board);
// Whether what a timer tick painted (region by widget) was timer strips in view only;
// `what` says what was painted.
bool onlyStripsPainted(TicketBoard *board, const QList<std::pair<QWidget *, QRegion>> &paints, QString &what);

} // namespace BoardHooks
