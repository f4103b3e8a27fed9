// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class FinishUndo;

// One finish that can still be taken back: "KOT-12 finished · Undo", the seconds
// left and a bar that runs down with them. A tap takes the finish back.
class FinishToast : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int toastHeight = 52;

    FinishToast(FinishUndo *undo, quint64 id, const QString &kotId, QWidget *parent = nullptr);

    quint64 finishId() const { return m_id; }
    // "KOT-12 finished · Undo".
    QString message() const { return text(); }
    // The whole seconds left, rounded up: "5 s".
    QString countdownText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<FinishUndo> m_undo;
    quint64 m_id;
};

// The toasts of the finishes that can still be taken back, stacked in the bottom
// right corner of the home screen: the most recent on top. They stay inside the
// screen at any size; when more are open than fit, the oldest are not shown (the
// undo key still reaches them, most recent first).
class UndoToasts : public QWidget
{
    Q_OBJECT

public:
    static constexpr int margin = 16;
    static constexpr int spacing = 8;
    static constexpr int maxWidth = 380;
    // Room kept for the header and the tabs above the board.
    static constexpr int headerRoom = 140;

    UndoToasts(FinishUndo *undo, QWidget *host);

    // The red toast for an undo that came too late: "KOT-12 was already sent".
    static QString alreadySentText(const QString &kotId);

    // Newest first, as they are stacked from the top.
    QList<FinishToast *> toasts() const;
    // Reads the countdowns again (a timer does it while toasts are up).
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(quint64 id);
    void remove(quint64 id);
    void layoutInHost();

    QPointer<FinishUndo> m_undo;
    QList<FinishToast *> m_toasts; // oldest first
    QTimer m_tick;
};
