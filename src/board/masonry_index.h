// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

// Where the cards of a board go: a fixed number of equal columns, each card in list
// order into the column whose filled height is the smallest so far (the leftmost of
// equal ones), as wide as its column. Pure arithmetic on the cards' heights.
//
// Cards are placed one at a time, so a long list can be placed in slices; placing
// again from a card on (after a change) keeps the placements before it. Each column
// keeps its cards in order, so the cards in a rectangle are found by a binary search
// per column.
class MasonryIndex
{
public:
    // Forgets every placement. `width` is the whole board's width, margins included.
    void reset(int width, int columns, int spacing = 12, QMargins margins = QMargins(12, 12, 12, 12));

    int columnCount() const { return int(m_columns.size()); }
    int columnWidth() const { return m_columnWidth; }
    int spacing() const { return m_spacing; }

    int placedCount() const { return int(m_cards.size()); }
    // Places the next card (index placedCount()) and returns its rectangle.
    QRect place(int height);
    // Keeps the first `count` placements and forgets the others.
    void truncate(int count);

    QRect rectOf(int index) const;
    int columnOf(int index) const { return m_cards.at(index).column; }
    // The board's height for the cards placed so far, margins included.
    int contentHeight() const;
    // The top of the next card placed: where the shortest column ends.
    int nextTop() const;
    // The placed cards that meet `area`, in list order.
    QList<int> cardsIn(const QRect &area) const;

private:
    struct Placed
    {
        int column = 0;
        int top = 0;
        int height = 0;
    };
    struct Column
    {
        QList<int> cards; // in list order, so tops ascend
        int filled = 0;   // height used so far, the gap after the last card included
    };

    int shortestColumn() const;

    QList<Placed> m_cards;
    QList<Column> m_columns;
    QMargins m_margins;
    int m_spacing = 12;
    int m_columnWidth = 1;
};
