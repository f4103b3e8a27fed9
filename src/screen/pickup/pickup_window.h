// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QTimer>
#include <QWidget>

class LiveLinkStatus;
class PickupBoard;

// The guests' pick-up screen: two columns, "Preparing" and "Ready", of order numbers
// large enough to read across the room, and nothing to touch. It paints what its
// board holds; a newly ready number pulses gently while the board says it blinks. A
// link in trouble is said in small type in a corner, over the numbers it has.
class PickupWindow : public QWidget
{
    Q_OBJECT

public:
    // The numbers' type size, and the least height of their digits, as shares of the
    // window's height: read from five metres even on a kitchen's smallest panel.
    static constexpr qreal numberShare = 0.1;
    static constexpr qreal digitShare = 0.065;
    static constexpr qreal headingShare = 0.06;
    static constexpr qreal noteShare = 0.025;

    // `board` and `link` must outlive the window. `signedIn`: whether a kitchen board
    // on this computer is signed in; otherwise the screen says where to sign in.
    PickupWindow(const PickupBoard &board, const LiveLinkStatus &link, bool signedIn, QWidget *parent = nullptr);

    void setSignedIn(bool signedIn);
    // The kitchen's theme: the light one (the default) and the dark one look the same
    // here, high contrast is black and white.
    void setTheme(const ThemePalette &theme);
    const ThemePalette &theme() const { return m_theme; }

    // The numbers' pixel size at the window's height now, in the window's font.
    int numberPixelSize() const;
    // The corner's note: "Reconnecting…" while the link is in trouble, else empty.
    QString linkNote() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void boardChanged();

    const PickupBoard &m_board;
    const LiveLinkStatus &m_link;
    bool m_signedIn;
    // Half a pulse of the newly ready numbers.
    QTimer m_pulse;
    bool m_pulseBright = true;
    ThemePalette m_theme = ThemePalette::light();
};
