// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QBarSet;
class QValueAxis;

// A plot in the program's look: white ground, the palette's colours, Poppins type,
// and no animation (a refresh must not keep the screen busy). Each plot of the
// statistics page is one of these, with its own series.
class PlotView : public QChartView
{
    Q_OBJECT

public:
    PlotView(const QString &objectName, const QString &title, QWidget *parent = nullptr);

    // Sets the axis from 0 to a round number at or above `highest`, with ticks on
    // round steps (1, 2 or 5 times a power of ten, at least `smallestStep`), so that
    // its labels never repeat.
    static void fitFromZero(QValueAxis *axis, double highest, double smallestStep = 1);
    // The hour of the day as the hour axes label it: "09".
    static QString hourLabel(int hour);
    // The time axes count minutes.
    static double minutes(double seconds) { return seconds / 60; }
    // The time axes' label format, "%.0f min" in the screens' language.
    static QString minutesFormat();

    static inline const QColor gridColor = QColor::fromRgba(0xFFEDEDEDu);

protected:
    // Follows the window's theme: the plot's ground, words and axes live in its scene.
    bool event(QEvent *event) override;

public:
    // A bar set's values, all replaced or read at once.
    static void setValues(QBarSet *bars, const QList<qreal> &values);
    static QList<qreal> valuesOf(const QBarSet *bars);
    // The largest value, 0 for none.
    static qreal highest(const QList<qreal> &values);

protected:
    // Adds the two axes in the program's look and attaches every series to both.
    void addAxes(QAbstractAxis *bottom, QAbstractAxis *left, const QList<QAbstractSeries *> &series);

private:
    static QChart *newChart(const QString &title);
};
