// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/filled_bar.h"

#include <QPainter>
#include <cmath>

namespace {
// Paints a rectangle in one colour, each side of which is either fixed at a rounded size or left
// to expand with the layout.
bool stretches(qreal length)
{
    return length < 0 || std::isinf(length);
}
} // namespace

FilledBar::FilledBar(qreal width, qreal height, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    // Clicks go to whatever lies beneath, so a bar or spacer never swallows them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (stretches(width)) {
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    } else {
        // Whole pixels only: 1.5 becomes 2, while 0.4 becomes 0 and leaves nothing to see.
        setFixedWidth(qRound(width));
    }
    if (stretches(height)) {
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    } else {
        setFixedHeight(qRound(height));
    }
    setSizePolicy(policy);
}

void FilledBar::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0)
        return;
    QPainter(this).fillRect(rect(), m_color);
}
