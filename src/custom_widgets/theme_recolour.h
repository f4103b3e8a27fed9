// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

class KitchenSettings;
class QAbstractButton;
class QWidget;

// Puts a window and everything in it in the kitchen's theme, now and whenever it
// changes. The window gets the theme's palette, which plain controls inherit; the controls were made with the light
// theme's colours (their text styles, their own palettes and style sheets, the filled buttons), and those are taken to
// the same roles in the theme: on a change for all of them, and for each control made later as it is first shown.
class ThemeRecolour : public QObject
{
    Q_OBJECT

public:
    // `window` and `kitchen` must outlive this; made as the window's child it goes with it.
    ThemeRecolour(QWidget *window, const KitchenSettings &kitchen);

    const ThemePalette &palette() const { return m_palette; }

    // Takes `widget` from the theme it was last put in to this one.
    void recolour(QWidget *widget) const;

    // For what a control paints itself: a colour of the light theme in the theme the
    // control was put in (the light one until a window's theme reaches it), as words
    // or as a fill.
    static QColor ink(const QWidget *widget, const QColor &light);
    static QColor fill(const QWidget *widget, const QColor &light);
    static ThemePalette paletteOf(const QWidget *widget);
    // Shows the picture in `svgFile`, drawn in the light theme's colours, on `button` in
    // the button's theme, and again in each theme it is put in later.
    static void setIcon(QAbstractButton *button, const QString &svgFile);
    // Sent to a control once it is in a new theme, for those that keep colours
    // elsewhere than in their palette (a plot's scene).
    static QEvent::Type changedEvent();

Q_SIGNALS:
    // After the window and its controls are in the new theme.
    void applied(const ThemePalette &palette);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QPointer<QWidget> m_window;
    const KitchenSettings &m_kitchen;
    ThemePalette m_palette;
};
