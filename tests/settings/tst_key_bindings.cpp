// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/key_bindings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Action = KeyBindings::Action;
// Lets QTest carry the optional action in a data column. The macro must stand outside any
// namespace and ahead of the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::optional<KeyBindings::Action>)

// The keys of the home screen: the defaults, what a hand-edited [keys] section
// changes, and how a key press is matched (Shift and the keypad don't count).
class TestKeyBindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyPresses_data();
    void keyPresses();
    void everyDefaultIsAKey();
};

namespace {

// An empty text gives an empty file, which is how the rows with QByteArray() test the defaults.
// The folder must outlive the use of the returned path, since QTemporaryDir deletes its contents
// when destroyed.
QString writeFile(const QTemporaryDir &folder, const QByteArray &text)
{
    const QString path = folder.filePath(QStringLiteral("kitchen.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

} // namespace

void TestKeyBindings::keyPresses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // An empty optional means that the key press must trigger nothing.
    QTest::addColumn<std::optional<Action>>("action");
    QTest::addColumn<QString>("line"); // the console line the file gives, if any

    const std::optional<Action> none;
    // The modifiers travel as int to match their column, and keyPresses() turns them back into
    // Qt::KeyboardModifiers.
    const int plain = Qt::NoModifier;
    QTest::newRow("default right") << QByteArray() << int(Qt::Key_Right) << plain << std::optional(Action::Next)
                                   << QString();
    QTest::newRow("return presses") << QByteArray() << int(Qt::Key_Return) << plain << std::optional(Action::Press)
                                    << QString();
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so both keys must
    // lead to Press, whatever the keypad modifier says.
    QTest::newRow("keypad enter presses")
        << QByteArray() << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << std::optional(Action::Press) << QString();
    QTest::newRow("keypad digit") << QByteArray() << int(Qt::Key_7) << int(Qt::KeypadModifier)
                                  << std::optional(Action::Card7) << QString();
    QTest::newRow("plus typed with shift")
        << QByteArray() << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << std::optional(Action::NextItem) << QString();
    QTest::newRow("minus") << QByteArray() << int(Qt::Key_Minus) << plain << std::optional(Action::PreviousItem)
                           << QString();
    QTest::newRow("capital S steps") << QByteArray() << int(Qt::Key_S) << int(Qt::ShiftModifier)
                                     << std::optional(Action::StepItem) << QString();
    // Unlike Shift and the keypad flag, Ctrl is part of the match: S steps an item, while Ctrl+S
    // finds no action.
    QTest::newRow("ctrl+S is not S") << QByteArray() << int(Qt::Key_S) << int(Qt::ControlModifier) << none << QString();
    QTest::newRow("backspace undoes") << QByteArray() << int(Qt::Key_Backspace) << plain << std::optional(Action::Undo)
                                      << QString();
    // Qt delivers Shift+Tab as Key_Backtab with Shift still set, so the binding has to match that
    // key and not Key_Tab.
    QTest::newRow("shift+tab goes back") << QByteArray() << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                                         << std::optional(Action::PreviousTab) << QString();
    QTest::newRow("unbound key") << QByteArray() << int(Qt::Key_F5) << plain << none << QString();

    QTest::newRow("rebound next") << QByteArray("[keys]\nnext=D\n") << int(Qt::Key_D) << plain
                                  << std::optional(Action::Next) << QString();
    // A key from the file replaces the action's defaults and is not added to them: with next=D,
    // Right does nothing.
    QTest::newRow("rebound next leaves its default")
        << QByteArray("[keys]\nnext=D\n") << int(Qt::Key_Right) << plain << none << QString();
    QTest::newRow("two keys, a list") << QByteArray("[keys]\npress=F1, Space\n") << int(Qt::Key_F1) << plain
                                      << std::optional(Action::Press) << QString();
    QTest::newRow("with ctrl") << QByteArray("[keys]\nundo=Ctrl+Z\n") << int(Qt::Key_Z) << int(Qt::ControlModifier)
                               << std::optional(Action::Undo) << QString();
    QTest::newRow("not a key keeps the default")
        << QByteArray("[keys]\nundo=Wobble\n") << int(Qt::Key_U) << plain << std::optional(Action::Undo)
        << QStringLiteral("kitchen settings: [keys] undo = \"Wobble\" is not valid, using U, Backspace");
    // The list is taken whole or not at all. Z is a valid key, but because Wobble is not, Z stays
    // unbound and undo keeps U and Backspace.
    QTest::newRow("one bad name spoils the list")
        << QByteArray("[keys]\nundo=Z, Wobble\n") << int(Qt::Key_Z) << plain << none
        << QStringLiteral("kitchen settings: [keys] undo = \"Z, Wobble\" is not valid, using U, Backspace");
    // An entry with no value doesn't unbind the action: it counts as invalid, is reported, and
    // Right still works.
    QTest::newRow("empty keeps the default")
        << QByteArray("[keys]\nnext=\n") << int(Qt::Key_Right) << plain << std::optional(Action::Next)
        << QStringLiteral("kitchen settings: [keys] next = \"\" is not valid, using Right");
    // An unknown name is reported but binds nothing, so F finds no action.
    QTest::newRow("unknown action") << QByteArray("[keys]\nfly=F\n") << int(Qt::Key_F) << plain << none
                                    << QStringLiteral(
                                           "kitchen settings: [keys] \"fly\" is not an action; it is left alone");
}

void TestKeyBindings::keyPresses()
{
    QFETCH(QByteArray, file);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(std::optional<Action>, action);
    QFETCH(QString, line);

    QTemporaryDir folder;
    const QString path = writeFile(folder, file);
    // Announced before the bindings are built, because reading the file is what prints the line.
    // If the line never appears, the test fails.
    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    // Any other settings warning fails the row. The announced line is exempt because QTest
    // consumes ignored messages first, so a row with an empty line also proves that its file is
    // accepted silently.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^kitchen settings: ")));
    const KeyBindings bindings(path);
    QCOMPARE(bindings.actionFor(key, Qt::KeyboardModifiers(modifiers)), action);
}

void TestKeyBindings::everyDefaultIsAKey()
{
    QStringList fileKeys;
    for (const KeyBindings::Entry &entry : KeyBindings::table()) {
        // Each default must pass the same parser as text from the file, and the row's file key
        // names the culprit if it doesn't.
        QVERIFY2(KeyBindings::parse(entry.defaults).has_value(), qPrintable(entry.fileKey));
        // Two actions with one file key could not be set apart in the [keys] section.
        QVERIFY2(!fileKeys.contains(entry.fileKey), qPrintable(entry.fileKey));
        fileKeys << entry.fileKey;
    }
    // The board's keys never share a key: Return is both "press" and "Yes", which
    // live on different screens.
    const KeyBindings bindings;
    for (const KeyBindings::Entry &entry : KeyBindings::table()) {
        // Return resolves to Press, as keyPresses() shows, so looking up the key of "Yes" would
        // not give ConfirmYes back.
        if (entry.action == Action::ConfirmYes || entry.action == Action::ConfirmNo)
            continue;
        // Each key is looked up in reverse and must return its own action. As actionFor() gives a
        // single answer, two actions sharing a key would make this fail for one of them. Only
        // key[0], the first combination of the sequence, is compared.
        for (const QKeySequence &key : bindings.keysOf(entry.action))
            QCOMPARE(bindings.actionFor(key[0].key(), key[0].keyboardModifiers()), std::optional(entry.action));
    }
}

QTEST_MAIN(TestKeyBindings)
#include "tst_key_bindings.moc"
