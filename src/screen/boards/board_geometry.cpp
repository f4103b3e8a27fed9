// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/board_geometry.h"

// The cards of a column are in list order, so the nearest card of the column is the
// nearest card in the list with the same left edge. Going down places cards only as
// far as the one found.
int BoardGeometry::cardAbove(int card)
{
    const int left = cardPlace(card).left();
    for (int other = card - 1; other >= 0; --other) {
        if (cardPlace(other).left() == left)
            return other;
    }
    return -1;
}

int BoardGeometry::cardBelow(int card)
{
    const int left = cardPlace(card).left();
    for (int other = card + 1; other < cardCount(); ++other) {
        if (cardPlace(other).left() == left)
            return other;
    }
    return -1;
}
