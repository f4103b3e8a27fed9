// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "model/order_list.h"
#include "screen/boards/board_view.h"
#include "screen/boards/status_selector.h"
#include "screen/boards/ticket_board.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStringList>
#include <QTest>

// Reads and works a painted board the way a cook does: finds a card by its ticket,
// reads what its parts show from the layout it was painted from, and presses its
// controls with real clicks at the places they were painted.
namespace BoardProbe {

inline BoardView *view(TicketBoard *board)
{
    return board->view();
}

inline int cardCount(TicketBoard *board)
{
    return board->showsNoData() ? 0 : view(board)->model().cardCount();
}

inline std::shared_ptr<OrderList> ticketAt(TicketBoard *board, int card)
{
    return view(board)->model().ticketAt(card);
}

// The card of the ticket with this "kot_id", or -1.
inline int cardOf(TicketBoard *board, const QString &kotId)
{
    for (int card = 0; card < cardCount(board); ++card) {
        if (ticketAt(board, card)->kotId == kotId)
            return card;
    }
    return -1;
}

// The "kot_id" of every card, in board order.
inline QStringList kotIds(TicketBoard *board)
{
    QStringList ids;
    for (int card = 0; card < cardCount(board); ++card)
        ids << ticketAt(board, card)->kotId.value_or(QString());
    return ids;
}

inline std::shared_ptr<const CardGeometry> geometry(TicketBoard *board, int card)
{
    return view(board)->model().geometryAt(card);
}

// The runs of these parts on a card, in painting order (copies: they outlive the layout).
inline QList<CardRun> runs(TicketBoard *board, int card, std::initializer_list<CardPart> parts)
{
    QList<CardRun> found;
    if (card < 0 || card >= cardCount(board))
        return found;
    for (const CardRun &run : geometry(board, card)->runs) {
        if (std::find(parts.begin(), parts.end(), run.part) != parts.end())
            found << run;
    }
    return found;
}

inline QString textOf(TicketBoard *board, int card, CardPart part)
{
    const QList<CardRun> found = runs(board, card, {part});
    return found.isEmpty() ? QStringLiteral("<none>") : found.first().text;
}

inline QString buttonText(TicketBoard *board, int card)
{
    return textOf(board, card, CardPart::TicketButton);
}

// What each item row shows in its status place: the selector's or the box's text.
inline QStringList itemStatuses(TicketBoard *board, int card)
{
    QStringList shown;
    for (const CardRun &run : runs(board, card, {CardPart::StatusSelector, CardPart::StatusBox}))
        shown << run.text;
    return shown;
}

// The index of a run in its card's layout.
inline int runIndex(TicketBoard *board, int card, const CardRun &run)
{
    const auto layout = geometry(board, card);
    for (int index = 0; index < layout->runs.size(); ++index) {
        const CardRun &candidate = layout->runs.at(index);
        if (candidate.part == run.part && candidate.rect == run.rect)
            return index;
    }
    return -1;
}

// Scrolls the card into view and gives the centre of one of its runs, in the
// viewport's coordinates.
inline QPoint centreOf(TicketBoard *board, int card, const CardRun &run)
{
    view(board)->ensureCardVisible(card);
    return view(board)->runRect(card, run).center();
}

inline void click(TicketBoard *board, int card, const CardRun &run)
{
    QTest::mouseClick(view(board)->viewport(), Qt::LeftButton, {}, centreOf(board, card, run));
}

// Taps the card's ticket button.
inline void tap(TicketBoard *board, int card)
{
    click(board, card, runs(board, card, {CardPart::TicketButton}).first());
}

// Presses the selector of the card's `row`-th selector and gives the selector that
// opens over it (null when none did).
inline StatusSelector *openSelector(TicketBoard *board, int card, int row)
{
    const QList<CardRun> selectors = runs(board, card, {CardPart::StatusSelector});
    if (row < 0 || row >= selectors.size())
        return nullptr;
    QTest::mousePress(view(board)->viewport(), Qt::LeftButton, {}, centreOf(board, card, selectors.at(row)));
    return view(board)->liveEditor();
}

inline QStringList choicesOf(QComboBox *selector)
{
    QStringList choices;
    for (int index = 0; index < selector->count(); ++index)
        choices << selector->itemText(index);
    return choices;
}

// Picks `word` in the card's `row`-th selector, as the cook's choice in its list does.
inline bool choose(TicketBoard *board, int card, int row, const QString &word)
{
    QPointer<StatusSelector> selector = openSelector(board, card, row);
    if (!selector)
        return false;
    const int index = selector->findText(word);
    if (index < 0)
        return false;
    selector->setCurrentIndex(index);
    Q_EMIT selector->activated(index);
    selector->hidePopup();
    return true;
}

} // namespace BoardProbe
