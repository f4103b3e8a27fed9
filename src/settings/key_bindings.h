// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

// Which key does what on the home screen, for a keyboard or a bump bar under the
// screen. Every action has default keys; section [keys] of kitchen.ini can give it
// others, as a comma-separated list of key names (`next=Right, D`). A name that is
// not a key keeps the action's defaults, with one console line naming it.
//
// Matching ignores Shift and the keypad: "+" is Shift and "=" on some keyboards, and
// a bump bar's digits may come from a keypad. Ctrl, Alt and Meta must match.
class KeyBindings
{
public:
    enum class Action {
        Previous, // the card before in reading order
        Next,     // the card after in reading order
        Up,       // the card above in the same column
        Down,     // the card below in the same column
        Card1,
        Card2,
        Card3,
        Card4,
        Card5,
        Card6,
        Card7,
        Card8,
        Card9, // the n-th card in view
        Press, // the selected ticket's button
        PageUp,
        PageDown,
        NextTab,
        PreviousTab,
        NextItem, // the item selection inside the selected card
        PreviousItem,
        StepItem,     // the selected item to its next status
        Undo,         // takes back the latest finish
        AllDayCounts, // shows or hides the all-day counts
        ConfirmYes,   // in the finish question
        ConfirmNo,
    };

    struct Entry
    {
        Action action;
        // The name in section [keys].
        QString fileKey;
        // Key names, comma-separated, as the file takes them.
        QString defaults;
        // What the action does, for people.
        QString description;
    };
    // Every action, in the order the README lists them.
    static const QList<Entry> &table();

    // The defaults only.
    KeyBindings();
    // Reads section [keys] of the kitchen settings file at `filePath`; `report` writes
    // one console line per bad entry (the home screen does; a dialog reading the same
    // file again does not repeat them).
    explicit KeyBindings(const QString &filePath, bool report = true);

    QList<QKeySequence> keysOf(Action action) const;
    // The action of a key press, if any; the first in table order wins.
    std::optional<Action> actionFor(int key, Qt::KeyboardModifiers modifiers) const;
    bool matches(Action action, int key, Qt::KeyboardModifiers modifiers) const;

    // The key names of a text ("Space, Return"); none when a name is not a key.
    static std::optional<QList<QKeySequence>> parse(const QString &text);

private:
    QList<QList<QKeySequence>> m_keys; // by action
};
