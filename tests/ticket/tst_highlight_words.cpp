// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/highlight_words.h"

#include <QTest>

// Which card lines the kitchen's highlight words find: a line missed is an allergy a
// cook may not see; a word found inside another word puts marks where none belong.
class TestHighlightWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marks_data();
    void marks();
    // The key stands for what a list can find, not for how its entries are spelt.
    void keyFollowsWhatIsFound_data();
    void keyFollowsWhatIsFound();
};

namespace {

// Holds "nut" and "peanut" but not their plurals. Rows about a single word use a short list of
// their own, so that no other entry can decide the result.
const QStringList kKitchenList{"allergy", "allergic",  "nut", "peanut", "gluten", "dairy",
                               "lactose", "shellfish", "egg", "soy",    "sesame"};

} // namespace

void TestHighlightWords::marks_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("marked");

    // Case and whole words.
    QTest::newRow("start of a line, other case") << kKitchenList << "Nut allergy" << true;
    // Only the line is in capitals here; the list's "egg" has to match it regardless of case.
    QTest::newRow("all capitals") << kKitchenList << "NO EGG" << true;
    QTest::newRow("before a question mark") << kKitchenList << "no nut?" << true;
    // The match must end where the word ends: the "s" makes "nuts" a different word.
    QTest::newRow("plural is another word") << QStringList{"nut"} << "no nuts" << false;
    QTest::newRow("peanut not inside peanuts") << QStringList{"peanut"} << "extra peanuts" << false;
    QTest::newRow("nut not inside peanut") << QStringList{"nut"} << "peanut sauce" << false;
    QTest::newRow("nut not inside doughnut") << QStringList{"nut"} << "doughnut" << false;
    QTest::newRow("egg not inside eggplant") << QStringList{"egg"} << "Eggplant: grilled" << false;
    QTest::newRow("soy not inside soya") << QStringList{"soy"} << "soya milk" << false;
    // Plurals aren't derived, so a kitchen that wants them found has to list them.
    QTest::newRow("listed plural is found") << QStringList{"nut", "nuts"} << "no nuts" << true;
    QTest::newRow("a word of its own in a choice") << kKitchenList << "Milk: Soy" << true;
    QTest::newRow("nothing listed in the line") << kKitchenList << "no onion" << false;

    // Punctuation parts words; digits are part of them.
    QTest::newRow("hyphenated") << kKitchenList << "peanut-free please" << true;
    QTest::newRow("in brackets") << kKitchenList << "(gluten)" << true;
    QTest::newRow("after a slash") << kKitchenList << "dairy/lactose free" << true;
    // The apostrophe splits "nut's" into "nut" and "s", so the listed word stands whole.
    QTest::newRow("apostrophe ends the word") << QStringList{"nut"} << "nut's fine" << true;
    QTest::newRow("stars around it") << kKitchenList << "***sesame***" << true;
    QTest::newRow("digits are part of a word") << QStringList{"e120"} << "no E120 colouring" << true;
    // With the digit counted as part of the word, "egg2" is one word of four characters and not
    // "egg" followed by a mark.
    QTest::newRow("a digit glued on is another word") << QStringList{"egg"} << "egg2" << false;

    // Phrases: their words whole, in order, apart only by spaces or hyphens.
    QTest::newRow("phrase") << QStringList{"tree nut"} << "Tree nut allergy" << true;
    QTest::newRow("phrase, more spaces") << QStringList{"tree nut"} << "tree   nut" << true;
    QTest::newRow("phrase, hyphen for the space") << QStringList{"tree nut"} << "tree-nut free" << true;
    // Hyphen and space are interchangeable both ways: here the list has the hyphen and the line
    // the space.
    QTest::newRow("phrase listed with a hyphen") << QStringList{"gluten-free"} << "GLUTEN FREE bun" << true;
    QTest::newRow("phrase, words apart") << QStringList{"tree nut"} << "tree and nut" << false;
    QTest::newRow("phrase, words swapped") << QStringList{"tree nut"} << "nut tree" << false;
    QTest::newRow("phrase, one word only") << QStringList{"tree nut"} << "tree" << false;
    // A comma parts the words but doesn't join a phrase, so both words are there and the phrase
    // still isn't.
    QTest::newRow("phrase, comma between") << QStringList{"tree nut"} << "tree, nut" << false;
    QTest::newRow("phrase, last word longer") << QStringList{"tree nut"} << "tree nuts" << false;
    // The "tree" inside "street" has letters on both sides, so the phrase's first word isn't
    // whole.
    QTest::newRow("phrase, first word longer") << QStringList{"tree nut"} << "street nut" << false;
    // The first "tree" fails at the comma. The search has to go on from there to reach the second
    // one, which is followed by "nut".
    QTest::newRow("phrase found after a near miss") << QStringList{"tree nut"} << "tree, tree nut" << true;
    // A mark other than a space or hyphen inside a listed entry doesn't make it unfindable when
    // the line has the same mark.
    QTest::newRow("phrase with its own mark") << QStringList{"o'clock"} << "at 5 O'Clock" << true;

    // Letters of any script, accents aside.
    QTest::newRow("accent in the line") << kKitchenList << "Sésame: grillé" << true;
    // Accents are set aside on the list's side as well as on the line's.
    QTest::newRow("accent in the list") << QStringList{"crème"} << "no CREME fraiche" << true;
    // The accented letter still counts as part of the word. Treating it as a mark would leave
    // "nut" standing alone and mark the line.
    QTest::newRow("accented letter is a letter") << QStringList{"nut"} << "nutè" << false;
    // Here the accent is a combining character after a plain "e"; it must neither split the word
    // nor make it differ.
    QTest::newRow("decomposed accent") << QStringList{"sesame"} << QStringLiteral("se\u0301same") << true;
    // Needs both foldings at once: the capitals have no accent where the listed word has one.
    QTest::newRow("Greek, other case") << QStringList{"γάλα"} << "ΧΩΡΙΣ ΓΑΛΑ" << true;
    QTest::newRow("Cyrillic inside a longer word") << QStringList{"орех"} << "орехи" << false;
    QTest::newRow("German sharp s kept") << QStringList{"weiß"} << "Weiß" << true;
    // These are the full-width forms of E, G and G, which have to compare equal to the plain
    // letters.
    QTest::newRow("full-width letters") << QStringList{"egg"} << QStringLiteral("\uFF25\uFF27\uFF27") << true;
    // The emoji lies outside the 16-bit range, so a QString holds it as two code units; neither
    // may count as a letter.
    QTest::newRow("emoji parts words") << QStringList{"nut"} << QStringLiteral("\U0001F95Cnut\U0001F95C") << true;

    // Lists that find nothing.
    QTest::newRow("empty list") << QStringList() << "Nut allergy" << false;
    // Such entries must be dropped, not searched for as text: the line has "!!", blanks and a
    // hyphen in it and still stays unmarked.
    QTest::newRow("entries with no letter") << QStringList{"", "  ", "!!", "-"} << "!! - allergy" << false;
    QTest::newRow("empty line") << kKitchenList << "" << false;
    QTest::newRow("line of marks") << kKitchenList << "***, ,***" << false;
}

void TestHighlightWords::marks()
{
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    QFETCH(bool, marked);
    QCOMPARE(HighlightWords(words).marks(line), marked);
}

// Each row pairs two lists and says whether they find the same lines.
void TestHighlightWords::keyFollowsWhatIsFound_data()
{
    QTest::addColumn<QStringList>("one");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<bool>("same");

    QTest::newRow("same list") << kKitchenList << kKitchenList << true;
    QTest::newRow("case and accents") << QStringList{"Sésame", "NUT"} << QStringList{"sesame", "nut"} << true;
    // The entries are compared after folding, so "nut" and "Nut" count as one.
    QTest::newRow("twice is once") << QStringList{"nut", "Nut"} << QStringList{"nut"} << true;
    // "!!" can't find anything, so it must not change the key either.
    QTest::newRow("unfindable entries") << QStringList{"nut", "!!"} << QStringList{"nut"} << true;
    QTest::newRow("space or hyphen") << QStringList{"tree nut"} << QStringList{"tree-nut"} << true;
    QTest::newRow("a word more") << QStringList{"nut"} << QStringList{"nut", "egg"} << false;
    QTest::newRow("another word") << QStringList{"nut"} << QStringList{"nuts"} << false;
    // The key has to keep where an entry ends: only the second list marks a line that has just
    // "tree" in it.
    QTest::newRow("words of a phrase apart") << QStringList{"tree nut"} << QStringList{"tree", "nut"} << false;
    QTest::newRow("none and some") << QStringList() << QStringList{"nut"} << false;
}

void TestHighlightWords::keyFollowsWhatIsFound()
{
    // A board keeps a card's layout while this key stays: lists that find other lines
    // must have other keys, or a changed list would leave old marks on the cards.
    QFETCH(QStringList, one);
    QFETCH(QStringList, other);
    QFETCH(bool, same);
    const HighlightWords first(one);
    const HighlightWords second(other);
    // Equality and the key have to agree in both directions, so either can tell whether a list has
    // changed.
    QCOMPARE(first == second, same);
    QCOMPARE(first.key() == second.key(), same);
}

QTEST_GUILESS_MAIN(TestHighlightWords)
#include "tst_highlight_words.moc"
