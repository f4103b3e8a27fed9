// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/cue_marks.h"

#include "board/card_metrics.h"

namespace {

// The widest count a strip is made for; the bars stay out of its box.
const QString kWidestCount = QStringLiteral("00:00:00");

CardRun markAt(CardPart part, const QRect &rect, QRgb ink)
{
    CardRun run;
    run.part = part;
    run.rect = rect;
    run.color = ink;
    return run;
}

CardRun ringIn(const QRect &box, const CardMetrics &metrics, QRgb ink)
{
    const int inset = metrics.scaled(2);
    return markAt(CardPart::CueRing, box.adjusted(inset, inset, -inset, -inset), ink);
}

} // namespace

QList<CardRun> CueMarks::onStrip(const QRect &strip, StripTone tone, const CardMetrics &metrics, QRgb ink)
{
    const int bars = tone == StripTone::Late ? 2 : tone == StripTone::Warning ? 1 : 0;
    if (bars == 0 || strip.isEmpty())
        return {};
    // The padding on each side of the count's box. A bar grows with the text, but two
    // of them and the gap between take at most three fifths of the padding, so that
    // the strip shows between the bars and the count, and the bars never read as text.
    const int room = (strip.width() - metrics.boldMetrics().horizontalAdvance(kWidestCount)) / 2;
    const int width = qBound(1, strip.height() / 10, room / 5);
    const int group = bars * width + (bars - 1) * width;
    const int height = strip.height() / 2;
    const int top = strip.top() + (strip.height() - height) / 2;
    const int inset = (room - group) / 2;
    QList<CardRun> marks;
    for (int bar = 0; bar < bars; ++bar) {
        const int offset = inset + 2 * bar * width;
        marks << markAt(CardPart::CueBar, QRect(strip.left() + offset, top, width, height), ink)
              << markAt(CardPart::CueBar, QRect(strip.left() + strip.width() - offset - width, top, width, height),
                        ink);
    }
    return marks;
}

std::optional<CardRun> CueMarks::onSelector(const QRect &selector, const std::optional<ItemStatus> &status,
                                            const CardMetrics &metrics, QRgb ink)
{
    if (status != ItemStatus::Ready || selector.isEmpty())
        return std::nullopt;
    return ringIn(selector, metrics, ink);
}

std::optional<CardRun> CueMarks::onFixedBox(const QRect &box, CardLook::BoxText text, const CardMetrics &metrics,
                                            QRgb ink)
{
    if (text != CardLook::BoxText::FinalStatusWord || box.isEmpty())
        return std::nullopt;
    return ringIn(box, metrics, ink);
}
