// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/key_bindings.h"

#include <QObject>
#include <QPointer>

class BoardController;
class FinishUndo;
class HomeScreen;
class KitchenSettings;
class QKeyEvent;
class QWidget;

// The home screen worked from a keyboard or a bump bar, without touching it: changes
// tabs, takes back finishes and shows the all-day counts itself, and hands the live
// board's actions (selection, press, items, scrolling) to its BoardController (see
// KeyBindings for the keys).
//
// The keys are heard wherever the focus is in the home screen's window, as long as
// the home screen is on top: a dialog, sheet or page above it gets its keys as
// usual, and a text field keeps its typing.
class HomeKeys : public QObject
{
    Q_OBJECT

public:
    // Takes back finishes through `undo` and shows the counts through `kitchen`; both
    // must outlive the keys.
    HomeKeys(HomeScreen *home, KeyBindings bindings, FinishUndo &undo, KitchenSettings &kitchen);
    ~HomeKeys() override;

    const KeyBindings &bindings() const { return m_bindings; }

    // Does what the key does; false when it does nothing here.
    bool handle(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool concerns(QObject *receiver) const;
    BoardController *liveBoard() const;

    QPointer<HomeScreen> m_home;
    KeyBindings m_bindings;
    FinishUndo &m_undo;
    KitchenSettings &m_kitchen;
};
