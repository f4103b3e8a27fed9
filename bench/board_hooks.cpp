// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_hooks.h"

#include "screen/boards/board_view.h"
#include "screen/boards/ticket_board.h"

#include <QHash>
#include <QScrollBar>

namespace BoardHooks {

namespace {
// Translates between a ticket board's view and model and the plain questions the scenarios ask:
// how many cards, whether they are in place, which were painted and whether a tick painted more
// than it should. Paint watches are kept in one process-wide table by board, so setting a watch
// replaces the board's previous one and an empty function removes it.
QHash<TicketBoard *, QMetaObject::Connection> &watches()
{
    static QHash<TicketBoard *, QMetaObject::Connection> connections;
    return connections;
}
} // namespace

int cardCount(TicketBoard *board)
{
    return board->showsNoData() ? 0 : board->view()->model().cardCount();
}

bool settled(TicketBoard *board)
{
    return !board->isBuilding();
}

void watchPaints(TicketBoard *board, std::function<void(const QStringList &kotIds)> painted)
{
    // take() on a board without a watch gives an empty connection, and disconnecting that does
    // nothing.
    QObject::disconnect(watches().take(board));
    if (!painted)
        return;
    BoardView *view = board->view();
    // The view is the context object, so the connection ends with it.
    watches().insert(board,
                     QObject::connect(view, &BoardView::cardsPainted, view, [view, painted](const QList<int> &cards) {
                         QStringList kotIds;
                         for (int card : cards)
                             kotIds << view->model().ticketAt(card)->kotId.value_or(QString());
                         painted(kotIds);
                     }));
}

QAbstractScrollArea *scrollArea(TicketBoard *board)
{
    return board->view();
}

bool onlyStripsPainted(TicketBoard *board, const QList<std::pair<QWidget *, QRegion>> &paints, QString &what)
{
    BoardView *view = board->view();
    QRegion strips;
    // cardsIn() gets a rectangle in the content's coordinates, hence the scroll position as its
    // top.
    const int top = view->verticalScrollBar()->value();
    for (int card : view->model().cardsIn(QRect(0, top, view->viewport()->width(), view->viewport()->height())))
        strips += view->runRect(card, view->model().geometryAt(card)->runs.first());
    bool only = true;
    int areas = 0;
    for (const auto &[widget, region] : paints) {
        // One widget other than the viewport, or one painted pixel outside the strips, makes the
        // answer false for good. No paints at all count as true, with 0 areas.
        only = only && widget == view->viewport() && (region - strips).isEmpty();
        areas += region.rectCount();
    }
    what = QStringLiteral("%1 strip areas").arg(areas);
    return only;
}

} // namespace BoardHooks
