// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/card_painter.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/cancel_mark.h"
#include "screen/boards/status_selector.h"
#include "screen/boards/warning_mark.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// The curve has to end inside the sampled corner: side shadow 4, half a pixel of inset and radius
// 19.2 reach 23.7, within the 28 of kFrameCorner, and a heavier stroke reaches further in. Raising
// the radius or the shadow past that would put part of the curve into the strips that paintFrame
// stretches.
constexpr qreal kCardRadius = 19.2;
constexpr int kShadow = 4;
constexpr qreal kStripRadius = 8;
constexpr qreal kButtonRadius = 8;
// The sample frame: corners wide enough for the rounding and the shadow, and one
// straight pixel between them.
constexpr int kFrameCorner = 28;
// 28 + 1 + 28 = 57 pixels a side; also the smallest card that paintFrame can assemble from the
// sample without its corners overlapping.
constexpr int kFrameSample = 2 * kFrameCorner + 1;

// The entry for `key`, made empty when new. A few dozen sizes and kinds come up; should
// far more (a window resized all day), the cache starts afresh rather than grow.
template <typename T>
T &keptFor(QHash<QString, T> &cache, const QString &key)
{
    // A key already held never triggers the clearing, so a full cache still serves its 256
    // entries; only a new key empties it.
    if (cache.size() >= 256 && !cache.contains(key))
        cache.clear();
    // The reference points into the hash: use it before the next lookup in the same cache, which
    // may move or drop the entry.
    return cache[key];
}

} // namespace

// The line heights are measured once here, so paintText can step through wrapped lines without
// asking for font metrics on each paint. A text size of 150 gives a selector scale of 1.5.
CardPainter::CardPainter(const QFont &plain, const QFont &bold, int textPercent)
    : m_plain(plain)
    , m_bold(bold)
    , m_plainLine(QFontMetrics(plain).lineSpacing())
    , m_boldLine(QFontMetrics(bold).lineSpacing())
    , m_selectorScale(textPercent / 100.0)
{
}

// Border and shadow are not part of the image keys, so a change in them has to empty both image
// caches. The rounded strip outlines stay, since they hold shape only and get their colour when
// filled.
void CardPainter::setTheme(const ThemePalette &theme)
{
    QColor shadow = theme.shadow;
    // The shadow is laid on in several rings: each takes a third of the theme's.
    shadow.setAlpha(shadow.alpha() / 3);
    // The shadow is compared after its alpha was divided, because m_shadow holds the divided
    // value; comparing the theme's own would miss the match and throw the images away on each
    // call.
    if (theme.cardBorder == m_border && theme.strokeScale == m_borderWidth && shadow == m_shadow)
        return;
    m_border = theme.cardBorder;
    m_borderWidth = theme.strokeScale;
    m_shadow = shadow;
    m_pressTint = theme.pressTint;
    m_frames.clear();
    m_selectors.clear();
}

// Runs are painted in list order, so a later run lies over an earlier one and the frame has to
// come before what it carries. The indices in the state count positions in that same list. Status
// selectors go through their own image cache; the other parts go to paintRun.
void CardPainter::paint(QPainter &painter, const CardGeometry &card, const QRegion &exposed, const State &state) const
{
    // What a selector sits on: the card's fill, or the board through an outlined card.
    const CardRun *frame = card.first(CardPart::Frame);
    const QColor behind = frame && qAlpha(frame->color) != 0 ? QColor::fromRgba(frame->color) : m_background;
    for (int index = 0; index < card.runs.size(); ++index) {
        const CardRun &run = card.runs.at(index);
        // The hidden run is left out altogether, and runs outside the exposed region cost only
        // this test.
        if (index == state.hiddenRun || !exposed.intersects(run.rect))
            continue;
        if (run.part == CardPart::StatusSelector)
            paintSelector(painter, run, index == state.focusRun, behind);
        else
            paintRun(painter, run, index, state);
    }
}

void CardPainter::paintSelector(QPainter &painter, const CardRun &run, bool hasFocus, const QColor &behind) const
{
    // Without a known colour behind it there is nothing to fill a kept image with, so the selector
    // is painted straight onto the target.
    if (!behind.isValid()) {
        paintClosedSelector(painter, run.rect, run, hasFocus);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The key names what changes the pixels but not the position, so equal selectors on different
    // cards share one image.
    const QString key = QStringLiteral("%1|%2 %3 %4 %5 %6 %7 %8")
                            .arg(run.text)
                            .arg(run.color)
                            .arg(run.isChoice)
                            .arg(hasFocus)
                            .arg(run.rect.width())
                            .arg(run.rect.height())
                            .arg(behind.rgba())
                            .arg(ratio);
    QPixmap &image = keptFor(m_selectors, key);
    if (image.isNull()) {
        // Painted on what lies behind it, so that the copy is the same as painting it there.
        image = QPixmap(run.rect.size() * ratio);
        // Set before the painter is opened, so that painting uses the same logical units as the
        // run: a 120 by 30 selector at ratio 1.5 fills 180 by 45 device pixels.
        image.setDevicePixelRatio(ratio);
        image.fill(behind);
        QPainter onImage(&image);
        paintClosedSelector(onImage, QRect(QPoint(), run.rect.size()), run, hasFocus);
    }
    painter.drawPixmap(run.rect.topLeft(), image);
}

void CardPainter::paintClosedSelector(QPainter &painter, const QRect &rect, const CardRun &run, bool hasFocus) const
{
    // The exact comparison holds because 100 / 100.0 is exactly 1.
    if (m_selectorScale == 1.0) {
        StatusSelector::paintClosed(painter, rect, run.text, QColor::fromRgba(run.color), run.isChoice, hasFocus);
        return;
    }
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(m_selectorScale, m_selectorScale);
    // The size is divided by the scale first so that the scaled result covers the run again: a
    // width of 180 at scale 1.5 is painted as 120 and enlarged to 180.
    const QSize size(qRound(rect.width() / m_selectorScale), qRound(rect.height() / m_selectorScale));
    StatusSelector::paintClosed(painter, QRect(QPoint(), size), run.text, QColor::fromRgba(run.color), run.isChoice,
                                hasFocus);
    painter.restore();
}

void CardPainter::paintRun(QPainter &painter, const CardRun &run, int index, const State &state) const
{
    // Parts without a case of their own are painted as text. Status selectors don't come here from
    // paint, which takes them out first.
    switch (run.part) {
    // Text and colours come from the state rather than the run, so a tick can change the strip
    // while the card's geometry stays as it is. The marks are drawn after the text, in the same
    // coordinates as the runs.
    case CardPart::TimerStrip:
        // Rounded top corners, square bottom ones: the strip sits on the card's edge.
        paintTopRounded(painter, run.rect, kStripRadius, state.stripColor);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_bold);
        painter.setPen(state.stripTextColor);
        painter.drawText(run.rect, Qt::AlignCenter, state.stripText);
        painter.restore();
        for (const CardRun &mark : state.stripMarks)
            painter.fillRect(mark.rect, QColor::fromRgba(mark.color));
        return;
    case CardPart::Frame: paintFrame(painter, run); return;
    case CardPart::TitleStrip:
        paintTopRounded(painter, run.rect, AppUtils::circularBorder(), QColor::fromRgba(run.color));
        return;
    case CardPart::TitleDivider:
    case CardPart::HeadingLine:
    case CardPart::ItemDivider:
    case CardPart::SectionTab: painter.fillRect(run.rect, QColor::fromRgba(run.color)); return;
    case CardPart::CancelMark:
        CancelMark::paint(painter, QPointF(run.rect.topLeft()) + CancelMark::standPoint());
        return;
    case CardPart::StatusBox:
    case CardPart::ReadyBanner:
        painter.fillRect(run.rect, QColor::fromRgba(run.color));
        painter.setFont(m_bold);
        painter.setPen(QColor::fromRgba(run.textColor));
        // The box's padding: 8 at the sides, 2 above and below.
        painter.drawText(run.rect.adjusted(8, 2, -8, -2), run.flags, run.text);
        return;
    case CardPart::TicketButton: {
        painter.save();
        painter.translate(run.rect.topLeft());
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area(QPoint(), run.rect.size());
        QPainterPath outline;
        outline.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius, kButtonRadius);
        painter.fillPath(outline, QColor::fromRgba(run.color));
        // Laid over the fill but under the label, so pressing tints the button and leaves its text
        // colour alone.
        if (index == state.pressedRun)
            painter.fillPath(outline, m_pressTint); // the tap response
        painter.setFont(m_bold);
        painter.setPen(QColor::fromRgba(run.textColor));
        painter.drawText(area, run.flags, run.text);
        painter.restore();
        return;
    }
    case CardPart::HighlightMark:
        WarningMark::paint(painter, QRectF(run.rect).adjusted(1, 1, -1, -1), QColor::fromRgba(run.color));
        return;
    case CardPart::CueRing: StatusSelector::paintRing(painter, run.rect, QColor::fromRgba(run.color)); return;
    default: paintText(painter, run); return;
    }
}

void CardPainter::paintText(QPainter &painter, const CardRun &run) const
{
    painter.setFont(run.bold ? m_bold : m_plain);
    painter.setPen(QColor::fromRgba(run.color));
    // A run without prepared lines is laid out by its flags within its whole rectangle.
    if (run.lines.isEmpty()) {
        painter.drawText(run.rect, run.flags, run.text);
        return;
    }
    const int lineHeight = run.bold ? m_boldLine : m_plainLine;
    int y = run.rect.top();
    for (const QString &line : run.lines) {
        // Each line is centred in a slot one line high: from top 10 with line height 18 the slots
        // start at 10, 28 and 46. The run's height is not consulted here, so the lines must
        // already fit it.
        painter.drawText(QRect(run.rect.left(), y, run.rect.width(), lineHeight), run.flags | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void CardPainter::drawFrame(QPainter &painter, const QRectF &area, bool filled, const QColor &fill) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow's room is taken from the sides and the bottom, none from the top. An area of 200
    // by 100 leaves the card from 4.5 to 195.5 across and from 0.5 to 95.5 down; the half pixels
    // centre a one-pixel stroke on the pixel grid.
    const QRectF card = area.adjusted(kShadow + 0.5, 0.5, -kShadow - 0.5, -kShadow - 0.5);
    // An outlined card gets no shadow: the rings are filled shapes and would show through its
    // empty inside.
    if (filled) {
        // A few widening translucent outlines read as a soft shadow at a fraction of a
        // blur's cost.
        painter.setPen(Qt::NoPen);
        // Widest ring first; the rings overlap, so the shadow is densest next to the card. The
        // widest reaches 3 pixels past each side and 4 below, which stays within the area.
        for (int step = kShadow; step >= 1; --step) {
            painter.setBrush(m_shadow);
            painter.drawRoundedRect(card.adjusted(-step + 1, step / 2.0, step - 1, step), kCardRadius, kCardRadius);
        }
        painter.setBrush(fill);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(QPen(m_border, m_borderWidth));
    // Moves a thicker stroke inwards so that its outer edge stays put: width 3 is inset by 1, and
    // half its width then reaches the same 0.5 outside as a stroke of width 1.
    const qreal heavier = (m_borderWidth - 1) / 2.0;
    painter.drawRoundedRect(card.adjusted(heavier, heavier, -heavier, -heavier), kCardRadius, kCardRadius);
    painter.restore();
}

// The returned reference lives in the frame cache and holds only until the next frame lookup. The
// background is part of the key because the image is filled with it under the corners and shadow.
const QPixmap &CardPainter::frameImage(bool filled, const QColor &fill, qreal pixelRatio) const
{
    const QString key =
        QStringLiteral("%1 %2 %3 %4").arg(filled).arg(fill.rgba()).arg(m_background.rgba()).arg(pixelRatio);
    QPixmap &image = keptFor(m_frames, key);
    if (image.isNull()) {
        image = QPixmap(QSize(kFrameSample, kFrameSample) * pixelRatio);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(m_background);
        QPainter painter(&image);
        drawFrame(painter, QRectF(0, 0, kFrameSample, kFrameSample), filled, fill);
    }
    return image;
}

void CardPainter::paintFrame(QPainter &painter, const CardRun &run) const
{
    const bool filled = qAlpha(run.color) != 0;
    const QRect &area = run.rect;
    // Below 57 pixels either way the corner pieces would overlap, and without a background colour
    // the sample can't be filled, so such a frame is drawn directly.
    if (area.width() < kFrameSample || area.height() < kFrameSample || !m_background.isValid()) {
        drawFrame(painter, area, filled, QColor::fromRgba(run.color));
        return;
    }
    // Corners as painted on the small frame, edges stretched from its middle row and
    // column, the inside filled with its middle colour.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPixmap &image = frameImage(filled, QColor::fromRgba(run.color), ratio);
    const int corner = kFrameCorner;
    const int middle = kFrameCorner;
    const int right = area.width() - corner;
    const int bottom = area.height() - corner;
    // The far corners start at 57 - 28 = 29 in the sample. For a card of 300 by 200 they land at
    // 272 across and 172 down, leaving edges 244 and 144 long to stretch from one pixel.
    const int far = kFrameSample - corner;
    painter.save();
    painter.translate(area.topLeft());
    // Targets are in logical units, but drawPixmap reads its source rectangle in the image's own
    // pixels, hence the ratio: at 2, the corner at 29 is read from 58 and is 56 wide.
    const auto piece = [&](const QRect &target, const QRect &source) {
        painter.drawPixmap(QRectF(target), image,
                           QRectF(QPointF(source.topLeft()) * ratio, QSizeF(source.size()) * ratio));
    };
    piece({0, 0, corner, corner}, {0, 0, corner, corner});
    piece({right, 0, corner, corner}, {far, 0, corner, corner});
    piece({0, bottom, corner, corner}, {0, far, corner, corner});
    piece({right, bottom, corner, corner}, {far, far, corner, corner});
    piece({corner, 0, right - corner, corner}, {middle, 0, 1, corner});
    piece({corner, bottom, right - corner, corner}, {middle, far, 1, corner});
    piece({0, corner, corner, bottom - corner}, {0, middle, corner, 1});
    piece({right, corner, corner, bottom - corner}, {far, middle, corner, 1});
    // An outlined card's middle is left untouched, so what was painted there before still shows.
    if (filled)
        painter.fillRect(QRect(corner, corner, right - corner, bottom - corner), QColor::fromRgba(run.color));
    painter.restore();
}

void CardPainter::paintTopRounded(QPainter &painter, const QRect &rect, qreal radius, const QColor &fill) const
{
    if (rect.isEmpty())
        return;
    // Size and radius alone fix the outline, built at the origin and moved into place, so strips
    // of different colours and positions share it.
    const QString key = QStringLiteral("%1 %2 %3").arg(rect.width()).arg(rect.height()).arg(radius);
    QPainterPath &path = keptFor(m_topRounded, key);
    if (path.isEmpty()) {
        const QRectF area(QPointF(), rect.size());
        QPainterPath shape;
        // With winding fill the overlap of the two shapes counts as inside; the default odd-even
        // rule would leave it as a hole.
        shape.setFillRule(Qt::WindingFill);
        shape.addRoundedRect(area, radius, radius);
        // The rectangle starts one radius down and squares off the bottom corners: at radius 8 and
        // height 30 it covers 8 to 30, and only the top 8 pixels keep their curve.
        shape.addRect(area.adjusted(0, radius, 0, 0));
        path = shape.simplified();
    }
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    painter.restore();
}
