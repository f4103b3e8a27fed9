// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_selection.h"

#include <QSignalSpy>
#include <QTest>

// The board's selection on lists of ticket keys alone: where it goes when a new list
// comes in, how the item selection follows, and when it tells that it changed.
class TestBoardSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row describes a list, a selection on it and the list that replaces it; newList() plays
    // them in that order.
    void newList_data();
    void newList();
    void moves_data();
    void moves();
    void tellsOnlyRealChanges();
};

namespace {

// Skipping empty parts makes "" a list without cards instead of a list with one empty key.
QStringList keys(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

void TestBoardSelection::newList_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("picked"); // selected in `before`; empty: what the list chose
    QTest::addColumn<int>("item");       // selected in the picked card
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("itemsAfter"); // selectable items of each card after; -1: not told
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expectedItem");

    QTest::newRow("the first card of the first list") << ""
                                                      << "" << -1 << "a b c" << -1 << "a" << -1;
    // Card -1 goes with the empty key, which newList() checks through indexOf().
    QTest::newRow("no cards, no selection") << "a b"
                                            << "b" << -1 << "" << -1 << "" << -1;
    QTest::newRow("cards again: the first") << ""
                                            << "" << -1 << "c d" << -1 << "c" << -1;
    // The ticket moves from place 1 to 3, and its item 1 stays because the selection follows the
    // key and not the place.
    QTest::newRow("follows its ticket to a new place") << "a b c"
                                                       << "b" << 1 << "x a c b" << -1 << "b" << 1;
    QTest::newRow("a reordered list keeps it") << "a b c"
                                               << "c" << -1 << "c b a" << -1 << "c" << -1;
    // The card c came after b in the old list. It is a different ticket, so item 1 is dropped.
    QTest::newRow("left: the card that followed") << "a b c d"
                                                  << "b" << 1 << "a c d" << -1 << "c" << -1;
    // The search goes on through the old order: c is gone too, so d is next.
    QTest::newRow("left with its follower: the next still here") << "a b c d"
                                                                 << "b" << -1 << "a d" << -1 << "d" << -1;
    // Nothing followed c, so the search turns back and finds b.
    QTest::newRow("the last left: the one before") << "a b c"
                                                   << "c" << -1 << "a b" << -1 << "b" << -1;
    // After c came d, which has left as well; going back, b is the nearest still here. The new x
    // is not considered.
    QTest::newRow("the last two left: the nearest before") << "a b c d"
                                                           << "c" << -1 << "a b x" << -1 << "b" << -1;
    // x and y now stand behind a, but they were not in the old list and so do not count as
    // followers.
    QTest::newRow("followed by new tickets only: the one before") << "a b"
                                                                  << "b" << -1 << "a x y" << -1 << "a" << -1;
    QTest::newRow("all left: the first new card") << "a b"
                                                  << "a" << 0 << "x y" << -1 << "x" << -1;
    // Three items have places 0 to 2, so place 2 is just still valid.
    QTest::newRow("the item stays while its card has it") << "a b"
                                                          << "a" << 2 << "a b" << 3 << "a" << 2;
    // Two items end at place 1, so the selection moves from 2 to 1.
    QTest::newRow("fewer items: the last one") << "a b"
                                               << "a" << 2 << "a b" << 2 << "a" << 1;
    // With no items there is no last one to fall back on, and the item becomes -1 although its
    // card stays.
    QTest::newRow("no items left: none") << "a b"
                                         << "a" << 0 << "b a" << 0 << "a" << -1;
    // Having items to offer must not select one by itself.
    QTest::newRow("no item stays none") << "a b"
                                        << "a" << -1 << "a b" << 4 << "a" << -1;
}

void TestBoardSelection::newList()
{
    QFETCH(QString, before);
    QFETCH(QString, picked);
    QFETCH(int, item);
    QFETCH(QString, after);
    QFETCH(int, itemsAfter);
    QFETCH(QString, key);
    QFETCH(int, expectedItem);

    BoardSelection selection;
    selection.setKeys(keys(before));
    // An empty `picked` keeps whatever the first setKeys() chose.
    if (!picked.isEmpty())
        selection.selectCard(int(keys(before).indexOf(picked)));
    // Must come after selectCard(), since moving to another card clears the item.
    if (item >= 0)
        selection.selectItem(item);
    // Left empty when the row gives -1, so setKeys() is then called without a way to ask for item
    // numbers.
    BoardSelection::ItemCount count;
    if (itemsAfter >= 0)
        count = [itemsAfter](const QString &) { return itemsAfter; };
    selection.setKeys(keys(after), count);
    QCOMPARE(selection.key(), key);
    QCOMPARE(selection.item(), expectedItem);
    // indexOf() gives -1 for a key that is not there, so the row without cards expects card -1.
    QCOMPARE(selection.card(), int(keys(after).indexOf(key)));
}

void TestBoardSelection::moves_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expectedItem");

    // On the list "a b c", after selecting `card` and `item`.
    QTest::newRow("another card clears the item") << 0 << 1 << 2 << "c" << -1;
    // Selecting the card that is selected already is no move, so item 1 stays.
    QTest::newRow("the same card keeps the item") << 1 << 1 << 1 << "b" << 1;
    // A place outside the list is ignored; it neither clears the selection nor goes to the nearest
    // card.
    QTest::newRow("before the list: nothing") << 1 << 0 << -1 << "b" << 0;
    QTest::newRow("past the list: nothing") << 1 << 0 << 3 << "b" << 0;
}

void TestBoardSelection::moves()
{
    QFETCH(int, card);
    QFETCH(int, item);
    QFETCH(int, moveTo);
    QFETCH(QString, key);
    QFETCH(int, expectedItem);

    BoardSelection selection;
    selection.setKeys(keys("a b c"));
    selection.selectCard(card);
    selection.selectItem(item);
    selection.selectCard(moveTo);
    QCOMPARE(selection.key(), key);
    QCOMPARE(selection.item(), expectedItem);
}

void TestBoardSelection::tellsOnlyRealChanges()
{
    BoardSelection selection;
    // The spy has to be there before the first call, or a signal sent by that call would be
    // missed.
    QSignalSpy changed(&selection, &BoardSelection::changed);
    // Without cards there is no item to select.
    selection.selectItem(0);
    QCOMPARE(selection.item(), -1);
    QCOMPARE(changed.size(), 0);

    selection.setKeys(keys("a b"));
    QCOMPARE(changed.size(), 1);
    // The signal carries the key that was selected before the change, empty here as there was
    // none. takeFirst() also empties the spy, so the next count starts from zero.
    QCOMPARE(changed.takeFirst().at(0).toString(), QString());
    // The same list again, the card already selected: nothing changed.
    selection.setKeys(keys("a b"));
    selection.selectCard(0);
    QCOMPARE(changed.size(), 0);

    selection.selectCard(1);
    QCOMPARE(changed.size(), 1);
    // The card left behind is reported, "a", and not the new one.
    QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("a"));
    selection.selectItem(0);
    QCOMPARE(changed.size(), 1);
    // Changing just the item is told as well; the card is the same before and after, so the key is
    // "b".
    QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("b"));
    // Taking the last cards away is one change, with key and card both going back to nothing.
    selection.setKeys({});
    QCOMPARE(changed.size(), 1);
    QCOMPARE(selection.key(), QString());
    QCOMPARE(selection.card(), -1);
}

QTEST_APPLESS_MAIN(TestBoardSelection)
#include "tst_board_selection.moc"
