#pragma once

#include <QWidget>

// Holds a dialog's panel centred over the page stack. The backdrop takes every tap
// so the page behind can't be worked while the dialog shows; a tap on the backdrop
// dismisses the dialog without a result.
class DialogOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit DialogOverlay(QWidget *panel, QWidget *parent = nullptr);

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
