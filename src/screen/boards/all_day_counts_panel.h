// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/all_day_counts.h"

#include <QWidget>

class QAbstractScrollArea;
class QLabel;

// The column beside the live board listing each dish still to make with its count,
// largest first, and the choices that change it under it: large type for a cook
// a couple of metres away. It paints what it is given; the live board counts.
class AllDayCountsPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minWidth = 200;
    static constexpr int maxWidth = 380;

    explicit AllDayCountsPanel(QWidget *parent = nullptr);

    // A fifth of the window, kept within minWidth … maxWidth: narrow windows keep
    // room for the board, wide ones don't give the panel more than names need.
    static int widthFor(int windowWidth);

    void setDishes(const QList<AllDayCounts::Dish> &dishes);
    // The kitchen's text size, 100 … 200 %, as the cards have it: every text of the
    // panel grows with it.
    void setTextSizePercent(int percent);
    // The font the dishes' names are painted in.
    QFont dishNameFont() const;
    const QList<AllDayCounts::Dish> &dishes() const { return m_dishes; }
    // One line per dish ("Smash Burger 5 — Large 3, Regular 2"), as the panel reads
    // out to assistive technology.
    QStringList lines() const;
    // The scrolling list under the title.
    QAbstractScrollArea *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *title();

    QList<AllDayCounts::Dish> m_dishes;
    QAbstractScrollArea *m_list = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_caption = nullptr;
};
