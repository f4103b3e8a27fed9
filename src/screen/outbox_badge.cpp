// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/outbox_badge.h"

#include "constants/app_colors.h"
#include "controller/outbox.h"
#include "custom_widgets/text_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 36;
constexpr int kPadding = 16;
} // namespace

// The signal only reports later changes, so the first count is read here by hand.
OutboxBadge::OutboxBadge(Outbox *outbox, QWidget *parent)
    : QAbstractButton(parent)
    , m_outbox(outbox)
{
    setObjectName(QStringLiteral("outboxBadge"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(normalTextStyle({.fontSize = 15, .fontWeight = 600}).font());
    setToolTip(QStringLiteral("Changes that have not reached the back office yet"));
    connect(outbox, &Outbox::changed, this, &OutboxBadge::refresh);
    refresh();
}

QString OutboxBadge::caption(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 change waiting") : QStringLiteral("%1 changes waiting").arg(count);
}

// Asks the outbox for its size at each changed signal; a destroyed outbox counts as 0, which hides
// the badge.
void OutboxBadge::refresh()
{
    const qsizetype count = m_outbox ? m_outbox->size() : 0;
    const QString text = caption(count);
    // Changes that leave the count as it was need no new text and no new layout.
    if (text != this->text()) {
        setText(text);
        setAccessibleName(text);
        // The width comes from the caption, so "9 changes waiting" turning into "10 changes
        // waiting" needs more room from the layout.
        updateGeometry();
    }
    setVisible(count > 0);
}

QSize OutboxBadge::sizeHint() const
{
    // Padding is added on both sides: a caption 120 px wide asks for 120 + 32 = 152 px.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

void OutboxBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The fill darkens while the badge is held down, the only sign of a press.
    painter.fillPath(pill, isDown() ? AppColors::amber.darker(115) : AppColors::amber);
    painter.setPen(AppColors::black);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
