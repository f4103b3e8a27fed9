// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/bar_top_labels.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QAbstractSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>

// Lays text items over a chart and keeps each one centred just above the top of its bar. show()
// stores the heights and texts, makes the items it lacks and places them, and place() runs again
// whenever the chart reports a new plot area. It is a child of the chart, so it is deleted with
// it.
BarTopLabels::BarTopLabels(QChart *chart, QAbstractSeries *series)
    : QObject(chart)
    , m_chart(chart)
    , m_series(series)
{
    connect(chart, &QChart::plotAreaChanged, this, &BarTopLabels::place);
}

void BarTopLabels::show(const QList<qreal> &tops, const QStringList &texts)
{
    m_tops = tops;
    m_texts = texts;
    // The list of items only grows. Going from five texts to three hides the last two items, and a
    // later, longer list uses them again.
    while (m_items.size() < texts.size()) {
        // Children of the chart: they go when it goes.
        auto *item = new QGraphicsSimpleTextItem(m_chart);
        item->setFont(normalTextStyle({.fontSize = 13, .fontWeight = 600}).font());
        // In the plot's theme: the scene is no widget's, so it asks the view.
        const QList<QGraphicsView *> views = m_chart->scene() ? m_chart->scene()->views() : QList<QGraphicsView *>();
        item->setBrush(views.isEmpty() ? AppColors::black : ThemeRecolour::ink(views.first(), AppColors::black));
        item->setZValue(10);
        m_items.append(item);
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->setVisible(i < texts.size());
        if (i < texts.size())
            m_items.at(i)->setText(texts.at(i));
    }
    place();
}

void BarTopLabels::place()
{
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        QGraphicsSimpleTextItem *item = m_items.at(i);
        const QPointF top = m_chart->mapToPosition(QPointF(qreal(i), m_tops.value(i)), m_series);
        const QRectF box = item->boundingRect();
        // A box 20 wide and 16 high over a bar top at (100, 80) goes to (90, 62): centred, with a
        // gap of 2.
        item->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
    }
}
