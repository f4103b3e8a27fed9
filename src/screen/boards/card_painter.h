// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "theme/theme_palette.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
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
        QColor stripTextColor = Qt::white;
        // Painted over the strip: the shapes that tell its tone without the colour.
        QList<CardRun> stripMarks;
        int pressedRun = -1; // a ticket button held down
        int focusRun = -1;   // the control with the keyboard focus
        int hiddenRun = -1;  // a selector covered by the real one opened over it
    };

    // `textPercent`: the text size the fonts were made at; the selectors, painted by
    // the toolkit at its own size, are drawn that much larger.
    CardPainter(const QFont &plain, const QFont &bold, int textPercent = 100);

    // The colour the board shows behind its cards: the shadows are blended onto it.
    void setBackground(const QColor &background) { m_background = background; }
    // The outlines, shadows and tap tint of `theme`; the runs bring their own colours.
    void setTheme(const ThemePalette &theme);

    // Paints the runs of `card` that meet `exposed` (card coordinates), the card's
    // top-left corner at the painter's origin.
    void paint(QPainter &painter, const CardGeometry &card, const QRegion &exposed, const State &state) const;

private:
    void paintRun(QPainter &painter, const CardRun &run, int index, const State &state) const;
    void paintText(QPainter &painter, const CardRun &run) const;
    void paintFrame(QPainter &painter, const CardRun &run) const;
    // The card's outline (and shadow and fill) painted straight, into `area`.
    void drawFrame(QPainter &painter, const QRectF &area, bool filled, const QColor &fill) const;
    const QPixmap &frameImage(bool filled, const QColor &fill, qreal pixelRatio) const;
    void paintTopRounded(QPainter &painter, const QRect &rect, qreal radius, const QColor &fill) const;
    void paintSelector(QPainter &painter, const CardRun &run, bool hasFocus, const QColor &behind) const;
    void paintClosedSelector(QPainter &painter, const QRect &rect, const CardRun &run, bool hasFocus) const;

    QColor m_background;
    QColor m_border = Qt::black;
    int m_borderWidth = 1;
    QColor m_shadow = QColor(0, 0, 0, 14);
    QColor m_pressTint = QColor(0, 0, 0, 40);
    // A small card frame per kind, painted once, whose corners and edges make every
    // card's frame: straight edges look the same along their length.
    mutable QHash<QString, QPixmap> m_frames;
    // Shapes and closed selectors repeat from card to card: made once, painted many times.
    mutable QHash<QString, QPainterPath> m_topRounded;
    mutable QHash<QString, QPixmap> m_selectors;
    QFont m_plain;
    QFont m_bold;
    int m_plainLine;
    int m_boldLine;
    qreal m_selectorScale;
};
