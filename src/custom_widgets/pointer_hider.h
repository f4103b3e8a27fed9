// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// Hides the mouse pointer over the whole application once the mouse has not moved
// for a while, and shows it again at the next movement or press: on a full-screen
// kitchen display a resting pointer only covers a ticket. Does nothing until enabled.
class PointerHider : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultIdleMs = 5000;

    explicit PointerHider(int idleMs = defaultIdleMs, QObject *parent = nullptr);
    ~PointerHider() override;

    // Disabling shows the pointer again at once.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isPointerHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hidePointer();
    void showPointer();

    QTimer m_idle;
    bool m_enabled = false;
    bool m_hidden = false;
};
