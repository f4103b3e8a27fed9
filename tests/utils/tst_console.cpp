// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/console.h"

#include <QTest>

// Outside text in console lines: whatever it holds, it stays one line of plain text.
class TestConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quoted_data();
    void quoted();
};

void TestConsole::quoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "KOT-x"
                           << R"("KOT-x")";
    // An empty text still shows as a pair of quotes, so it remains visible in a line.
    QTest::newRow("empty") << ""
                           << R"("")";
    QTest::newRow("quotes and backslashes") << R"(a"b\c)"
                                            << R"("a\"b\\c")";
    // Line breaks come out as a backslash and a letter, so the second line can't pass for a
    // message of its own.
    QTest::newRow("a forged second line") << "KOT-x\nlogin error : fake\r"
                                          << R"("KOT-x\nlogin error : fake\r")";
    QTest::newRow("terminal escape") << QStringLiteral("\u001b[2J\u009b31m\tx") << R"("\u001b[2J\u009b31m\tx")";
    // QStringLiteral keeps the trailing U+0000 as part of the text; a plain literal would end
    // there on conversion.
    QTest::newRow("line separator and bidi override")
        << QStringLiteral("a\u2028b\u202ec\u0000") << R"("a\u2028b\u202ec\u0000")";
    // The emoji takes two UTF-16 units in a QString, so escaping unit by unit must not break up
    // the pair.
    QTest::newRow("letters of other scripts stay")
        << QStringLiteral("Bestellung-ü-€-😀") << QStringLiteral("\"Bestellung-ü-€-😀\"");
}

void TestConsole::quoted()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Console::quoted(text), expected);
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
