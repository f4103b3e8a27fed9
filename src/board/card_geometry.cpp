// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_geometry.h"

// Searches the card's runs in list order or backwards and returns pointers into `runs`, which hold
// only while that list is neither changed nor destroyed.
const CardRun *CardGeometry::runAt(const QPoint &point, std::initializer_list<CardPart> parts) const
{
    // Later runs paint over earlier ones, so the search starts at the end.
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        if (it->tapArea().contains(point) && std::find(parts.begin(), parts.end(), it->part) != parts.end())
            return &*it;
    }
    return nullptr;
}

const CardRun *CardGeometry::first(CardPart part) const
{
    for (const CardRun &run : runs) {
        if (run.part == part)
            return &run;
    }
    return nullptr;
}

// Keeps the order of `runs`; empty when no run matches.
QList<const CardRun *> CardGeometry::all(CardPart part) const
{
    QList<const CardRun *> found;
    for (const CardRun &run : runs) {
        if (run.part == part)
            found.append(&run);
    }
    return found;
}
