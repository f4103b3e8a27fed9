// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/outbox/outbox_badge.h"

#include "constants/app_colors.h"
#include "constants/touch_size.h"
#include "controller/outbox.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The pill's height; the badge itself is as high as a fingertip needs.
constexpr int kHeight = 36;
constexpr int kPadding = 16;
constexpr qreal kRingWidth = 2;
} // namespace

OutboxBadge::OutboxBadge(Outbox *outbox, QWidget *parent)
    : QAbstractButton(parent)
    , m_outbox(outbox)
{
    setObjectName(QStringLiteral("outboxBadge"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(normalTextStyle({.fontSize = 15, .fontWeight = 600}).font());
    connect(outbox, &Outbox::changed, this, &OutboxBadge::refresh);
    // Sets the text, colour and visibility from the outbox's present state, without waiting for
    // its first changed signal.
    refresh();
}

QString OutboxBadge::caption(qsizetype count)
{
    // The singular has its own text, so it reads correctly even when no translation with plural
    // forms is loaded.
    return count == 1 ? tr("1 change waiting") : tr("%n changes waiting", "", int(count));
}

void OutboxBadge::refresh()
{
    const qsizetype count = m_outbox ? m_outbox->size() : 0;
    const bool unsaved = m_outbox && m_outbox->unsavedCount() > 0;
    const bool stuck = m_outbox && m_outbox->stuckCount() > 0;
    // Unsaved outranks everything else: it replaces the count here and the stuck hint in the
    // tooltip below.
    const QString text = unsaved ? tr(notSavedCaption.toUtf8().constData()) : caption(count);
    if (text != this->text()) {
        setText(text);
        setAccessibleName(text);
        // sizeHint() depends on the text's width, so the layout has to ask for it again.
        updateGeometry();
    }
    setToolTip(unsaved ? tr("The disk does not take the kitchen's changes: they are sent from memory, "
                            "and lost if the program stops first. Keep it running and call for help.")
               : stuck ? tr("A change has failed for a long time: open the list to try it again or "
                            "discard it")
                       : tr("Changes that have not reached the back office yet"));
    // The alarm can flip while the caption stays the same, for instance when one of 3 waiting
    // changes gets stuck, so it needs a repaint of its own.
    if (m_alarming != (unsaved || stuck)) {
        m_alarming = unsaved || stuck;
        update();
    }
    setVisible(count > 0);
}

QSize OutboxBadge::sizeHint() const
{
    return TouchSize::around({fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight});
}

void OutboxBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill is centred in a widget that may be taller than it; a corner radius of half its
    // height makes the ends half circles.
    QRect place(0, 0, width(), kHeight);
    place.moveCenter(rect().center());
    QPainterPath pill;
    pill.addRoundedRect(QRectF(place), kHeight / 2.0, kHeight / 2.0);
    const QColor fill = ThemeRecolour::fill(this, m_alarming ? AppColors::red : AppColors::amber);
    const QColor ink = ThemeRecolour::ink(this, m_alarming ? AppColors::white : AppColors::black);
    painter.fillPath(pill, isDown() ? fill.darker(115) : fill);
    if (m_alarming) {
        // A ring inside the edge, as on a Ready selector: stuck differs from waiting by
        // more than red and amber, which not every cook tells apart.
        const qreal width = kRingWidth * ThemeRecolour::paletteOf(this).strokeScale;
        // A pen draws centred on its path, so half its width is added to the inset. At a
        // strokeScale of 1 the pen is 2 wide and the path lies 3 inside the pill, which leaves 2
        // pixels of fill outside the ring.
        const QRectF ring = QRectF(place).adjusted(2 + width / 2, 2 + width / 2, -2 - width / 2, -2 - width / 2);
        painter.setPen(QPen(ink, width));
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
