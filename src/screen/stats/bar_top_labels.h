// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAbstractSeries;
class QChart;
class QGraphicsSimpleTextItem;

// A short text above each bar of a bar plot (a count, where the bar's height is
// something else), kept above its bar when the plot is resized or rescaled.
class BarTopLabels : public QObject
{
    Q_OBJECT

public:
    BarTopLabels(QChart *chart, QAbstractSeries *series);

    // One text per category, in category order; `tops` are the bars' heights in
    // the series' units.
    void show(const QList<qreal> &tops, const QStringList &texts);
    QStringList texts() const { return m_texts; }

private:
    void place();

    QChart *m_chart;
    QAbstractSeries *m_series;
    QList<QGraphicsSimpleTextItem *> m_items;
    QList<qreal> m_tops;
    QStringList m_texts;
};
