#pragma once

#include "board/card_geometry.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

// Paints a laid-out ticket card. Every part is painted the way the widget that used to
// show it painted itself (the labels' text calls, the selector through the style, the
// button's and strips' shapes), so a painted card looks like the card of widgets.
class CardPainter
{
public:
    // What a card looks like at this moment, beyond its layout.
    struct State
    {
        QString stripText;
        QColor stripColor;
        int pressedRun = -1; // a ticket button held down
        int focusRun = -1;   // the control with the keyboard focus
        int hiddenRun = -1;  // a selector covered by the real one opened over it
    };

    CardPainter(const QFont &plain, const QFont &bold);

    // Paints the runs of `card` that meet `exposed` (card coordinates), the card's
    // top-left corner at the painter's origin.
    void paint(QPainter &painter, const CardGeometry &card, const QRect &exposed, const State &state) const;

private:
    void paintRun(QPainter &painter, const CardRun &run, int index, const State &state) const;
    void paintText(QPainter &painter, const CardRun &run) const;
    void paintFrame(QPainter &painter, const CardRun &run) const;
    static void paintTopRounded(QPainter &painter, const QRect &rect, qreal radius, const QColor &fill);

    QFont m_plain;
    QFont m_bold;
    int m_plainLine;
    int m_boldLine;
};
