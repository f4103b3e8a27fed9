// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QWidget>

class QPainter;

// The slanted red stroke drawn through a cancelled quantity.
class CancelMark : public QWidget
{
    Q_OBJECT

public:
    explicit CancelMark(QWidget *parent = nullptr);

    // Where the mark "stands" inside this widget: place the widget so that this
    // point falls on the top-left corner of the quantity it strikes.
    static QPointF standPoint();

    // Paints the mark for a quantity whose top-left corner is at `stand`.
    static void paint(QPainter &painter, const QPointF &stand);

protected:
    void paintEvent(QPaintEvent *event) override;
};
