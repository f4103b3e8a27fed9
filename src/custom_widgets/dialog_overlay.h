// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Holds a dialog's panel over the page stack, centred (a dialog) or along the bottom
// edge (a sheet). The backdrop takes every tap
// so the page behind can't be worked while the dialog shows; a tap on the backdrop
// dismisses the dialog without a result.
class DialogOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit DialogOverlay(QWidget *panel, Qt::Alignment alignment = Qt::AlignCenter, QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_panel;
};
