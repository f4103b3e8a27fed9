// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/cancel_mark.h"

#include "constants/app_colors.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr qreal kLength = 15;
constexpr qreal kThickness = 1.5;
// Radians, not degrees: as a straight bar it shows at about 25.4° from the
// horizontal, falling to the right.
constexpr qreal kAngleRadians = 35;
const QPointF kShift(-5, 9);
} // namespace

CancelMark::CancelMark(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(20, 16);
}

QPointF CancelMark::standPoint()
{
    return {6, 0};
}

void CancelMark::paint(QPainter &painter, const QPointF &stand)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(stand + kShift + QPointF(kLength / 2, kThickness / 2));
    painter.rotate(kAngleRadians * 180.0 / M_PI);
    painter.fillRect(QRectF(-kLength / 2, -kThickness / 2, kLength, kThickness), AppColors::red);
    painter.restore();
}

void CancelMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, standPoint());
}
