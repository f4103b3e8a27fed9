// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "constants/app_colors.h"
#include "controller/finish_undo.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/typeface.h"
#include "fake_clock.h"
#include "recording_http_server.h"
#include "screen/boards/kot_tab.h"
#include "screen/home/home_screen.h"
#include "screen/home/undo_toasts.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "settings/service_addresses.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"
#include "ticket_json.h"
#include "window_activation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// The home screen worked with keys alone, sent to the window as a keyboard or a bump
// bar sends them: the live board's selection, tabs, scrolling, and the toasts that
// take a finish back. The back office is a scripted server on loopback.
class TestHomeKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs this slot with selectionMoves() by the _data suffix, and the test then runs
    // once for each row with its own init() and cleanup().
    void selectionMoves_data();
    void selectionMoves();
    void selectionFollowsItsTicket();
    void pageKeysKeepTheSelectionInView();
    void tabsAndPanelKeys();
    void keysLeaveDialogsAndTextFieldsAlone();
    void finishToastsCountDownStackAndUndo();

private:
    void openHome(int tickets, const QSize &size = QSize(1600, 900));
    void setLive(const QList<int> &numbers, const QString &itemStatus = QStringLiteral("Pending"));
    void refetch();
    void press(const QString &keys);
    LiveFeed &live() const { return m_root->live(); }
    // Valid only while the first tab is shown. On another tab the cast gives null, so a test that
    // has switched tabs must wait for the KotTab before it calls board(), view() or selectedKot().
    TicketBoard *board() const { return qobject_cast<KotTab *>(m_screen->board())->board(); }
    BoardView *view() const { return board()->view(); }
    QString selectedKot() const;

    // Outlives the parts a test makes: their timers may run on it.
    FakeClock m_clock;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    // Not owned here: the page is handed to MainWindow, and cleanup() clears the pointer once the
    // window is gone.
    HomeScreen *m_screen = nullptr;
    // The body served for the live list. setLive() writes it and the server script reads it on
    // each request; while it is empty, openHome() fills it itself.
    QByteArray m_live;
};

namespace {

// Compared with the request's path alone, so the query string plays no part in the match.
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop";
const QByteArray kUpdate = "/api/MenuMaster/updatePoskotOrder";

// Gives a ticket two items whose ids derive from its number: ticket 3 has items 31 and 32. With
// the same section and item count on all of them, the cards come out equally high.
QJsonObject ticket(int number, const QString &itemStatus)
{
    TicketJson::Section section = TicketJson::Section("Tandoor").categoryIds("3");
    for (int item = 1; item <= 2; ++item) {
        section.item(TicketJson::Item(QString::number(number * 10 + item))
                         .name(QStringLiteral("Dish %1").arg(item))
                         .quantity("1")
                         .status(itemStatus)
                         .categoryId("3"));
    }
    return TicketJson::numbered(number).orderType("dine in").tableNo("4").section(section);
}

// "Right Right 3" → the keys, by their names.
QList<QKeyCombination> keysOf(const QString &names)
{
    QList<QKeyCombination> keys;
    // Skipping empty parts makes "" a list of no keys, which the row for the starting selection
    // relies on. Modifiers stay in the combination, so "Num+5" carries the keypad modifier and
    // "Shift+Backtab" the shift.
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        keys.append(QKeySequence::fromString(name, QKeySequence::PortableText)[0]);
    return keys;
}

} // namespace

void TestHomeKeys::initTestCase()
{
    // A failure in initTestCase() stops the run before any test function, so no layout is checked
    // without the typeface.
    QCOMPARE(Typeface::load(), QString());
}

void TestHomeKeys::init()
{
    m_home = std::make_unique<TempHome>();
    m_live.clear();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    // The body is looked up when a request arrives, not when the script is set. A test can
    // therefore change the list with setLive() in mid-run and fetch it again. Other paths get a
    // default answer.
    m_backOffice->setScript([this](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        if (request.path() == kLive)
            answer.body = m_live;
        return answer;
    });
    ServiceAddresses addresses;
    addresses.backOffice = m_backOffice->baseUrl();
    addresses.notify = m_backOffice->baseUrl();
    addresses.live = QStringLiteral("http://127.0.0.1:9"); // nothing listens
    m_root = makeTestRoot(addresses);
}

// Takes things down in the reverse of the order they were built: the window with its pages, then
// the factory, then the root they use, then the server. QtTest calls it after a failed test too.
void TestHomeKeys::cleanup()
{
    m_window.reset();
    m_screen = nullptr;
    m_pages.reset();
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

// Replaces the whole list that the server will answer with. Nothing is fetched here: call it
// before openHome(), or follow it with refetch().
void TestHomeKeys::setLive(const QList<int> &numbers, const QString &itemStatus)
{
    QJsonArray list;
    for (int number : numbers)
        list.append(ticket(number, itemStatus));
    m_live = TicketJson::answer(list);
}

void TestHomeKeys::openHome(int tickets, const QSize &size)
{
    // A list set beforehand wins, and the ticket count is then ignored. Otherwise openHome(6)
    // serves tickets 1 to 6.
    if (m_live.isEmpty()) {
        QList<int> numbers;
        for (int number = 1; number <= tickets; ++number)
            numbers << number;
        setLive(numbers);
    }
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    QSignalSpy changed(&live(), &LiveFeed::listChanged);
    // Has to be registered before the page is made. QtTest also fails the test if the expected
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
    m_screen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_screen, m_root->kitchen());
    m_window->resize(size);
    m_window->show();
    // Keys go to the window's focus object, so the window must be both exposed and active before
    // the first press.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(activateForKeys(m_window.get()));
    QTRY_VERIFY(!live().tickets().isEmpty());
    // Tickets arriving in the feed and cards standing on the board are separate steps, so both are
    // awaited. Selection checks made earlier could find no cards.
    QTRY_VERIFY(!board()->isBuilding());
}

void TestHomeKeys::refetch()
{
    // The spy must be connected before the fetch starts. wait() needs a listChanged signal while
    // it runs and gives up after five seconds, so each call here follows a setLive() that altered
    // the list.
    QSignalSpy changed(&live(), &LiveFeed::listChanged);
    live().refresh();
    QVERIFY(changed.wait());
}

void TestHomeKeys::press(const QString &keys)
{
    // The keys are sent to the native window rather than to a chosen widget, so the program's own
    // focus and shortcut handling decides who gets them. The tests for dialogs and text fields
    // depend on this.
    for (const QKeyCombination key : keysOf(keys))
        QTest::keyClick(m_window->windowHandle(), key.key(), key.keyboardModifiers());
}

QString TestHomeKeys::selectedKot() const
{
    // A negative index means no selection and gives an empty string, as does a ticket without a
    // kotId.
    const int card = view()->selectedCard();
    return card < 0 ? QString() : view()->model().ticketAt(card)->kotId.value_or(QString());
}

void TestHomeKeys::selectionMoves_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("selected");

    // Six cards of equal height in four columns, highest number first:
    //   KOT-6 KOT-5 KOT-4 KOT-3
    //   KOT-2 KOT-1
    QTest::newRow("the first card at the start") << ""
                                                 << "KOT-6";
    // Four steps from index 0 reach index 4, the first card of the second row, so the selection
    // wraps at the end of a row.
    QTest::newRow("right goes on in reading order") << "Right Right Right Right"
                                                    << "KOT-2";
    QTest::newRow("left at the first card stays") << "Left"
                                                  << "KOT-6";
    // Five steps reach KOT-1 at index 5; the sixth must not wrap round to KOT-6.
    QTest::newRow("right at the last card stays") << "Right Right Right Right Right Right"
                                                  << "KOT-1";
    // Right selects KOT-5 at index 1, and Down adds the four columns: index 5 is KOT-1.
    QTest::newRow("down stays in the column") << "Right Down"
                                              << "KOT-1";
    // KOT-4 stands in the third column, which has no card in the second row.
    QTest::newRow("down at the column's end stays") << "Right Right Down"
                                                    << "KOT-4";
    QTest::newRow("up comes back") << "Down Up"
                                   << "KOT-6";
    QTest::newRow("a digit picks the card in view") << "3"
                                                    << "KOT-4";
    QTest::newRow("a keypad digit too") << "Num+5"
                                        << "KOT-2";
    // The 2 first moves the selection to KOT-5, so that a 9 that wrongly reset it to the first
    // card would be noticed.
    QTest::newRow("a digit beyond the cards changes nothing") << "2 9"
                                                              << "KOT-5";
}

void TestHomeKeys::selectionMoves()
{
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    openHome(6);
    // The expected tickets hold for four columns only; another width would make Down and Up land
    // elsewhere.
    QCOMPARE(view()->columnCount(), 4);
    press(keys);
    QCOMPARE(selectedKot(), selected);

    // The ring is drawn in the accent colour around the selected card, and no other.
    const QImage shot = view()->viewport()->grab().toImage();
    for (int card = 0; card < view()->model().cardCount(); ++card) {
        const QRect rect = view()->cardRect(card);
        // Four pixels left of the card's edge at half its height, which is outside the card, where
        // the ring runs.
        const QColor edge = shot.pixelColor(rect.left() - 4, rect.center().y());
        // Comparing two truth values checks both directions: the selected card must have the ring,
        // and each other card must not.
        QCOMPARE(edge == ThemePalette::light().brandMark, card == view()->selectedCard());
    }
}

void TestHomeKeys::selectionFollowsItsTicket()
{
    openHome(6);
    press("3");
    QCOMPARE(selectedKot(), QStringLiteral("KOT-4"));
    // A new order comes in: the selection stays on its ticket.
    setLive({1, 2, 3, 4, 5, 6, 7});
    // KOT-7 goes to the front and moves KOT-4 from index 2 to index 3. A selection kept by index
    // would now show KOT-5.
    refetch();
    QCOMPARE(selectedKot(), QStringLiteral("KOT-4"));
    // Its ticket leaves (finished elsewhere): the next card in reading order.
    setLive({1, 2, 3, 5, 6, 7});
    // The order is now 7, 6, 5, 3, 2, 1: KOT-3 has taken index 3, where KOT-4 stood.
    refetch();
    QCOMPARE(selectedKot(), QStringLiteral("KOT-3"));
    // The last card leaves: the one before it.
    press("Right Right Right Right Right");
    // Two steps lead from KOT-3 to KOT-1; the other three press against the end.
    QCOMPARE(selectedKot(), QStringLiteral("KOT-1"));
    setLive({2, 3, 5, 6, 7});
    refetch();
    QCOMPARE(selectedKot(), QStringLiteral("KOT-2"));
    // No cards, then cards again: the first one.
    setLive({});
    refetch();
    QVERIFY(board()->showsNoData());
    setLive({8, 9});
    refetch();
    QCOMPARE(selectedKot(), QStringLiteral("KOT-9"));
}

void TestHomeKeys::pageKeysKeepTheSelectionInView()
{
    QList<int> many;
    for (int number = 1; number <= 40; ++number)
        many << number;
    setLive(many);
    openHome(40, QSize(1024, 600));
    // Being partly visible is enough after a page key. The check at the end, after Down, is
    // stricter and wants the whole card inside the viewport.
    const auto selectedInView = [this] {
        return view()->cardRect(view()->selectedCard()).intersects(view()->viewport()->rect());
    };
    QCOMPARE(view()->verticalScrollBar()->value(), 0);
    press("PgDown");
    // One page is exactly one viewport height. Forty tickets in a small window leave room for
    // that; a shorter list would stop the bar earlier.
    QCOMPARE(view()->verticalScrollBar()->value(), view()->viewport()->height());
    QVERIFY(selectedInView());
    // The first card has scrolled away, so the selection must have moved off it.
    QVERIFY(view()->selectedCard() > 0);
    press("PgDown PgDown");
    QVERIFY(selectedInView());
    press("PgUp PgUp PgUp");
    QCOMPARE(view()->verticalScrollBar()->value(), 0);
    QVERIFY(selectedInView());
    // Moving down the column scrolls the selection into view.
    for (int step = 0; step < 12; ++step)
        press("Down");
    QVERIFY(view()->verticalScrollBar()->value() > 0);
    QVERIFY(view()->viewport()->rect().contains(view()->cardRect(view()->selectedCard())));
}

void TestHomeKeys::tabsAndPanelKeys()
{
    openHome(2);
    press("Tab");
    QCOMPARE(m_screen->selectedTab(), 1);
    // Five tabs: from 1 the four presses go to 2, 3, 4 and back to 0.
    press("Tab Tab Tab Tab");
    QCOMPARE(m_screen->selectedTab(), 0); // round again
    // Qt reports Shift+Tab as Backtab with the shift modifier, so the test sends that form.
    press("Shift+Backtab");
    QCOMPARE(m_screen->selectedTab(), 4);
    press("Tab");
    QCOMPARE(m_screen->selectedTab(), 0);
    // The live board must be back before selectedKot() is called, because board() does not check
    // its cast. The board then starts at its first card again.
    QTRY_VERIFY(qobject_cast<KotTab *>(m_screen->board()));
    QTRY_COMPARE(selectedKot(), QStringLiteral("KOT-2"));

    KitchenSettings *settings = &m_root->kitchen();
    // The starting value is read rather than assumed; two presses must bring it back.
    const bool shown = settings->allDayCountsShown();
    press("A");
    QCOMPARE(settings->allDayCountsShown(), !shown);
    press("A");
    QCOMPARE(settings->allDayCountsShown(), shown);
}

void TestHomeKeys::keysLeaveDialogsAndTextFieldsAlone()
{
    openHome(6);
    // A sheet above the home screen gets its own keys.
    m_screen->openKitchenSettings();
    QTRY_COMPARE(m_window->pageStack()->count(), 2);
    // On the home screen these keys would move the selection, change the tab and pick the third
    // card. The two checks below would show any of that.
    press("Right Tab 3");
    QCOMPARE(selectedKot(), QStringLiteral("KOT-6"));
    QCOMPARE(m_screen->selectedTab(), 0);
    m_window->pageStack()->popTop(std::nullopt);
    QTRY_COMPARE(m_window->pageStack()->count(), 1);

    // A text field keeps its typing, even inside the home screen.
    auto *field = new QLineEdit(m_screen);
    field->show();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // A letter key without shift types lower case, hence "3sa". On the board the 3 alone would
    // have selected KOT-4.
    press("3 S A");
    QCOMPARE(field->text(), QStringLiteral("3sa"));
    QCOMPARE(selectedKot(), QStringLiteral("KOT-6"));
    // Removing the field frees the focus, and the next Right must reach the board again.
    delete field;
    press("Right");
    QCOMPARE(selectedKot(), QStringLiteral("KOT-5"));
}

void TestHomeKeys::finishToastsCountDownStackAndUndo()
{
    // A minute leaves both toasts standing for the whole test; the countdown itself is driven by
    // the fake clock.
    m_root->kitchen().setUndoSeconds(60);
    setLive({1, 2, 3}, QStringLiteral("Ready"));
    openHome(3, QSize(1024, 600));
    m_root->undo().setClock(m_clock);
    auto *toasts = m_screen->findChild<UndoToasts *>();
    QVERIFY(toasts);
    QVERIFY(!toasts->isVisible());
    // Drops the start-up requests, so the count at the end covers just what the finishes caused.
    m_backOffice->clearRequests();

    // Return finishes the selected (ready) ticket: a toast with its countdown.
    press("Return");
    QCOMPARE(toasts->toasts().size(), 1);
    FinishToast *first = toasts->toasts().first();
    QCOMPARE(first->message(), QStringLiteral("KOT-3 finished \u00B7 Undo"));
    QCOMPARE(first->countdownText(), QStringLiteral("60 s"));
    // 60 s less 2.5 s leaves 57.5 s, shown rounded up as 58 s. No event loop runs in between, so
    // the text must be worked out from the clock when it is read.
    m_clock.steady += 2500;
    QCOMPARE(first->countdownText(), QStringLiteral("58 s"));
    QTRY_COMPARE(BoardProbe::cardOf(board(), QStringLiteral("KOT-3")), -1);

    // A second finish stacks above the first; both stay inside the window.
    QCOMPARE(selectedKot(), QStringLiteral("KOT-2"));
    // Enter is the keypad's key and Return the main one; both must finish a ticket.
    press("Enter");
    QCOMPARE(toasts->toasts().size(), 2);
    // The list runs from newest to oldest, so the second toast comes first and the earlier one
    // moves to the end.
    FinishToast *second = toasts->toasts().first();
    QCOMPARE(second->message(), QStringLiteral("KOT-2 finished \u00B7 Undo"));
    QCOMPARE(toasts->toasts().last(), first);
    QVERIFY(second->mapTo(m_window.get(), QPoint()).y() < first->mapTo(m_window.get(), QPoint()).y());
    for (FinishToast *toast : toasts->toasts()) {
        const QRect inWindow(toast->mapTo(m_window.get(), QPoint()), toast->size());
        QVERIFY2(m_window->rect().contains(inWindow), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(inWindow.x())
                                                                     .arg(inWindow.y())
                                                                     .arg(inWindow.width())
                                                                     .arg(inWindow.height())));
        QVERIFY(toast->isVisible());
    }

    // U takes back the most recent; a tap on a toast takes back its own.
    press("U");
    // Comparing pointers shows that the first toast is still the same widget and was not rebuilt.
    QCOMPARE(toasts->toasts(), QList<FinishToast *>{first});
    QTRY_VERIFY(BoardProbe::cardOf(board(), QStringLiteral("KOT-2")) >= 0);
    QCOMPARE(BoardProbe::buttonText(board(), BoardProbe::cardOf(board(), QStringLiteral("KOT-2"))),
             QStringLiteral("Complete"));
    QTest::mouseClick(first, Qt::LeftButton);
    QTRY_VERIFY(!toasts->isVisible());
    QTRY_VERIFY(BoardProbe::cardOf(board(), QStringLiteral("KOT-3")) >= 0);
    // The tickets return to their places by number and are not put at the end in the order they
    // were taken back.
    QCOMPARE(BoardProbe::kotIds(board()), (QStringList{"KOT-3", "KOT-2", "KOT-1"}));
    // Backspace with nothing to take back does nothing.
    press("Backspace");
    QCOMPARE(BoardProbe::cardCount(board()), 3);

    // Nothing of either finish reached the back office.
    QCOMPARE(m_root->outbox().size(), 0);
    QCOMPARE(m_backOffice->requestsTo(kUpdate).size(), 0);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestHomeKeys)
#include "tst_home_keys.moc"
