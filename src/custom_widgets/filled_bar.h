// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A plain filled rectangle: the dividers, and the empty spacer boxes when no colour is given.
class FilledBar : public QWidget
{
    Q_OBJECT

public:
    // A negative or infinite width or height stretches along that side.
    FilledBar(qreal width, qreal height, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
