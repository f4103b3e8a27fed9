// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QString>

// What the board's keys need to know of where the cards are, and nothing else: the
// view answers it over its model, a test over rectangles placed by hand.
//
// Cards are numbered in reading order (the list order, row by row across the
// columns); cards with the same left edge share a column.
class BoardGeometry
{
public:
    virtual ~BoardGeometry() = default;

    virtual int cardCount() const = 0;
    // The key of a card's ticket (see CardFingerprint::ticketKey).
    virtual QString keyAt(int card) const = 0;
    // Where a card is on the whole board, placing it first if need be.
    virtual QRect cardPlace(int card) = 0;
    // The part of the board in view, in the same coordinates.
    virtual QRect viewArea() const = 0;
    // The cards at least partly in view, in reading order.
    virtual QList<int> cardsInView() = 0;
    // How many items of a card can be selected (those with a status selector).
    virtual int itemCount(int card) = 0;
    // Scrolls by whole views (pages < 0: up). The one thing the keys do to the view
    // directly: what is in view afterwards decides where the selection goes.
    virtual void scrollPages(int pages) = 0;
    // True while an item's status selector is open over the board.
    virtual bool isEditing() const = 0;

    // The nearest card above or below `card` in its column, or -1 at the column's end.
    int cardAbove(int card);
    int cardBelow(int card);
};
