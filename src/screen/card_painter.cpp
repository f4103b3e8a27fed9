/*
 * Paints one ticket card from geometry worked out beforehand: a list of runs, each with its
 * rectangle, part, colours and text. The runs are painted in list order, so a later one covers an
 * earlier one, and those outside the exposed area are skipped. Whatever changes without a new
 * layout, such as the timer's text and colour, the focus or a pressed button, comes in through the
 * state. Steps that move the painter's origin or turn on antialiasing restore it afterwards, while
 * plain text leaves its font and pen set.
 */
#include "screen/card_painter.h"

#include "custom_widgets/cancel_mark.h"
#include "screen/status_selector.h"
#include "custom_widgets/app_utils.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCardRadius = 19.2;
// The shadow's width in pixels, also the margin the frame leaves for it at the left, right and
// bottom of its rectangle.
constexpr int kShadow = 4;
constexpr qreal kStripRadius = 8;
constexpr qreal kButtonRadius = 8;

} // namespace

// Line heights are measured once here, so that painting wrapped text needs no font metrics for
// each line.
CardPainter::CardPainter(const QFont &plain, const QFont &bold)
    : m_plain(plain)
    , m_bold(bold)
    , m_plainLine(QFontMetrics(plain).lineSpacing())
    , m_boldLine(QFontMetrics(bold).lineSpacing())
{
}

void CardPainter::paint(QPainter &painter, const CardGeometry &card, const QRect &exposed, const State &state) const
{
    for (int index = 0; index < card.runs.size(); ++index) {
        const CardRun &run = card.runs.at(index);
        // The state names runs by their index in this list. An index that fits no run, such as -1,
        // hides nothing.
        if (index != state.hiddenRun && run.rect.intersects(exposed))
            paintRun(painter, run, index, state);
    }
}

void CardPainter::paintRun(QPainter &painter, const CardRun &run, int index, const State &state) const
{
    switch (run.part) {
    case CardPart::TimerStrip:
        // Rounded top corners, square bottom ones: the strip sits on the card's edge.
        paintTopRounded(painter, run.rect, kStripRadius, state.stripColor);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_bold);
        painter.setPen(Qt::white);
        painter.drawText(run.rect, Qt::AlignCenter, state.stripText);
        painter.restore();
        return;
    case CardPart::Frame:
        paintFrame(painter, run);
        return;
    case CardPart::TitleStrip:
        paintTopRounded(painter, run.rect, AppUtils::circularBorder(), QColor::fromRgba(run.color));
        return;
    case CardPart::TitleDivider:
    case CardPart::HeadingLine:
    case CardPart::ItemDivider:
    case CardPart::SectionTab:
        painter.fillRect(run.rect, QColor::fromRgba(run.color));
        return;
    case CardPart::CancelMark:
        CancelMark::paint(painter, QPointF(run.rect.topLeft()) + CancelMark::standPoint());
        return;
    case CardPart::StatusSelector:
        StatusSelector::paintClosed(painter, run.rect, run.text, run.isChoice, index == state.focusRun);
        return;
    case CardPart::StatusBox:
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
        // The half-pixel inset keeps the antialiased edge inside the button: an area of 100 by 40
        // gives an outline of 99 by 39.
        outline.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius, kButtonRadius);
        painter.fillPath(outline, QColor::fromRgba(run.color));
        // The translucent black goes over the fill but under the text, which keeps its full colour
        // while the button is pressed.
        if (index == state.pressedRun)
            painter.fillPath(outline, QColor(0, 0, 0, 40)); // the tap response
        painter.setFont(m_bold);
        painter.setPen(QColor::fromRgba(run.textColor));
        painter.drawText(area, run.flags, run.text);
        painter.restore();
        return;
    }
    default:
        paintText(painter, run);
        return;
    }
}

void CardPainter::paintText(QPainter &painter, const CardRun &run) const
{
    painter.setFont(run.bold ? m_bold : m_plain);
    painter.setPen(QColor::fromRgba(run.color));
    // A run without prepared lines leaves any wrapping to its flags. Otherwise the lines are drawn
    // as already broken, one line height apart: with a height of 20 and a top of 100, they start
    // at 100, 120, 140.
    if (run.lines.isEmpty()) {
        painter.drawText(run.rect, run.flags, run.text);
        return;
    }
    const int lineHeight = run.bold ? m_boldLine : m_plainLine;
    int y = run.rect.top();
    for (const QString &line : run.lines) {
        painter.drawText(QRect(run.rect.left(), y, run.rect.width(), lineHeight), run.flags | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

void CardPainter::paintFrame(QPainter &painter, const CardRun &run) const
{
    // A fully transparent colour means a card with an outline only: it gets neither fill nor
    // shadow, since the shadow would show through.
    const bool filled = qAlpha(run.color) != 0;
    painter.save();
    painter.translate(run.rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // A run of 300 by 200 gives a card from 4.5 to 295.5 across and 0.5 to 195.5 down. The half
    // pixels let the one-pixel outline cover whole pixels.
    const QRectF card = QRectF(QPointF(), run.rect.size()).adjusted(kShadow + 0.5, 0.5, -kShadow - 0.5, -kShadow - 0.5);
    if (filled) {
        // A few widening translucent outlines read as a soft shadow at a fraction of a
        // blur's cost.
        painter.setPen(Qt::NoPen);
        for (int step = kShadow; step >= 1; --step) {
            painter.setBrush(QColor(0, 0, 0, 14));
            // The widest outline comes first and the smaller ones darken it towards the card. At
            // step 4 it reaches 3 further at each side and 4 further down, which still lies within
            // the run's rectangle.
            painter.drawRoundedRect(card.adjusted(-step + 1, step / 2.0, step - 1, step), kCardRadius, kCardRadius);
        }
        painter.setBrush(QColor::fromRgba(run.color));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    // Set only now, because the shadow is drawn without a pen.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(card, kCardRadius, kCardRadius);
    painter.restore();
}

void CardPainter::paintTopRounded(QPainter &painter, const QRect &rect, qreal radius, const QColor &fill)
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(), rect.size());
    QPainterPath path;
    // The two shapes overlap. Under the default odd-even rule the shared area would count as
    // outside and stay unpainted.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, radius, radius);
    // The plain rectangle starts one radius below the top, so it squares the bottom corners and
    // leaves the top ones round.
    path.addRect(area.adjusted(0, radius, 0, 0));
    painter.fillPath(path.simplified(), fill);
    painter.restore();
}
