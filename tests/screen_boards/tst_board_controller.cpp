// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_selection.h"
#include "screen/boards/board_controller.h"
#include "screen/boards/board_geometry.h"

#include <QHash>
#include <QSignalSpy>
#include <QTest>

// The board's keys and taps on cards placed by hand, without a view, a home screen or
// a network: where each action moves the selection and what it asks for.
class TestBoardController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before keys() and then runs keys() once for each row.
    void keys_data();
    void keys();
    void tapsAndKeysReachOneSignal();
    void nothingWhileTheSelectorIsOpen();
    void otherActionsAreNotTheBoards();
    void boardsWithoutSelection();
};

namespace {

// Cards as rectangles on the board, in reading order; three columns (left edges 0,
// 100, 200) of very unequal heights, and a view 400 high that scrolls by whole views
// within the board:
//
//   y    column 0    column 1    column 2
//   0    k0 ─┐       k1          k2
//  110       │       k3
//  160       │                   k4 ─┐
//  220       │       k5              │
//  310   k6 ─┤                       │
//  330       │       k7 ─┐           │
//  520   k8 ─┤           │      ─────┘ (k4 ends at 559)
//  629       │      ─────┘
// 1019  ─────┘
class FakeBoardGeometry : public BoardGeometry
{
public:
    // Each rectangle is left, top, width, height, and its position in the list is the card's
    // index. The expected results in keys_data() are worked out from these numbers, so moving a
    // card means checking the rows.
    QList<QRect> cards{{0, 0, 90, 300},     {100, 0, 90, 100},   {200, 0, 90, 150},
                       {100, 110, 90, 100}, {200, 160, 90, 400}, {100, 220, 90, 100},
                       {0, 310, 90, 200},   {100, 330, 90, 300}, {0, 520, 90, 500}};
    // Items per card, by index: k0 has two and k1 none, which the item rows in keys_data() rely
    // on.
    QList<int> items{2, 0, 1, 3, 0, 0, 0, 0, 1};
    QRect view{0, 0, 300, 400};
    // Stands for an open status selector; a test sets it directly.
    bool editing = false;

    int cardCount() const override { return int(cards.size()); }
    QString keyAt(int card) const override { return QStringLiteral("k%1").arg(card); }
    QRect cardPlace(int card) override { return cards.at(card); }
    QRect viewArea() const override { return view; }
    // A card counts as soon as any part of it lies in the view. At the start that is k0 to k7,
    // since k8 begins at 520, below the view's last row at 399.
    QList<int> cardsInView() override
    {
        QList<int> inView;
        for (int card = 0; card < cards.size(); ++card) {
            if (cards.at(card).intersects(view))
                inView.append(card);
        }
        return inView;
    }
    int itemCount(int card) override { return items.at(card); }
    // The lowest card ends at 1019, so the board is 1020 high and the view's top can't pass 1020 -
    // 400 = 620. One page down gives 400; a second would give 800 and is held at 620.
    void scrollPages(int pages) override
    {
        int bottom = 0;
        for (const QRect &card : std::as_const(cards))
            bottom = qMax(bottom, card.bottom() + 1);
        // The inner qMax keeps the upper bound from falling below 0 on a board shorter than the
        // view, as qBound needs its minimum not to exceed its maximum.
        view.moveTop(qBound(0, view.top() + pages * view.height(), qMax(0, bottom - view.height())));
    }
    bool isEditing() const override { return editing; }

    QStringList keys() const
    {
        QStringList all;
        for (int card = 0; card < cards.size(); ++card)
            all.append(keyAt(card));
        return all;
    }
};

// "Next Next S" → the actions, by short names.
QList<KeyBindings::Action> actionsOf(const QString &names)
{
    using A = KeyBindings::Action;
    static const QHash<QString, A> byName{
        {"Previous", A::Previous}, {"Next", A::Next},  {"Up", A::Up},          {"Down", A::Down},   {"1", A::Card1},
        {"3", A::Card3},           {"8", A::Card8},    {"9", A::Card9},        {"Press", A::Press}, {"PgUp", A::PageUp},
        {"PgDown", A::PageDown},   {"+", A::NextItem}, {"-", A::PreviousItem}, {"S", A::StepItem},
    };
    QList<A> actions;
    // Skipping empty parts makes an empty text an empty list of actions, which the row for the
    // untouched board uses.
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Catches a misspelt name in a row; without it value() would quietly return a default
        // action and the row would test something else.
        Q_ASSERT(byName.contains(name));
        actions.append(byName.value(name));
    }
    return actions;
}

// Every intention but the reveals, in order, as text.
struct Intentions
{
    QStringList told;
    QList<int> revealed;

    // The lambdas hold this object's address, so it has to stay where it was built for as long as
    // the controller sends signals. Signals sent before it is built are not recorded.
    explicit Intentions(BoardController &controller)
    {
        QObject::connect(&controller, &BoardController::pressTicket, &controller, [this](const QString &key, int card) {
            told.append(QStringLiteral("press %1 %2").arg(key).arg(card));
        });
        QObject::connect(&controller, &BoardController::stepItem, &controller, [this](const QString &key, int item) {
            told.append(QStringLiteral("step %1 %2").arg(key).arg(item));
        });
        QObject::connect(&controller, &BoardController::chooseItemStatus, &controller,
                         [this](int card, int run) { told.append(QStringLiteral("choose %1 %2").arg(card).arg(run)); });
        // Reveals are kept apart so that the rows can compare the told texts without listing each
        // move.
        QObject::connect(&controller, &BoardController::revealCard, &controller,
                         [this](int card) { revealed.append(card); });
    }
};

} // namespace

void TestBoardController::keys_data()
{
    // The column names and types must match the QFETCH lines in keys(), or the values can't be
    // fetched.
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("lastRevealed"); // -1: none

    QTest::newRow("the first card at the start") << ""
                                                 << "k0" << -1 << QStringList() << -1;
    QTest::newRow("next in reading order") << "Next Next"
                                           << "k2" << -1 << QStringList() << 2;
    // Six steps from k0 pass k1 to k5 in the other two columns and come back to the first column
    // at k6.
    QTest::newRow("reading order crosses columns") << "Next Next Next Next Next Next"
                                                   << "k6" << -1 << QStringList() << 6;
    // A move that goes nowhere asks for no reveal either, hence the -1.
    QTest::newRow("previous at the first card stays") << "Previous"
                                                      << "k0" << -1 << QStringList() << -1;
    // Eight steps reach k8; the two left over change nothing.
    QTest::newRow("next at the last card stays") << "Next Next Next Next Next Next Next Next Next Next"
                                                 << "k8" << -1 << QStringList() << 8;
    QTest::newRow("down skips the short columns' cards") << "Down"
                                                         << "k6" << -1 << QStringList() << 6;
    QTest::newRow("down to the column's end stays") << "Down Down Down"
                                                    << "k8" << -1 << QStringList() << 8;
    // The path is k1, k3, k5, k7: the cards in between in reading order stand in other columns.
    QTest::newRow("down the middle column") << "Next Down Down Down"
                                            << "k7" << -1 << QStringList() << 7;
    QTest::newRow("up keeps the column") << "Next Down Down Up"
                                         << "k3" << -1 << QStringList() << 3;
    QTest::newRow("up at the column's top stays") << "Next Next Up"
                                                  << "k2" << -1 << QStringList() << 2;
    QTest::newRow("down in a column of two") << "Next Next Down Down"
                                             << "k4" << -1 << QStringList() << 4;
    QTest::newRow("a digit: the n-th card in view") << "3"
                                                    << "k2" << -1 << QStringList() << 2;
    // Digits count from 1, so 8 is the eighth card in view, k7, the last one that reaches into the
    // view at the start.
    QTest::newRow("a digit counts the cards in view only") << "8"
                                                           << "k7" << -1 << QStringList() << 7;
    QTest::newRow("a digit beyond them changes nothing") << "3 9"
                                                         << "k2" << -1 << QStringList() << 2;
    QTest::newRow("press: the selected ticket") << "Next Press"
                                                << "k1" << -1 << QStringList{"press k1 1"} << 1;
    // The view now covers 400 to 799. k4, k6 and k7 reach into it but start above it, so k8 at 520
    // is chosen. Paging moves the view itself, and no reveal is expected.
    QTest::newRow("page down: the first card that starts in view") << "PgDown"
                                                                   << "k8" << -1 << QStringList() << -1;
    QTest::newRow("page down keeps a selection still in view") << "Down Down PgDown"
                                                               << "k8" << -1 << QStringList() << 8;
    // Here the digit counts cards that are partly in view as well: k4, which ends at 559, is the
    // first of them, although the page down itself had chosen k8.
    QTest::newRow("a digit after a page down") << "PgDown 1"
                                               << "k4" << -1 << QStringList() << 4;
    // After the way back k8 is out of view again, so the selection moves to the first card that
    // starts there, k0.
    QTest::newRow("page up brings it back to the top") << "PgDown PgUp"
                                                       << "k0" << -1 << QStringList() << -1;
    QTest::newRow("the first item") << "+"
                                    << "k0" << 0 << QStringList() << 0;
    // From no item, going back enters at the end: k0 has two items, so the index is 1.
    QTest::newRow("from none, back: the last item") << "-"
                                                    << "k0" << 1 << QStringList() << 0;
    QTest::newRow("items stop at the last") << "+ + + +"
                                            << "k0" << 1 << QStringList() << 0;
    QTest::newRow("items stop at the first") << "- - - -"
                                             << "k0" << 0 << QStringList() << 0;
    QTest::newRow("step without an item only selects") << "S"
                                                       << "k0" << 0 << QStringList() << 0;
    QTest::newRow("step the selected item") << "+ + S"
                                            << "k0" << 1 << QStringList{"step k0 1"} << 0;
    // The first S only selects item 0, so three presses give two steps.
    QTest::newRow("step twice: twice the same item") << "S S S"
                                                     << "k0" << 0 << QStringList{"step k0 0", "step k0 0"} << 0;
    // With no items on k1 the index stays at -1, and S has nothing to step or select.
    QTest::newRow("a card without items") << "Next + S"
                                          << "k1" << -1 << QStringList() << 1;
    // Coming back to k0 doesn't bring its item back: the index is -1 again.
    QTest::newRow("another card forgets the item") << "+ Next Previous"
                                                   << "k0" << -1 << QStringList() << 0;
    QTest::newRow("a move that goes nowhere keeps the item") << "+ Up"
                                                             << "k0" << 0 << QStringList() << 0;
}

void TestBoardController::keys()
{
    QFETCH(QString, actions);
    QFETCH(QString, selected);
    QFETCH(int, item);
    QFETCH(QStringList, told);
    QFETCH(int, lastRevealed);

    FakeBoardGeometry geometry;
    BoardSelection selection;
    // The keys are handed over before the controller is used; this alone selects the first card,
    // as the first row shows.
    selection.setKeys(geometry.keys());
    BoardController controller(geometry, selection);
    Intentions intentions(controller);
    // Each action here belongs to the board, so perform() must answer true even where nothing
    // moves, as with Previous on the first card.
    for (KeyBindings::Action action : actionsOf(actions))
        QVERIFY(controller.perform(action));
    QCOMPARE(selection.key(), selected);
    QCOMPARE(selection.item(), item);
    QCOMPARE(intentions.told, told);
    QCOMPARE(intentions.revealed.isEmpty() ? -1 : intentions.revealed.last(), lastRevealed);
}

void TestBoardController::tapsAndKeysReachOneSignal()
{
    FakeBoardGeometry geometry;
    BoardSelection selection;
    selection.setKeys(geometry.keys());
    BoardController controller(geometry, selection);
    Intentions intentions(controller);

    // A tap on a ticket button and the press key on the same card say the same.
    controller.activate(3, CardPart::TicketButton, 12);
    // The digit puts the selection on k0 whatever the tap did; from there the keys go k6, k8 and
    // back to k6.
    controller.perform(KeyBindings::Action::Card1);
    controller.perform(KeyBindings::Action::Down);
    controller.perform(KeyBindings::Action::Down);
    controller.perform(KeyBindings::Action::Up);
    QCOMPARE(selection.key(), QStringLiteral("k6"));
    controller.activate(6, CardPart::TicketButton, 12);
    controller.perform(KeyBindings::Action::Press);
    // A tap on a status selector asks for the choice of that item; a tap elsewhere
    // or past the cards asks for nothing.
    controller.activate(2, CardPart::StatusSelector, 7);
    // Of these three calls the first names a part that asks for nothing, the second a card one
    // past the last index, 8, and the third a negative one.
    controller.activate(2, CardPart::SectionTab, 4);
    controller.activate(9, CardPart::TicketButton, 12);
    controller.activate(-1, CardPart::TicketButton, 12);
    QCOMPARE(intentions.told, (QStringList{"press k3 3", "press k6 6", "press k6 6", "choose 2 7"}));
    // A tap moves no selection.
    QCOMPARE(selection.key(), QStringLiteral("k6"));
}

void TestBoardController::nothingWhileTheSelectorIsOpen()
{
    FakeBoardGeometry geometry;
    BoardSelection selection;
    selection.setKeys(geometry.keys());
    BoardController controller(geometry, selection);
    Intentions intentions(controller);
    controller.perform(KeyBindings::Action::NextItem);
    // Selecting the item has already revealed k0, so the record is emptied to show just what
    // happens while the selector is open.
    intentions.revealed.clear();

    geometry.editing = true;
    // The keys are still answered with true: the board takes them and does nothing, so they aren't
    // offered on as keys it doesn't know.
    for (KeyBindings::Action action : actionsOf("Next Down 3 + S Press PgDown"))
        QVERIFY(controller.perform(action));
    QCOMPARE(selection.key(), QStringLiteral("k0"));
    QCOMPARE(selection.item(), 0);
    QCOMPARE(geometry.view.top(), 0);
    QCOMPARE(intentions.told, QStringList());
    QCOMPARE(intentions.revealed, QList<int>());

    geometry.editing = false;
    // The item chosen before the selector opened is still selected, so a single S steps it at
    // once.
    controller.perform(KeyBindings::Action::StepItem);
    QCOMPARE(intentions.told, QStringList{"step k0 0"});
}

void TestBoardController::otherActionsAreNotTheBoards()
{
    using A = KeyBindings::Action;
    FakeBoardGeometry geometry;
    BoardSelection selection;
    selection.setKeys(geometry.keys());
    BoardController controller(geometry, selection);
    // False tells the caller that the action isn't the board's, and the selection must stay
    // untouched.
    for (A action : {A::NextTab, A::PreviousTab, A::Undo, A::AllDayCounts, A::ConfirmYes, A::ConfirmNo})
        QVERIFY(!controller.perform(action));
    QCOMPARE(selection.key(), QStringLiteral("k0"));
}

void TestBoardController::boardsWithoutSelection()
{
    // A read-only board: cards, but no keys handed to the selection.
    FakeBoardGeometry geometry;
    BoardSelection selection;
    BoardController controller(geometry, selection);
    Intentions intentions(controller);
    // Without keys there is nothing to select, yet the actions still count as handled; Press and S
    // must name no ticket.
    for (KeyBindings::Action action : actionsOf("Next Down 3 + S Press"))
        QVERIFY(controller.perform(action));
    QCOMPARE(selection.key(), QString());
    QCOMPARE(intentions.told, QStringList());
    QCOMPARE(intentions.revealed, QList<int>());
}

// The guiless main creates a QCoreApplication, which is enough for signals and rectangles; a test
// that builds a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestBoardController)
#include "tst_board_controller.moc"
