// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class KitchenSettings;
class PageStack;
class PointerHider;
class ThemeRecolour;

// The one top-level window: it holds the page stack, whose root page start-up chose.
// It opens maximised on its screen, or full screen as kitchen screens run; F11
// switches between the two, and so does the kitchen's full-screen setting when it
// changes. In full screen the mouse pointer hides once the mouse rests.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize minimumWindowSize{1024, 600};

    // Follows `kitchen`'s full-screen setting as it changes; `kitchen` must outlive
    // the window.
    MainWindow(QWidget *rootPage, const KitchenSettings &kitchen, QWidget *parent = nullptr);

    PageStack *pageStack() const { return m_pageStack; }
    PointerHider *pointerHider() const { return m_pointerHider; }
    ThemeRecolour *theme() const { return m_theme; }

    // Shows the window full screen (covering the whole screen, with or without a
    // window manager), or maximised within the screen's available area (never
    // larger than that, whatever the desktop does). On Wayland it asks the
    // compositor for either and takes the size given.
    void open(bool fullScreen);
    void toggleFullScreen();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showFullScreenOnScreen();
    void showMaximizedOnScreen();

    PageStack *m_pageStack;
    PointerHider *m_pointerHider;
    ThemeRecolour *m_theme = nullptr;
};
