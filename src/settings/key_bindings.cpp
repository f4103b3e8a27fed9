// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/key_bindings.h"

#include "utils/console.h"

#include <QSettings>
#include <algorithm>

namespace {

// Maps key presses to home-screen actions. A static table gives each action its file name, default
// keys and description, and each object holds m_keys, a parallel list in which index i belongs to
// table row i. Construction fills every row from the defaults first, then replaces single rows
// from section [keys] of the ini file. Lookups walk the table and compare through matches(). The
// mask below holds the modifiers that must agree; Shift and the keypad flag lie outside it and so
// never decide a match.
constexpr Qt::KeyboardModifiers kMustMatch = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A hand-written list with commas reads as a list.
QString textOf(const QVariant &value)
{
    // QSettings splits an unquoted value at its commas, and toString() on a list of two gives an
    // empty text, so the parts are joined again for parse().
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

const QList<KeyBindings::Entry> &KeyBindings::table()
{
    using A = Action;
    // Built on the first call and the same list ever after, so iterators and row numbers from
    // separate table() calls can be combined.
    static const QList<Entry> entries = [] {
        QList<Entry> list{
            {A::Previous, QStringLiteral("previous"), QStringLiteral("Left"),
             QStringLiteral("select the card before, in reading order")},
            {A::Next, QStringLiteral("next"), QStringLiteral("Right"),
             QStringLiteral("select the card after, in reading order")},
            {A::Up, QStringLiteral("up"), QStringLiteral("Up"), QStringLiteral("select the card above, in its column")},
            {A::Down, QStringLiteral("down"), QStringLiteral("Down"),
             QStringLiteral("select the card below, in its column")},
        };
        const Action cards[] = {A::Card1, A::Card2, A::Card3, A::Card4, A::Card5,
                                A::Card6, A::Card7, A::Card8, A::Card9};
        // n = 1 gives Card1, file key "card1" and default key "1"; the array is zero-based, hence
        // n - 1.
        for (int n = 1; n <= 9; ++n) {
            list.append({cards[n - 1], QStringLiteral("card%1").arg(n), QString::number(n),
                         QStringLiteral("select the card %1 in view").arg(n)});
        }
        // Return and Enter are defaults of both press and confirmYes. As press comes first,
        // actionFor() answers Press for them; asking matches() for ConfirmYes still finds the
        // other meaning.
        list += QList<Entry>{
            {A::Press, QStringLiteral("press"), QStringLiteral("Space, Return, Enter"),
             QStringLiteral("press the selected ticket's button, as a tap does")},
            {A::PageUp, QStringLiteral("pageUp"), QStringLiteral("PgUp"), QStringLiteral("scroll up by a screen")},
            {A::PageDown, QStringLiteral("pageDown"), QStringLiteral("PgDown"),
             QStringLiteral("scroll down by a screen")},
            {A::NextTab, QStringLiteral("nextTab"), QStringLiteral("Tab"), QStringLiteral("show the next board tab")},
            {A::PreviousTab, QStringLiteral("previousTab"), QStringLiteral("Backtab"),
             QStringLiteral("show the board tab before (Shift+Tab)")},
            {A::NextItem, QStringLiteral("nextItem"), QStringLiteral("+"),
             QStringLiteral("select the next item of the selected card")},
            {A::PreviousItem, QStringLiteral("previousItem"), QStringLiteral("-"),
             QStringLiteral("select the item before")},
            {A::StepItem, QStringLiteral("stepItem"), QStringLiteral("S"),
             QStringLiteral("move the selected item to its next status")},
            {A::Undo, QStringLiteral("undo"), QStringLiteral("U, Backspace"),
             QStringLiteral("take back the latest finish")},
            {A::AllDayCounts, QStringLiteral("allDayCounts"), QStringLiteral("A"),
             QStringLiteral("show or hide the all-day counts")},
            {A::ConfirmYes, QStringLiteral("confirmYes"), QStringLiteral("Y, Return, Enter"),
             QStringLiteral("answer \"Yes\" to the finish question")},
            {A::ConfirmNo, QStringLiteral("confirmNo"), QStringLiteral("N, Esc"),
             QStringLiteral("answer \"No\" to the finish question")},
        };
        return list;
    }();
    return entries;
}

std::optional<QList<QKeySequence>> KeyBindings::parse(const QString &text)
{
    // All or nothing: one bad name refuses the whole text, so "Right, Foo" does not leave Right
    // bound on its own.
    QList<QKeySequence> keys;
    const QStringList names = text.split(QLatin1Char(','));
    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        // An empty text splits into one empty name, so it ends here too, as do "Right,,D" and a
        // trailing comma.
        if (name.isEmpty())
            return std::nullopt;
        const QKeySequence key = QKeySequence::fromString(name, QKeySequence::PortableText);
        // One key, with at most Ctrl, Alt, Meta or Shift held: no chords, nothing unknown.
        if (key.count() != 1 || key[0].key() == Qt::Key_unknown || key[0].key() == 0)
            return std::nullopt;
        keys.append(key);
    }
    if (keys.isEmpty())
        return std::nullopt;
    return keys;
}

KeyBindings::KeyBindings()
{
    // The result is dereferenced unchecked, so each default text in the table must parse.
    for (const Entry &entry : table())
        m_keys.append(*parse(entry.defaults));
}

KeyBindings::KeyBindings(const QString &filePath, bool report)
    : KeyBindings()
{
    QSettings file(filePath, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("keys"));
    const QStringList present = file.childKeys();
    for (const QString &name : present) {
        const auto found = std::find_if(table().cbegin(), table().cend(),
                                        [&name](const Entry &entry) { return entry.fileKey == name; });
        if (found == table().cend()) {
            if (report) {
                Console::line(QStringLiteral("kitchen settings: [keys] %1 is not an action; it is left alone")
                                  .arg(Console::quoted(name)));
            }
            continue;
        }
        const QString text = textOf(file.value(name));
        if (const auto keys = parse(text)) {
            // The row number in the table is the index in m_keys, which the delegated constructor
            // has already filled. The new keys replace the defaults: `next=D` no longer answers to
            // Right.
            m_keys[found - table().cbegin()] = *keys;
            continue;
        }
        if (report) {
            Console::line(QStringLiteral("kitchen settings: [keys] %1 = %2 is not valid, using %3")
                              .arg(name, Console::quoted(text), found->defaults));
        }
    }
}

QList<QKeySequence> KeyBindings::keysOf(Action action) const
{
    for (qsizetype index = 0; index < table().size(); ++index) {
        if (table().at(index).action == action)
            return m_keys.at(index);
    }
    // An action without a table row has no keys, so matches() is false for it.
    return {};
}

bool KeyBindings::matches(Action action, int key, Qt::KeyboardModifiers modifiers) const
{
    for (const QKeySequence &bound : keysOf(action)) {
        // bound[0] exists because parse() refuses anything but a sequence of exactly one key.
        const QKeyCombination combination = bound[0];
        // Both sides are masked: Ctrl+Right does not match a plain Right, while Shift+Right does.
        if (combination.key() == key && (combination.keyboardModifiers() & kMustMatch) == (modifiers & kMustMatch))
            return true;
    }
    return false;
}

std::optional<KeyBindings::Action> KeyBindings::actionFor(int key, Qt::KeyboardModifiers modifiers) const
{
    for (const Entry &entry : table()) {
        if (matches(entry.action, key, modifiers))
            return entry.action;
    }
    return std::nullopt;
}
