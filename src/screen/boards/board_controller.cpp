// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/board_controller.h"

#include "board/board_selection.h"
#include "screen/boards/board_geometry.h"

// Turns key actions and taps into moves of the selection and into signals, with no state of its
// own beyond references to the geometry and the selection, which must both outlive it. perform()
// reads the selected card, asks the geometry for a neighbour, a page or the cards in view, and
// passes the result to helpers that ignore what is out of range. A card is revealed before the
// selection moves to it or its ticket is pressed.
BoardController::BoardController(BoardGeometry &geometry, BoardSelection &selection, QObject *parent)
    : QObject(parent)
    , m_geometry(geometry)
    , m_selection(selection)
{
}

bool BoardController::perform(KeyBindings::Action action)
{
    using A = KeyBindings::Action;
    // This first switch only sorts the board's actions from the others, so that the board's keys
    // still count as handled while an open status selector keeps them from doing anything.
    switch (action) {
    case A::Previous:
    case A::Next:
    case A::Up:
    case A::Down:
    case A::Card1:
    case A::Card2:
    case A::Card3:
    case A::Card4:
    case A::Card5:
    case A::Card6:
    case A::Card7:
    case A::Card8:
    case A::Card9:
    case A::Press:
    case A::PageUp:
    case A::PageDown:
    case A::NextItem:
    case A::PreviousItem:
    case A::StepItem: break;
    default: return false;
    }
    if (m_geometry.isEditing())
        return true;

    const int card = m_selection.card();
    switch (action) {
    case A::Previous:
    case A::Next:
    case A::Up:
    case A::Down:
        // The neighbour may not exist: Previous on card 0 asks for -1, as does Up at the top of a
        // column. selectCard() ignores both, so the selection stays put.
        if (card < 0)
            selectCard(0);
        else if (action == A::Previous)
            selectCard(card - 1);
        else if (action == A::Next)
            selectCard(card + 1);
        else
            selectCard(action == A::Up ? m_geometry.cardAbove(card) : m_geometry.cardBelow(card));
        break;
    case A::Press:
        if (card >= 0) {
            Q_EMIT revealCard(card);
            Q_EMIT pressTicket(m_selection.key(), card);
        }
        break;
    case A::PageUp: scrollPages(-1); break;
    case A::PageDown: scrollPages(1); break;
    case A::NextItem: moveItem(1); break;
    case A::PreviousItem: moveItem(-1); break;
    case A::StepItem: stepSelectedItem(); break;
    default: {
        // The n-th card in view.
        const int n = int(action) - int(A::Card1);
        // Card3 gives n = 2, the third card in view, which needs Card1 to Card9 to be consecutive
        // in the enum.
        const QList<int> cards = m_geometry.cardsInView();
        if (n < cards.size())
            selectCard(cards.at(n));
        break;
    }
    }
    return true;
}

void BoardController::activate(int card, CardPart part, int run)
{
    if (m_geometry.isEditing() || card < 0 || card >= m_geometry.cardCount())
        return;
    if (part == CardPart::TicketButton)
        Q_EMIT pressTicket(m_geometry.keyAt(card), card);
    else if (part == CardPart::StatusSelector)
        Q_EMIT chooseItemStatus(card, run);
}

void BoardController::selectCard(int card)
{
    // Boards without controls have no selection to move.
    if (card < 0 || card >= m_geometry.cardCount() || card >= m_selection.keys().size())
        return;
    Q_EMIT revealCard(card);
    m_selection.selectCard(card);
}

// Stops at both ends: with 3 items, a step forward from item 2 stays at 2. With no item selected
// yet, a step forward lands on the first and a step back on the last.
void BoardController::moveItem(int delta)
{
    const int card = m_selection.card();
    const int count = card < 0 ? 0 : m_geometry.itemCount(card);
    if (count == 0)
        return;
    const int item = m_selection.item();
    Q_EMIT revealCard(card);
    m_selection.selectItem(item < 0 ? (delta > 0 ? 0 : count - 1) : qBound(0, item + delta, count - 1));
}

void BoardController::stepSelectedItem()
{
    const int card = m_selection.card();
    const int count = card < 0 ? 0 : m_geometry.itemCount(card);
    if (count == 0)
        return;
    // The first press only selects: a step is never made on an item the cook can't see marked.
    if (m_selection.item() < 0 || m_selection.item() >= count) {
        moveItem(1);
        return;
    }
    Q_EMIT stepItem(m_selection.key(), m_selection.item());
}

void BoardController::scrollPages(int pages)
{
    m_geometry.scrollPages(pages);
    const QRect view = m_geometry.viewArea();
    const int card = m_selection.card();
    // The selection stays while a part of its card is still in view, so it moves only when
    // scrolling leaves it behind.
    if (card >= 0 && m_geometry.cardPlace(card).intersects(view))
        return;
    const QList<int> cards = m_geometry.cardsInView();
    if (cards.isEmpty())
        return;
    // The first card that starts in view, else the one that fills it.
    for (int candidate : cards) {
        if (m_geometry.cardPlace(candidate).top() >= view.top()) {
            m_selection.selectCard(candidate);
            return;
        }
    }
    m_selection.selectCard(cards.first());
}
