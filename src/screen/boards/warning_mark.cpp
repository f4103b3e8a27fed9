// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/warning_mark.h"

#include <QPainter>
#include <QPainterPath>

// Fits a square into the middle of the area and draws a filled triangle with a black bar and dot
// on it. Every measure is a fraction of the square's side, so the mark keeps its proportions at
// any size, and an empty area draws nothing.
void WarningMark::paint(QPainter &painter, const QRectF &area, const QColor &fill)
{
    const qreal side = qMin(area.width(), area.height());
    if (side <= 0)
        return;
    const QRectF square(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const qreal edge = side * 0.08;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(square.center().x(), square.top() + edge);
    triangle.lineTo(square.right() - edge / 2, square.bottom() - edge);
    triangle.lineTo(square.left() + edge / 2, square.bottom() - edge);
    triangle.closeSubpath();
    // A round-joined outline in the fill softens the corners.
    painter.setPen(QPen(fill, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    // The outline pen has to go, or the bar and dot would be edged in the fill colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // For a side of 100 the bar is 12 wide and runs from 36 to 66; the dot, radius 7.2 around 77,
    // starts just below it at 69.8.
    const qreal stroke = side * 0.12;
    const qreal middle = square.center().x();
    painter.drawRoundedRect(QRectF(middle - stroke / 2, square.top() + side * 0.36, stroke, side * 0.3), stroke / 2,
                            stroke / 2);
    painter.drawEllipse(QPointF(middle, square.top() + side * 0.77), stroke * 0.6, stroke * 0.6);
    painter.restore();
}
