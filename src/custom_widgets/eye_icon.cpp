// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/eye_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace EyeIcon {

namespace {

// Draws an eye outline with a filled pupil, and a slash across it when asked; open() and
// crossedOut() differ only in that flag.
QIcon draw(const QColor &color, bool crossed)
{
    constexpr int size = 48; // drawn large, shown small: stays sharp on dense screens
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath eye;
    // The two curves meet at (4, 24) and (44, 24). A quadratic curve goes halfway to its control
    // point, so the lids reach y = 13 and y = 35, well inside the square.
    eye.moveTo(4, 24);
    eye.quadTo(24, 2, 44, 24);
    eye.quadTo(24, 46, 4, 24);
    painter.drawPath(eye);
    // The brush is set only after the outline is drawn; set earlier, it would fill the whole eye.
    painter.setBrush(color);
    painter.drawEllipse(QPointF(24, 24), 6.5, 6.5);
    if (crossed)
        painter.drawLine(QPointF(8, 6), QPointF(40, 42));
    return QIcon(pixmap);
}

} // namespace

QIcon open(const QColor &color)
{
    return draw(color, false);
}

QIcon crossedOut(const QColor &color)
{
    return draw(color, true);
}

} // namespace EyeIcon
