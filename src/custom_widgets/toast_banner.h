// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QSequentialAnimationGroup;

// A floating banner near the bottom of a page stack: it slides in, stays for two
// seconds, slides out and deletes itself. A vertical swipe sends it away early.
// It neither blocks nor dims what lies behind it.
class ToastBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSlideMs = 1000;
    static constexpr int kStayMs = 2000;
    static constexpr int kSideMargin = 25; // at most the host's width minus 50
    static constexpr int kBottomMargin = 48;

    ToastBanner(const QString &text, const QColor &background, QWidget *host);

    QString text() const;
    QColor background() const { return m_background; }

    // Starts the slide in; the banner deletes itself when it has left.
    void present();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutInHost();
    QPoint shownPosition() const;
    QPoint hiddenPosition() const;
    void leave(int durationMs);

    QColor m_background;
    QLabel *m_label;
    QPointer<QSequentialAnimationGroup> m_animation;
    QPoint m_pressPosition;
    bool m_leaving = false;
};
