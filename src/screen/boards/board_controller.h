// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "settings/key_bindings.h"

#include <QObject>
#include <QString>

class BoardGeometry;
class BoardSelection;

// What the kitchen's keys and taps mean on a board. It moves the selection over the
// cards as the geometry places them and tells what the cook wants done, leaving the
// doing to others: a tap on a ticket button and the press key reach the same
// pressTicket, so both work exactly alike.
//
// While an item's status selector is open, the board takes no action: the selector
// has the cook's attention.
class BoardController : public QObject
{
    Q_OBJECT

public:
    BoardController(BoardGeometry &geometry, BoardSelection &selection, QObject *parent = nullptr);

    // Does what an action does on the board. False for actions that are not the
    // board's (tabs, undo …); true for the board's, also when there is nothing to do.
    bool perform(KeyBindings::Action action);
    // A tap on a control of a card, or the keyboard pressing the control it focused.
    void activate(int card, CardPart part, int run);

Q_SIGNALS:
    // Press the ticket button of the ticket `key` on `card`: the card tells apart
    // tickets that share a key (two without ids in one order).
    void pressTicket(const QString &key, int card);
    // Let the cook choose the status of the item whose selector is run `run` of `card`.
    void chooseItemStatus(int card, int run);
    // Move the n-th selectable item of this ticket to its next status.
    void stepItem(const QString &key, int item);
    // Bring the card into view.
    void revealCard(int card);

private:
    void selectCard(int card);
    void moveItem(int delta);
    void stepSelectedItem();
    void scrollPages(int pages);

    BoardGeometry &m_geometry;
    BoardSelection &m_selection;
};
