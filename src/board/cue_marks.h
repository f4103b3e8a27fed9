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
// item that is Ready, or in the read-only box of an item done. Everything else on the
// card stays where it was: the bars sit in the strip's padding, the ring inside the
// box's own edge.
class CueMarks
{
public:
    // The bars on a timer strip at `strip` (card coordinates) in this tone, in the
    // colour of the strip's count.
    static QList<CardRun> onStrip(const QRect &strip, StripTone tone, const CardMetrics &metrics, QRgb ink);
    // The ring of a selector at `selector` showing this status, where its status has one,
    // in the colour of the selector's word.
    static std::optional<CardRun> onSelector(const QRect &selector, const std::optional<ItemStatus> &status,
                                             const CardMetrics &metrics, QRgb ink);
    // The same ring in a read-only box that shows an item done (the finished boards'
    // final word), so that it differs from a Pending box by more than its fill.
    static std::optional<CardRun> onFixedBox(const QRect &box, CardLook::BoxText text, const CardMetrics &metrics,
                                             QRgb ink);
};
