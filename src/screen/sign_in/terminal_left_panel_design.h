// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// The teal panel on the left of the login and terminal screens: the picture, the
// strap line and the footer notice. It does not scroll.
class TerminalLeftPanelDesign : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalLeftPanelDesign(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *picture();
    QLabel *strapLine();
    QLabel *footer();
    void showPicture();

    QPixmap m_source;
    qreal m_pictureRatio = 0;
    QLabel *m_picture = nullptr;
};
