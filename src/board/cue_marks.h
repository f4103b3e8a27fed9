// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "board/ticket_clock.h"
#include "status/ticket_status.h"

#include <QList>
#include <QRect>
#include <optional>

class CardMetrics;

// Shapes that tell a card's states apart without their colours, for cooks who can't
// tell teal, amber, red and green apart: bars beside an ageing strip's count (one on
// each side for a warning, two for late, none on time) and a ring inside the box of an
// item that is Ready. Everything else on the card stays where it was: the bars sit in
// the strip's padding, the ring inside the selector's own edge.
class CueMarks
{
public:
    // The bars on a timer strip at `strip` (card coordinates) in this tone.
    static QList<CardRun> onStrip(const QRect &strip, StripTone tone, const CardMetrics &metrics);
    // The ring of a selector at `selector` showing this status, where its status has one.
    static std::optional<CardRun> onSelector(const QRect &selector, const std::optional<ItemStatus> &status,
                                             const CardMetrics &metrics);
};
