// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// The arithmetic of a row or column of boxes: how a length is shared among boxes
// with minimum, preferred and maximum sizes and stretch factors, the same way the
// toolkit's box layouts share it. Cards are laid out with it, without widgets, so
// that a painted card falls exactly where a card of widgets used to.
namespace BoxMath {

constexpr int unlimited = 16777215;

struct Box
{
    int minimum = 0;
    int hint = 0;
    int maximum = unlimited;
    int stretch = 0;
    bool expanding = false;
    // Results.
    int pos = 0;
    int size = 0;

    static Box fixed(int size) { return {size, size, size}; }
    // A box that grows with the space: its preferred size counts as its minimum.
    static Box stretched(int minimum, int stretch) { return {minimum, minimum, unlimited, stretch}; }
    static Box preferred(int hint) { return {hint, hint}; }
};

// Shares `space` from `pos` on among the boxes, `spacing` between neighbours.
void share(QList<Box> &boxes, int pos, int space, int spacing);

} // namespace BoxMath
