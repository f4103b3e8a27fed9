// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The mark before a text that holds one of the kitchen's highlight words: a triangle
// with an exclamation mark, told apart by its shape as well as its colour.
namespace WarningMark {

// Paints the mark centred in `area`, as large as its shorter side allows.
void paint(QPainter &painter, const QRectF &area, const QColor &fill);

} // namespace WarningMark
