// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/home_controller.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "login_window.h"
#include "model/order_list.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/served_page.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

// From the login screen to a finished ticket, on the demo back office: what the
// kitchen does with the real widgets must be what the back office then holds.
class TestKotActionsDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void finishTicketAndItemEndToEnd();

private:
    // Looked up afresh on each call, and valid only once initTestCase() has filled m_login.
    PageStack *stack() const { return m_login->window->pageStack(); }
    // Returns an empty object when no ticket in the list has this id, so callers can test for
    // presence with isEmpty().
    QJsonObject storedTicket(const QString &kotId, const QString &list = QStringLiteral("all")) const;

    // Declared in order of dependence: the login window is opened with the home and the demo's
    // addresses, so it comes last and is destroyed first.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<LoginWindow> m_login;
};

namespace {

const QString kShop = QStringLiteral("42");

} // namespace

// A failed check returns from this function at once. Qt Test then skips the test function but
// still runs cleanupTestCase(), so some of the pointers may still be null there.
void TestKotActionsDemo::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_login = openLoginWindow(*m_home, QSize(1600, 900), m_demo->addresses());
    QVERIFY(m_login);
    // The finish is sent at once; taking one back has its own tests.
    m_login->root->kitchen().setUndoSeconds(0);
}

void TestKotActionsDemo::cleanupTestCase()
{
    // The window goes first, while the back office it talks to and its home still exist. reset()
    // on a null pointer does nothing, so a half-finished setup is fine here.
    m_login.reset();
    m_demo.reset();
    m_home.reset();
}

QJsonObject TestKotActionsDemo::storedTicket(const QString &kotId, const QString &list) const
{
    // Asks the back office again on every call, which lets QTRY_VERIFY poll this function until a
    // change has arrived.
    for (const QJsonValue &ticket : m_demo->tickets(kShop, list)) {
        if (ticket[QStringLiteral("kot_id")].toString() == kotId)
            return ticket.toObject();
    }
    return {};
}

void TestKotActionsDemo::finishTicketAndItemEndToEnd()
{
    // Sign in with a demo account and pick the "Grill" terminal.
    auto *login = qobject_cast<LoginScreen *>(stack()->rootPage());
    QVERIFY(login);
    QTest::keyClicks(login->emailField(), QStringLiteral("kitchen@copperpot.test"));
    QTest::keyClicks(login->passwordField(), QStringLiteral("CopperPot#2026"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    QTRY_COMPARE(stack()->count(), 2);
    auto *terminals = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(terminals);
    // The list is read only after loading ends, because item(0) is null in an empty list.
    QTRY_VERIFY(!terminals->showsProgress());
    QListWidget *list = terminals->terminalList();
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(terminals->loginButton()->isEnabled());
    QTest::mouseClick(terminals->loginButton(), Qt::LeftButton);
    // Read without waiting, so the home screen has to be on the stack by the time the click
    // returns.
    auto *home = qobject_cast<HomeScreen *>(stack()->currentPage());
    QVERIFY(home);

    // The live tickets arrive.
    auto *live = qobject_cast<KotTab *>(home->board());
    QVERIFY(live);
    TicketBoard *board = live->board();
    // Two tickets are needed: one is finished whole, the other loses a single item.
    QTRY_VERIFY(BoardProbe::cardCount(board) >= 2);
    // The count is an optional and must hold a value before the next line dereferences it.
    QTRY_VERIFY(home->getTabBarLength(3).has_value());
    const int servedBefore = home->getTabBarLength(3)->toInt();

    // One ticket finished with its button: "Pending" makes it ready, "Complete" finishes it.
    const QString finishedKot = *BoardProbe::ticketAt(board, 0)->kotId;
    const QString finishedOrder = *BoardProbe::ticketAt(board, 0)->orderId;
    // Finds the card by id on every call, since positions shift when a card leaves.
    const auto buttonOf = [board](const QString &kotId) {
        return BoardProbe::buttonText(board, BoardProbe::cardOf(board, kotId));
    };
    if (buttonOf(finishedKot) == QLatin1String("Pending")) {
        BoardProbe::tap(board, BoardProbe::cardOf(board, finishedKot));
        QTRY_COMPARE(buttonOf(finishedKot), QStringLiteral("Complete"));
    }
    // Drops what was sent during sign-in and the "Pending" tap, so the request check further down
    // sees only traffic from the finishing tap onwards.
    m_demo->clearRequests();
    BoardProbe::tap(board, BoardProbe::cardOf(board, finishedKot));
    QTRY_COMPARE(buttonOf(finishedKot), QStringLiteral("Finish"));
    // Waiting for the card to go also ensures that position 0 below is a different ticket.
    QTRY_COMPARE(BoardProbe::cardOf(board, finishedKot), -1);

    // One item of another ticket brought to its final word with its selector.
    const QString itemKot = *BoardProbe::ticketAt(board, 0)->kotId;
    // Gives the number of status selectors on the card, or -1 when the ticket has no card, so
    // "gone" differs from "no selectors left".
    const auto selectorsOf = [board](const QString &kotId) {
        const int card = BoardProbe::cardOf(board, kotId);
        return card < 0 ? -1 : int(BoardProbe::runs(board, card, {CardPart::StatusSelector}).size());
    };
    const int itemsBefore = selectorsOf(itemKot);
    QVERIFY(itemsBefore > 0);
    StatusSelector *selector = BoardProbe::openSelector(board, BoardProbe::cardOf(board, itemKot), 0);
    QVERIFY(selector);
    const int last = selector->count() - 1;
    const QString finalWord = selector->itemText(last);
    selector->setCurrentIndex(last);
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the test
    // emits it by hand.
    Q_EMIT selector->activated(last);
    selector->hidePopup();
    // An item at its final word loses its selector. With 3 before, 2 must remain; with 1 before,
    // the whole card goes and the result is -1, not 0.
    if (itemsBefore > 1)
        QTRY_COMPARE(selectorsOf(itemKot), itemsBefore - 1);
    else
        QTRY_COMPARE(selectorsOf(itemKot), -1);

    // The back office holds the finished ticket, with its end time, and was told of it.
    QTRY_VERIFY(!storedTicket(finishedKot, QStringLiteral("served")).isEmpty());
    QVERIFY(!storedTicket(finishedKot, QStringLiteral("served"))[QStringLiteral("kot_end_time")].isNull());
    const QJsonArray told = m_demo->requests({{QStringLiteral("path"), QStringLiteral("/api/v1/order")}});
    QVERIFY(std::any_of(told.begin(), told.end(), [&finishedOrder](const QJsonValue &entry) {
        return entry[QStringLiteral("body")].toString().contains(finishedOrder);
    }));
    // Passes if any item of the ticket holds the chosen word. A ticket that is not found yields
    // empty arrays, so the loops do nothing and the flag stays false.
    bool itemStored = false;
    for (const QJsonValue &section : storedTicket(itemKot)[QStringLiteral("sectionData")].toArray()) {
        for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
            itemStored = itemStored || item[QStringLiteral("item_status")].toString() == finalWord;
    }
    QVERIFY(itemStored);

    // The "Served KOT" tab shows the ticket, and its count follows.
    HomeTab *servedTab = nullptr;
    int servedIndex = -1;
    for (int index = 0; index < HomeScreen::tabCount; ++index) {
        if (home->tabAt(index)->title() == QLatin1String("Served KOT")) {
            servedTab = home->tabAt(index);
            servedIndex = index;
        }
    }
    QVERIFY(servedTab);
    QTest::mouseClick(servedTab, Qt::LeftButton);
    QTRY_COMPARE(home->selectedTab(), servedIndex);
    // board() is asked again after the switch, as it now has to give the served page instead of
    // the live tab.
    auto *served = qobject_cast<ServedPage *>(home->board());
    QVERIFY(served);
    QTRY_VERIFY(BoardProbe::cardOf(served->board(), finishedKot) >= 0);
    // Greater than, not exactly one more: the second ticket may have left the live board too if
    // that was its last item. From 5, both 6 and 7 pass.
    QTRY_VERIFY(home->getTabBarLength(3)->toInt() > servedBefore);
    QVERIFY(servedTab->caption().contains(*home->getTabBarLength(3)));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestKotActionsDemo)
#include "tst_kot_actions_demo.moc"
