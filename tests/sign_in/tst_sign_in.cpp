// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/login_controller.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "login_window.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/kot_tab.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/remembered_accounts_sheet.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "settings/unencrypted_address.h"
#include "short_request_timeout.h"
#include "silent_listener.h"
#include "temp_home.h"
#include "window_activation.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <memory>

// The sign-in screens driven through their widgets, with the demo back office as
// the server.
class TestSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once before the first test, then init before and cleanup after
    // each test function. A function with data rows gets init and cleanup around each row, so
    // every row starts with a newly opened window.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills a table for the slot of the same name without that ending. Qt
    // Test then runs that test once per row, and QFETCH reads the row's columns by name and type,
    // so both must match the addColumn calls.
    void loginButtonFollowsTheFields_data();
    void loginButtonFollowsTheFields();
    void eyeButtonFlipsTwice();
    void refusalShowsTheMessage_data();
    void refusalShowsTheMessage();
    void loginWithoutAnswer_data();
    void loginWithoutAnswer();
    void shopWithoutTerminalsOpensHome();
    void failingTerminalListKeepsTheLoginScreen_data();
    void failingTerminalListKeepsTheLoginScreen();
    void terminalPageWithoutAnswer();
    void shopWithTerminalsOpensTerminalPage();
    void pickingATerminalStoresItAndOpensHome();
    void returnInAFieldPressesLogin_data();
    void returnInAFieldPressesLogin();
    void terminalPageTakesTheKeyboard();
    void pickingTheExpoKeepsEveryStation();
    void rememberMeKeepsOneAccountPerEmail();
    void rememberedAccountsSheet();
    void rememberedPasswordIsNeverShown_data();
    void rememberedPasswordIsNeverShown();
    void unencryptedNote_data();
    void unencryptedNote();
    void specialCharactersReachTheBackOffice();
    void formFitsEveryWindowSize_data();
    void formFitsEveryWindowSize();

private:
    // The login screen stays the bottom page of the stack while others are put above it, so tests
    // can still reach it after a login. Gives null if the root page is of another type.
    LoginScreen *loginScreen() const;
    // Goes through m_login, so it may be called only after a successful reopen(). A pointer kept
    // from before a reopen() belongs to the old window.
    PageStack *stack() const { return m_login->window->pageStack(); }
    // Opens the login window anew, its parts made with these addresses and limits.
    bool reopen(const ServiceAddresses &addresses, const RequestLimits &limits = {});
    // Returns right after the click, while the request is still under way. Callers wait for the
    // outcome with the QTRY macros, which keep the event loop running.
    void typeAndLogin(const QString &email, const QString &password, bool remember = false);
    void pickRememberedAccount(int position);
    QStringList toastTexts() const;

    // Members are destroyed in reverse order: the window first, then the data folder, then the
    // server it talks to. Keep this order when adding members. The server is shared by all tests,
    // the other two are made anew by init().
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<LoginWindow> m_login;
};

namespace {
// The first account belongs to a shop with four stations, so its login leads to the terminal page.
// The second belongs to a shop without terminals and goes straight to the home screen. Both must
// match the data of the demo back office.
const QString kTerminalsEmail = QStringLiteral("kitchen@copperpot.test");
const QString kTerminalsPassword = QStringLiteral("CopperPot#2026");
const QString kNoTerminalsEmail = QStringLiteral("chef@harbourbistro.test");
const QString kNoTerminalsPassword = QStringLiteral("Harbour-Galley-7");
} // namespace

void TestSignIn::initTestCase()
{
    // load() reports trouble as text, so an empty string is the passing result.
    QCOMPARE(Typeface::load(), QString());
    // One server serves the whole run. What a test leaves in it, such as faults and logged
    // requests, is dealt with by the reset() in init().
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestSignIn::init()
{
    // The folder has to exist before reopen() dereferences m_home. A new one per row also matters
    // to the tests that check that no preferences file exists: a file kept from an earlier row
    // would fail them.
    m_home = std::make_unique<TempHome>();
    QVERIFY(m_demo->reset());
    QVERIFY(reopen(m_demo->addresses()));
}

void TestSignIn::cleanup()
{
    // The window goes while the folder it was opened on still exists.
    m_login.reset();
    m_home.reset();
}

bool TestSignIn::reopen(const ServiceAddresses &addresses, const RequestLimits &limits)
{
    // The remembered-login store is one per data folder: the old window's goes first.
    m_login.reset();
    // A failed opening leaves m_login null, and stack() and loginScreen() would then dereference
    // it. Callers therefore wrap reopen() in QVERIFY, which ends the test there.
    m_login = openLoginWindow(*m_home, QSize(1280, 800), addresses, limits);
    return m_login != nullptr;
}

LoginScreen *TestSignIn::loginScreen() const
{
    return qobject_cast<LoginScreen *>(stack()->rootPage());
}

void TestSignIn::typeAndLogin(const QString &email, const QString &password, bool remember)
{
    LoginScreen *screen = loginScreen();
    // keyClicks adds to what a field already holds. Without clearing, a second login in the same
    // test would send the e-mail typed twice in a row.
    screen->emailField()->clear();
    screen->passwordField()->clear();
    QTest::keyClicks(screen->emailField(), email);
    QTest::keyClicks(screen->passwordField(), password);
    // A click toggles the box, so it is made only when the wanted state differs from the present
    // one. The point 8 pixels from the left, at half height, hits the check mark itself. The
    // centre of a wide box could lie beyond its text, where a click does nothing.
    if (remember != screen->rememberMeBox()->isChecked())
        QTest::mouseClick(screen->rememberMeBox(), Qt::LeftButton, {},
                          QPoint(8, screen->rememberMeBox()->height() / 2));
    // A disabled button ignores the click, so with either field empty nothing is sent.
    QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
}

QStringList TestSignIn::toastTexts() const
{
    QStringList texts;
    // The search goes through all descendants of the stack, so it finds toasts whatever page is on
    // top. It lists every toast that still exists, and texts from successive steps add up:
    // terminalPageWithoutAnswer() counts two after its second time-out.
    for (ToastBanner *toast : stack()->findChildren<ToastBanner *>())
        texts << toast->text();
    return texts;
}

void TestSignIn::loginButtonFollowsTheFields_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    // Three of the four rows leave a field empty and expect a disabled button.
    QTest::newRow("both empty") << ""
                                << "" << false;
    QTest::newRow("e-mail only") << "a@b.c"
                                 << "" << false;
    QTest::newRow("password only") << ""
                                   << "x" << false;
    // One letter is enough for the e-mail and one space for the password. The button looks at
    // whether there is text, not at the form of an address, and the password is not trimmed.
    QTest::newRow("both, one character each") << "a"
                                              << " " << true;
}

void TestSignIn::loginButtonFollowsTheFields()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    LoginScreen *screen = loginScreen();
    QTest::keyClicks(screen->emailField(), email);
    QTest::keyClicks(screen->passwordField(), password);
    // The field's change signal runs during the key click, so the button can be checked without
    // waiting.
    QCOMPARE(screen->loginButton()->isEnabled(), enabled);
    // Clearing either field disables it at once.
    screen->passwordField()->clear();
    // This is a real change only in the row with both fields filled; in the others the button was
    // disabled already.
    QVERIFY(!screen->loginButton()->isEnabled());
}

void TestSignIn::eyeButtonFlipsTwice()
{
    LoginScreen *screen = loginScreen();
    QCOMPARE(screen->passwordField()->echoMode(), QLineEdit::Password);
    // Icons have no comparison by content, so the drawing is turned into an image, which compares
    // pixel by pixel. The picture must differ after the first click and be the same again after
    // the second.
    const QImage hidden = screen->eyeButton()->icon().pixmap(22).toImage();
    QTest::mouseClick(screen->eyeButton(), Qt::LeftButton);
    QVERIFY(!screen->obscurePassword());
    QCOMPARE(screen->passwordField()->echoMode(), QLineEdit::Normal);
    QVERIFY(screen->eyeButton()->icon().pixmap(22).toImage() != hidden);
    QTest::mouseClick(screen->eyeButton(), Qt::LeftButton);
    QVERIFY(screen->obscurePassword());
    QCOMPARE(screen->passwordField()->echoMode(), QLineEdit::Password);
    QCOMPARE(screen->eyeButton()->icon().pixmap(22).toImage(), hidden);
}

void TestSignIn::refusalShowsTheMessage_data()
{
    QTest::addColumn<QJsonObject>("answer"); // empty: the back office's own refusal
    QTest::addColumn<QStringList>("toasts");

    // The star is a marker, not a text: the test then expects exactly one toast that is not empty,
    // in whatever words.
    QTest::newRow("wrong password") << QJsonObject() << QStringList{QStringLiteral("*")};
    // The markup and the ampersand must arrive in the toast as plain characters, neither
    // interpreted nor escaped.
    QTest::newRow("null data with a message")
        << QJsonObject{{"success", true}, {"data", QJsonValue::Null}, {"message", "Try <b>later</b> & again"}}
        << QStringList{QStringLiteral("Try <b>later</b> & again")};
    // Here success is false and a message is present, yet no toast is expected. Together with the
    // row above this shows that a message alone does not bring one up.
    QTest::newRow("success false with data")
        << QJsonObject{{"success", false}, {"data", QJsonArray()}, {"message", "not shown"}} << QStringList();
}

void TestSignIn::refusalShowsTheMessage()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, toasts);
    // An empty answer leaves the verdict to the back office, and a wrong password is typed below
    // to get a refusal. Otherwise the fault replaces the login answer and the right password is
    // used, so the replaced body is the sole reason for the failure.
    if (!answer.isEmpty())
        QVERIFY(m_demo->addFault({{"endpoint", "login"}, {"kind", "body"}, {"body", answer}}));
    // "success" true with no shop to read is an error of the step, after the toast.
    if (answer.value(QStringLiteral("success")).toBool())
        QTest::ignoreMessage(QtWarningMsg, "login error : \"data\" holds no shop");
    typeAndLogin(kTerminalsEmail, answer.isEmpty() ? QStringLiteral("wrong") : kTerminalsPassword);
    // Loading starts within the click, so it can be checked at once. The answer needs the event
    // loop, which first runs in the next line.
    QVERIFY(loginScreen()->isLoading());
    QTRY_VERIFY(!loginScreen()->isLoading());
    if (toasts == QStringList{QStringLiteral("*")}) {
        // The refusal's own message, whatever the back office words it as.
        const QJsonArray log = m_demo->requests({{"path", "/api/UserMaster/AdminUserPOSLogin"}});
        // One entry means that a refused login is not sent again by itself.
        QCOMPARE(log.size(), 1);
        QCOMPARE(toastTexts().size(), 1);
        QVERIFY(!toastTexts().first().isEmpty());
    } else {
        QCOMPARE(toastTexts(), toasts);
    }
    // Every row ends alike: still on the login screen, no shop in memory and no preferences file
    // written.
    QCOMPARE(stack()->count(), 1);
    QCOMPARE(m_login->root->shop().shopId(), QString());
    QVERIFY(!QFile::exists(LoginPreferences::filePath()));
}

void TestSignIn::loginWithoutAnswer_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("line");

    // A refused connection fails at once and an accepted one that stays silent fails through the
    // time-out. Both must end in the same toast, and the logged line tells them apart.
    QTest::newRow("connection refused") << false << "login error : Connection refused";
    QTest::newRow("accepted, never answered") << true << "login error : timed out: no answer for 1 s";
}

void TestSignIn::loginWithoutAnswer()
{
    QFETCH(bool, listening);
    QFETCH(QString, line);
    // Created in both rows, though one of them does not use it. In the refused row the check for
    // open connections at the end therefore holds from the start.
    SilentListener silent;
    QVERIFY(silent.isListening());
    QString address = silent.baseUrl();
    if (!listening) {
        // A port that was free a moment ago.
        QTcpServer closed;
        // Without a port number the system picks a free one, which serverPort() can report only
        // while the server listens. At the end of this block the server is destroyed and the port
        // closed, so a later connection to it is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    ServiceAddresses addresses = m_demo->addresses();
    addresses.backOffice = address;
    // Limits and addresses are handed over when the window's parts are made. The window from
    // init() has the usual ones, so it is replaced through reopen() before anything is sent.
    const ShortRequestTimeout timeout(1);
    QCOMPARE(timeout.error(), QString());
    QVERIFY(reopen(addresses, timeout.limits()));

    // ignoreMessage has to be set before the message comes. It is also a check: the test fails if
    // the announced warning never appears.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    QElapsedTimer clock;
    clock.start();
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QVERIFY(loginScreen()->isLoading());
    // The Login button is back within the time-out and a second.
    QTRY_VERIFY_WITH_TIMEOUT(!loginScreen()->isLoading(), 2000);
    // The clock starts before the typing, so the two seconds cover the key clicks, the time-out of
    // one second and the return of the button.
    QVERIFY2(clock.elapsed() <= 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(loginScreen()->loginButton()->text(), QStringLiteral("Login"));
    QCOMPARE(toastTexts(), QStringList{LoginController::noAnswerText});
    QCOMPARE(stack()->count(), 1);
    QCOMPARE(m_login->root->shop().shopId(), QString());
    QVERIFY(!QFile::exists(LoginPreferences::filePath()));
    // After giving up, the client must also close its connection. The listener learns of that
    // through the event loop, hence the wait.
    QTRY_COMPARE(silent.openConnections(), 0);
}

void TestSignIn::shopWithoutTerminalsOpensHome()
{
    typeAndLogin(kNoTerminalsEmail, kNoTerminalsPassword);
    // Two pages: the login screen below and the home screen on top of it.
    QTRY_COMPARE(stack()->count(), 2);
    QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
    QCOMPARE(toastTexts(), QStringList{CustomToast::successText});
    // The login flag is waited for, while the shop id after it is read without a wait. This relies
    // on the id being stored by the time the flag is.
    QTRY_VERIFY(LoginPreferences::readBool(LoginPreferences::isLoginKey));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::shopIdKey), QStringLiteral("HB-07"));
    QCOMPARE(m_login->root->shop().shopId(), QStringLiteral("HB-07"));
    // The fallback text tells a key that was never written from one written as empty. The
    // difference counts, because picking the expo stores an empty category list.
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalNameKey, QStringLiteral("absent")),
             QStringLiteral("absent"));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey, QStringLiteral("absent")),
             QStringLiteral("absent"));
}

void TestSignIn::failingTerminalListKeepsTheLoginScreen_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("line"); // a pattern
    QTest::addColumn<QString>("toast");

    // The patterns are anchored at both ends, so the whole logged line has to match. The dot at
    // the end is escaped to stand for itself.
    QTest::newRow("status 500") << QJsonObject{{"endpoint", "terminals"}, {"kind", "status"}, {"status", 500}}
                                << "^Request failed with status: 500\\.$"
                                << "The back office could not list the terminals (status 500). Please try again.";
    // The reason after "Error: " is left open, so the row does not depend on how the JSON parser
    // words its complaint.
    QTest::newRow("not JSON") << QJsonObject{{"endpoint", "terminals"}, {"kind", "malformed"}} << "^Error: .+$"
                              << "The back office's terminal list could not be read. Please try again.";
    QTest::newRow("no answer") << QJsonObject{{"endpoint", "terminals"}, {"kind", "never"}}
                               << "^Error: timed out: no answer for 1 s$" << LoginController::noAnswerText;
}

void TestSignIn::failingTerminalListKeepsTheLoginScreen()
{
    QFETCH(QJsonObject, fault);
    QFETCH(QString, line);
    QFETCH(QString, toast);
    const ShortRequestTimeout timeout(1);
    // The shortened limit applies to all three rows, but only the one without an answer runs into
    // it.
    QVERIFY(reopen(m_demo->addresses(), timeout.limits()));
    // The fault concerns the terminal list alone. The login itself is accepted, and the failure
    // comes in the second request of the same attempt.
    QVERIFY(m_demo->addFault(fault));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));

    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    // Up to three seconds, because the login is answered first and the one-second time-out of the
    // terminal list starts after that.
    QTRY_VERIFY_WITH_TIMEOUT(!loginScreen()->isLoading(), 3000);
    // Not a shop without terminals: no home screen, no success, no login kept.
    QCOMPARE(stack()->count(), 1);
    // Exactly one toast, the error. A success toast beside it would make the lists differ.
    QCOMPARE(toastTexts(), QStringList{toast});
    QVERIFY(!LoginPreferences::readBool(LoginPreferences::isLoginKey));
    for (const QString &key : {LoginPreferences::terminalNameKey, LoginPreferences::terminalCatIdsKey})
        QCOMPARE(LoginPreferences::readText(key, QStringLiteral("absent")), QStringLiteral("absent"));

    // The next try signs in.
    QVERIFY(m_demo->clearFaults());
    // The same window is used again, which shows that a failed attempt leaves the login screen
    // able to work.
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QTRY_COMPARE(stack()->count(), 2);
    QVERIFY(qobject_cast<SelectTerminalPage *>(stack()->currentPage()));
}

void TestSignIn::terminalPageWithoutAnswer()
{
    // The addresses are fixed once the parts are made: the back office itself goes
    // silent on the terminal list and answers again once the faults are cleared.
    const QJsonObject silent{{"endpoint", "terminals"}, {"kind", "never"}, {"count", 1000}};
    const ShortRequestTimeout timeout(1);
    QVERIFY(reopen(m_demo->addresses(), timeout.limits()));
    QVERIFY(m_demo->addFault(silent));
    // The test goes to the terminal page without logging in, so the shop id that a login would
    // have stored is written by hand. It has to be there before the page is shown and asks for its
    // list.
    LoginPreferences::writeText(LoginPreferences::shopIdKey, QStringLiteral("42"));

    QTest::ignoreMessage(QtWarningMsg, "Error: timed out: no answer for 1 s");
    SelectTerminalPage *page = m_login->pages->terminalPage();
    AppUtils::goToNextWithClearAllPage(loginScreen(), page);
    // The request starts as the page is shown, so the spinner is visible before the event loop has
    // run.
    QVERIFY(page->showsProgress());
    // The spinner stops; with no list to keep, the page offers to ask again.
    QTRY_VERIFY_WITH_TIMEOUT(!page->showsProgress(), 2000);
    QVERIFY(page->retryButton()->isVisible());
    QCOMPARE(toastTexts(), QStringList{LoginController::noAnswerText});

    QVERIFY(m_demo->clearFaults());
    QTest::mouseClick(page->retryButton(), Qt::LeftButton);
    QVERIFY(page->showsProgress());
    // Four stations from the back office and the expo entry that the page adds at the end make
    // five.
    QTRY_COMPARE(page->terminalList()->count(), 5);
    QVERIFY(page->terminalList()->isVisible());

    // A later request without an answer keeps the list on show.
    QVERIFY(m_demo->addFault(silent));
    QTest::ignoreMessage(QtWarningMsg, "Error: timed out: no answer for 1 s");
    QListWidget *list = page->terminalList();
    // An item view gets its mouse events on the viewport, and visualItemRect() gives the row in
    // the viewport's coordinates. The third row, index 2, is Bar. Choosing it sends the request
    // that now stays unanswered.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    // The first toast is still there, so the second time-out brings the count to two.
    QTRY_COMPARE_WITH_TIMEOUT(toastTexts().size(), 2, 2000);
    QVERIFY(list->isVisible());
    // The choice survives the failed request, just as the list does.
    QCOMPARE(page->selectedTerminalName(), QStringLiteral("Bar"));
}

void TestSignIn::shopWithTerminalsOpensTerminalPage()
{
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QTRY_COMPARE(stack()->count(), 2);
    auto *page = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(page);
    // The page goes on the stack before its list has arrived. The rows below can be read only once
    // the spinner has gone.
    QTRY_VERIFY(!page->showsProgress());
    QStringList names;
    for (int row = 0; row < page->terminalList()->count(); ++row) {
        names << page->terminalList()->item(row)->text();
        QVERIFY(!page->isMarked(row));
    }
    // The stations come in the back office's order, with the expo last. Other tests click rows by
    // number and depend on this: 0 is Grill, 1 Cold Kitchen, 2 Bar, 3 Pastry and 4 the expo.
    QCOMPARE(names, (QStringList{"Grill", "Cold Kitchen", "Bar", "Pastry", SelectTerminalPage::expoTerminalName()}));
    QVERIFY(!page->loginButton()->isEnabled());
    // For a shop with terminals the login is not complete yet. No success toast appears and no
    // login is kept until a terminal is confirmed, although the shop is already known in memory.
    QVERIFY(toastTexts().isEmpty());
    QVERIFY(!LoginPreferences::readBool(LoginPreferences::isLoginKey));
    QCOMPARE(m_login->root->shop().shopId(), QStringLiteral("42"));
    // The login screen, below, turned its spinner back into the label.
    QTRY_VERIFY(!loginScreen()->isLoading());
}

void TestSignIn::pickingATerminalStoresItAndOpensHome()
{
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QTRY_COMPARE(stack()->count(), 2);
    auto *page = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->showsProgress());
    // Opening the page has already asked for the list, so this count is the baseline: one click
    // may add exactly one request to it.
    const QJsonArray before = m_demo->requests({{"path", "/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop"}});

    QListWidget *list = page->terminalList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(page->selectedTerminalName(), QStringLiteral("Cold Kitchen"));
    QVERIFY(page->isMarked(1));
    QVERIFY(page->loginButton()->isEnabled());
    // Each choice fetches the list again; the list stays on show meanwhile.
    QVERIFY(!page->showsProgress());
    // The wait ends when the expected number is reached, and the comparison then also fails if
    // there are more. With one request before the click, it waits for two and wants two.
    QCOMPARE(m_demo
                 ->waitForRequests({{"path", "/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop"}},
                                   int(before.size()) + 1)
                 .size(),
             before.size() + 1);
    // Choosing another row must move the mark, not add a second one. The click after the checks
    // returns to Cold Kitchen, the terminal the rest of the test expects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(page->isMarked(0));
    QVERIFY(!page->isMarked(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());

    // Both warnings are logged during the click on Login below, so they are announced before it.
    // The category ids 4,5,6 are those of Cold Kitchen, and the same text is expected in the
    // preferences.
    QTest::ignoreMessage(QtWarningMsg, "selected Terminal name : Cold Kitchen");
    QTest::ignoreMessage(QtWarningMsg, "selected Terminal category ids : 4,5,6");
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    // The count stays at two because the home screen takes the place of the terminal page. The
    // login screen below remains the same object.
    QCOMPARE(stack()->count(), 2);
    QCOMPARE(stack()->widgetAt(0), loginScreen());
    QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
    QCOMPARE(toastTexts(), QStringList{CustomToast::successText});
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey), QStringLiteral("4,5,6"));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalNameKey), QStringLiteral("Cold Kitchen"));
    QVERIFY(LoginPreferences::readBool(LoginPreferences::isLoginKey));
    // A station's terminal is no expo.
    QCOMPARE(LoginPreferences::readText(LoginPreferences::expoStationsKey), QString());
    // The cast gives null for another kind of board, so this checks that a single station gets the
    // ordinary board and not the expo's.
    QVERIFY(qobject_cast<KotTab *>(qobject_cast<HomeScreen *>(stack()->currentPage())->board()));
}

void TestSignIn::pickingTheExpoKeepsEveryStation()
{
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QTRY_COMPARE(stack()->count(), 2);
    auto *page = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->showsProgress());
    QListWidget *list = page->terminalList();
    // Guards the row number used below: if the demo shop had another number of stations, row 4
    // would not be the expo.
    QCOMPARE(list->item(4)->text(), SelectTerminalPage::expoTerminalName());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
    QVERIFY(page->isMarked(4));
    QVERIFY(page->expoSelected());

    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable("selected Terminal name : " + SelectTerminalPage::expoTerminalName()));
    // The text has to match exactly, including the space after the colon with nothing behind it:
    // the expo has no category list of its own.
    QTest::ignoreMessage(QtWarningMsg, "selected Terminal category ids : ");
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
    QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
    QVERIFY(LoginPreferences::readBool(LoginPreferences::isLoginKey));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalNameKey), SelectTerminalPage::expoTerminalName());
    // The expo sees every category, as a terminal without a list always did.
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey), QString());
    // Each station is a terminal's name with its category ids, in the order of the list. The expo
    // entry itself is not among them.
    const QList<ExpoStation> stations{
        {"Grill", "1,2,3"}, {"Cold Kitchen", "4,5,6"}, {"Bar", "7,8,9"}, {"Pastry", "10,11,12"}};
    // The stored text is read back with the program's own rules and compared as stations, so the
    // test does not depend on how the text is written.
    QCOMPARE(ExpoRules::stationsFromText(LoginPreferences::readText(LoginPreferences::expoStationsKey)), stations);
    auto *expo = qobject_cast<ExpoTab *>(qobject_cast<HomeScreen *>(stack()->currentPage())->board());
    QVERIFY(expo);
    // The board must have been built with the same stations that were stored.
    QCOMPARE(expo->stations(), stations);
}

void TestSignIn::returnInAFieldPressesLogin_data()
{
    QTest::addColumn<bool>("inPassword");
    QTest::addColumn<bool>("bothFilled");
    QTest::newRow("e-mail field, both filled") << false << true;
    QTest::newRow("password field, both filled") << true << true;
    QTest::newRow("e-mail field, no password") << false << false;
    QTest::newRow("password field, no e-mail") << true << false;
}

void TestSignIn::returnInAFieldPressesLogin()
{
    QFETCH(bool, inPassword);
    QFETCH(bool, bothFilled);
    LoginScreen *screen = loginScreen();
    // Starts from an empty log, so that a request found at the end can only come from the keys
    // pressed here.
    QVERIFY(m_demo->clearRequests());
    // Without both, only the field that has the cursor holds text.
    if (bothFilled || !inPassword)
        QTest::keyClicks(screen->emailField(), kNoTerminalsEmail);
    if (bothFilled || inPassword)
        QTest::keyClicks(screen->passwordField(), kNoTerminalsPassword);
    // The key goes straight to the field that the row is about, whichever one was typed in last.
    QLineEdit *field = inPassword ? screen->passwordField() : screen->emailField();
    QTest::keyClick(field, Qt::Key_Return);
    if (bothFilled) {
        QTRY_COMPARE(stack()->count(), 2);
        QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
        return;
    }
    // A disabled Login is not pressed by Return either: no request goes out.
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(stack()->count(), 1);
    QVERIFY(!screen->loginButton()->isEnabled());
    // That nothing is sent can only be shown by waiting. The call asks for one request and gives
    // it 300 ms; the list it returns must still be empty.
    QCOMPARE(m_demo->waitForRequests({{"path", "/api/UserMaster/AdminUserPOSLogin"}}, 1, 300).size(), 0);
}

void TestSignIn::terminalPageTakesTheKeyboard()
{
    typeAndLogin(kTerminalsEmail, kTerminalsPassword);
    QTRY_COMPARE(stack()->count(), 2);
    auto *page = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->showsProgress());
    // An inactive window has no focus widget in Qt, so the window is activated before the focus is
    // looked at.
    QVERIFY(activateForKeys(m_login->window.get()));
    // The page has the keyboard as soon as it shows.
    QCOMPARE(QApplication::focusWidget(), page);
    // Keys go to whatever widget has the focus at that moment, as from a real keyboard. If the
    // page lost the focus along the way, the checks on the marks would fail.
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    // Without a choice Return does nothing, like the disabled button.
    press(Qt::Key_Return);
    QCOMPARE(stack()->currentPage(), page);

    // Grill, Cold Kitchen, Bar, Pastry, the expo: the arrows walk the list and stop at
    // its ends.
    const struct
    {
        Qt::Key key;
        // The row expected to be marked after the key, as an index into the five entries.
        int marked;
    } moves[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0},   {Qt::Key_Up, 0},   {Qt::Key_Down, 1},
                 {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 4}, {Qt::Key_Down, 4}, {Qt::Key_Up, 3}};
    // The first Down marks row 0 from no choice at all. The second Up in a row stays at 0 and the
    // second Down at the end stays at 4. The last Up leaves row 3, Pastry, which is confirmed
    // below.
    for (const auto &move : moves) {
        press(move.key);
        // All five rows are checked after each key, so a mark left behind on the previous row is
        // noticed too.
        for (int row = 0; row < 5; ++row)
            QCOMPARE(page->isMarked(row), row == move.marked);
    }
    QCOMPARE(page->selectedTerminalName(), QStringLiteral("Pastry"));

    QTest::ignoreMessage(QtWarningMsg, "selected Terminal name : Pastry");
    QTest::ignoreMessage(QtWarningMsg, "selected Terminal category ids : 10,11,12");
    press(Qt::Key_Return);
    QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalNameKey), QStringLiteral("Pastry"));
}

void TestSignIn::rememberMeKeepsOneAccountPerEmail()
{
    LoginRecordStore *store = m_login->root->rememberedLogins();
    // The spy counts only signals sent after it is made, so it is set up before the first login.
    QSignalSpy changes(store, &LoginRecordStore::changed);
    typeAndLogin(kNoTerminalsEmail, kNoTerminalsPassword, true);
    QTRY_COMPARE(stack()->count(), 2);
    QTRY_COMPARE(store->accounts().size(), 1);
    QCOMPARE(store->accounts().first()->email(), kNoTerminalsEmail);

    // The same e-mail in other letters leaves the store as it is.
    AppUtils::goToNextWithClearAllPage(loginScreen(), new QWidget);
    // The blank page replaced the home screen, and going back removes it as well. The login screen
    // is on top again and can take a second login in the same window.
    AppUtils::goBack(loginScreen());
    // The first login has changed the store by now. The number is kept so that the second login
    // can be shown to add no further change.
    const qsizetype changesBefore = changes.size();
    typeAndLogin(kNoTerminalsEmail.toUpper(), kNoTerminalsPassword, true);
    QTRY_COMPARE(stack()->count(), 2);
    // Waits until the second login is through. Checking that nothing changed while it was still
    // running would prove little.
    QTRY_VERIFY(!loginScreen()->isLoading());
    QCOMPARE(store->accounts().size(), 1);
    // The spelling remembered first is kept; the capitals do not replace it.
    QCOMPARE(store->accounts().first()->email(), kNoTerminalsEmail);
    QCOMPARE(changes.size(), changesBefore);
}

void TestSignIn::rememberedAccountsSheet()
{
    LoginRecordStore *store = m_login->root->rememberedLogins();
    LoginScreen *screen = loginScreen();
    // An empty store opens no sheet.
    QTest::mouseClick(screen->emailField(), Qt::LeftButton);
    QCOMPARE(stack()->count(), 1);

    // Store results come back on this thread: wait without blocking it.
    QFuture<WriteResult> second =
        store->rememberAccount(QStringLiteral("b@kitchen.test"), QStringLiteral("second & pass"));
    // The account starting with "b" is remembered first and the one starting with "a" second. The
    // sheet lists them in that order, which could not be told from sorting by e-mail if they had
    // been added the other way round.
    QFuture<WriteResult> first = store->rememberAccount(QStringLiteral("a@kitchen.test"), QStringLiteral("first=pass"));
    QTRY_VERIFY(second.isFinished() && first.isFinished());
    // A finished future only says that there is a result. Whether the account was written is in
    // the result itself.
    QVERIFY(second.result().ok() && first.result().ok());

    QTest::mouseClick(screen->emailField(), Qt::LeftButton);
    QCOMPARE(stack()->count(), 2);
    auto *sheet = stack()->findChild<RememberedAccountsSheet *>();
    QVERIFY(sheet);
    QCOMPARE(sheet->accountCount(), 2);
    // Key order, which is the order they were remembered in.
    QCOMPARE(sheet->findChild<QWidget *>(QStringLiteral("accountCard0"))->accessibleName(),
             QStringLiteral("b@kitchen.test"));

    // A tap on a card fills both fields and closes the sheet.
    QWidget *card = sheet->findChild<QWidget *>(QStringLiteral("accountCard1"));
    // The point near the upper left corner hits the card and not the delete button it contains.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 10));
    // The password arrives some time after the tap, so it is waited for. The e-mail is then in its
    // field as well and needs no wait.
    QTRY_COMPARE(screen->passwordField()->text(), QStringLiteral("first=pass"));
    QCOMPARE(screen->emailField()->text(), QStringLiteral("a@kitchen.test"));
    QVERIFY(screen->loginButton()->isEnabled());
    QTRY_COMPARE(stack()->count(), 1);

    // Delete forgets the account and closes the sheet.
    QTest::mouseClick(screen->emailField(), Qt::LeftButton);
    // The sheet is looked up again because the one found earlier has been closed, and its pointer
    // must not be used any more.
    sheet = stack()->findChild<RememberedAccountsSheet *>();
    QVERIFY(sheet);
    // Card 0 is the account remembered first, so the one starting with "a" must be left.
    auto *remove = sheet->findChild<QWidget *>(QStringLiteral("accountCard0"))->findChild<QToolButton *>();
    QTest::mouseClick(remove, Qt::LeftButton);
    QTRY_COMPARE(stack()->count(), 1);
    QCOMPARE(store->accounts().size(), 1);
    QCOMPARE(store->accounts().first()->email(), QStringLiteral("a@kitchen.test"));
}

void TestSignIn::pickRememberedAccount(int position)
{
    // Needs at least one remembered account: with an empty store the click opens no sheet and the
    // next check fails.
    QTest::mouseClick(loginScreen()->emailField(), Qt::LeftButton);
    auto *sheet = stack()->findChild<RememberedAccountsSheet *>();
    QVERIFY(sheet);
    QWidget *card = sheet->findChild<QWidget *>(QStringLiteral("accountCard%1").arg(position));
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 10));
    // Callers read the password field right after this returns, so both fields have to be filled
    // by the time the sheet is gone.
    QTRY_COMPARE(stack()->count(), 1);
}

void TestSignIn::rememberedPasswordIsNeverShown_data()
{
    // What the cook does to the password field after picking a remembered account:
    // a selection ("all", "all but the first character", or none), then Backspace
    // pressed `backspaces` times, then `typed` typed.
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("eyeWorks");

    // The eye works again only when no character of the remembered password is left. Deleting one
    // or adding some is not enough, and neither is replacing all but the first, since that one
    // still comes from the store.
    QTest::newRow("untouched") << "" << 0 << "" << false;
    QTest::newRow("last character deleted") << "" << 1 << "" << false;
    QTest::newRow("characters added") << "" << 0 << "xy" << false;
    QTest::newRow("all but the first replaced") << "all but first" << 0 << "typed" << false;
    // Forty is more than the 18 characters of the password used in the test, so the field is empty
    // well before the last Backspace, and the surplus ones do nothing.
    QTest::newRow("cleared with Backspace") << "" << 40 << "" << true;
    QTest::newRow("cleared and typed anew") << "" << 40 << "typed" << true;
    QTest::newRow("selected and deleted") << "all" << 1 << "" << true;
    // Typing over a full selection replaces the text in one step, so the screen cannot rely on
    // seeing an empty field in between.
    QTest::newRow("selected and typed over") << "all" << 0 << "typed" << true;
}

void TestSignIn::rememberedPasswordIsNeverShown()
{
    QFETCH(QString, selection);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(bool, eyeWorks);

    const QString stored = QStringLiteral("Back-Office#Secret");
    QFuture<WriteResult> remembered =
        m_login->root->rememberedLogins()->rememberAccount(QStringLiteral("a@kitchen.test"), stored);
    QTRY_VERIFY(remembered.isFinished());
    QVERIFY(remembered.result().ok());

    // The eye was already open for something typed before: picking the account hides it.
    LoginScreen *screen = loginScreen();
    QLineEdit *field = screen->passwordField();
    // Without something typed and shown first, the field would be hidden anyway and the check
    // after picking the account would prove nothing.
    QTest::keyClicks(field, QStringLiteral("earlier"));
    QTest::mouseClick(screen->eyeButton(), Qt::LeftButton);
    QCOMPARE(field->echoMode(), QLineEdit::Normal);

    pickRememberedAccount(0);
    QCOMPARE(field->text(), stored);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // Neither a tap nor a direct call shows it.
    QTest::mouseClick(screen->eyeButton(), Qt::LeftButton);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    // The disabled button swallows clicks, so the tap above tests the button alone. The direct
    // call tests that the screen itself refuses.
    screen->showPasswordText();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(!screen->eyeButton()->isEnabled());
    QVERIFY(screen->passwordFromStore());

    field->setFocus();
    // Puts the cursor at the end without a selection, so that Backspace takes the last character
    // and typed text is appended. Rows with a selection build it from here.
    QTest::keyClick(field, Qt::Key_End);
    if (selection == QLatin1String("all")) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    } else if (selection == QLatin1String("all but first")) {
        // Home and Right put the cursor after the first character, and End with Shift selects from
        // there to the end. What is typed next replaces everything but that first character.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
    }
    // With text selected, a single Backspace removes the whole selection, so "selected and
    // deleted" needs just one.
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);

    QCOMPARE(screen->eyeButton()->isEnabled(), eyeWorks);
    // The two are opposites in every row: the eye is disabled as long as the field counts as
    // filled from the store.
    QCOMPARE(screen->passwordFromStore(), !eyeWorks);
    // Where the eye is disabled this click has no effect, and the field must still be hidden.
    QTest::mouseClick(screen->eyeButton(), Qt::LeftButton);
    QCOMPARE(field->echoMode(), eyeWorks ? QLineEdit::Normal : QLineEdit::Password);
    if (!eyeWorks)
        return;
    // From here on the field is readable, so it may hold nothing but what was typed.
    QCOMPARE(field->text(), typed);
    // Undo and redo in the shown field never bring the remembered password back.
    for (int i = 0; i < 45; ++i) {
        // The longest row makes 40 Backspaces and types 5 characters. Even if each were an undo
        // step of its own, 45 undos would go back through all of them.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        // Undoing the Backspaces one by one would bring the password back from its start. The
        // first three characters are therefore enough to notice even a partial return, and the
        // check runs after each step, not just at the end.
        QVERIFY2(!field->text().contains(stored.left(3)), qPrintable(field->text()));
    }
    for (int i = 0; i < 45; ++i) {
        // Redo goes forward through the same edits and is checked in the same way, step by step.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(!field->text().contains(stored.left(3)), qPrintable(field->text()));
    }
    // The field stayed readable during all these steps. Had it been hidden again, the checks above
    // would have said nothing about what the cook could see.
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
}

void TestSignIn::unencryptedNote_data()
{
    QTest::addColumn<QString>("backOffice");
    QTest::addColumn<bool>("shown");

    // The note depends on two things: plain http, and a host outside this machine. The first five
    // rows are plain http to this machine, and the two with https show that encryption alone is
    // enough to leave the note out.
    QTest::newRow("IPv4 loopback") << "http://127.0.0.1:8080" << false;
    QTest::newRow("elsewhere in 127/8") << "http://127.40.3.9:8080" << false;
    QTest::newRow("localhost") << "http://localhost:8080" << false;
    // Host names do not depend on upper and lower case, so this spelling must count as this
    // machine too.
    QTest::newRow("localhost in capitals") << "http://LocalHost:8080" << false;
    QTest::newRow("IPv6 loopback") << "http://[::1]:8080" << false;
    QTest::newRow("https on the network") << "https://192.168.1.20:8080" << false;
    QTest::newRow("https by name") << "https://backoffice.example" << false;
    QTest::newRow("http on the network") << "http://192.168.1.20:8080" << true;
    QTest::newRow("http by name") << "http://backoffice.example:8080/api" << true;
    // The loopback range covers every address whose first number is 127, so one starting with 128
    // is already outside.
    QTest::newRow("just past 127/8") << "http://128.0.0.1" << true;
    // The whole host name has to match. A test for how it begins would take this host for the
    // local machine.
    QTest::newRow("a name that only starts with localhost") << "http://localhost.example" << true;
    QTest::newRow("IPv6 on the network") << "http://[2001:db8::20]:8080" << true;
    QTest::newRow("all addresses") << "http://0.0.0.0:8080" << true;
}

void TestSignIn::unencryptedNote()
{
    QFETCH(QString, backOffice);
    QFETCH(bool, shown);
    // The rule is checked by itself first and then through the label, so a failure shows which of
    // the two is wrong.
    QCOMPARE(UnencryptedAddress::leavesThisMachine(backOffice), shown);

    ServiceAddresses addresses = m_demo->addresses();
    addresses.backOffice = backOffice;
    // The smallest kitchen panel, where the form has the least room.
    m_login.reset();
    // Opened here directly because reopen() has a fixed window size. As there, the old window is
    // gone before the new one is made.
    m_login = openLoginWindow(*m_home, MainWindow::minimumWindowSize, addresses);
    QVERIFY(m_login);
    auto *screen = qobject_cast<LoginScreen *>(m_login->window->pageStack()->rootPage());
    QLabel *note = screen->unencryptedNote();
    QCOMPARE(note->isVisible(), shown);
    // A hidden note has no place in the layout to measure, so the rest is for the shown ones.
    if (!shown)
        return;
    QCOMPARE(note->text(), QStringLiteral("Plain http: the password will be sent unencrypted."));
    // One whole line, under the Login button.
    QTRY_VERIFY(note->mapTo(screen, QPoint(0, 0)).y()
                >= screen->loginButton()->mapTo(screen, QPoint(0, screen->loginButton()->height())).y());
    // A label narrower than its size hint would have its text cut off. The failure message gives
    // the width it had.
    QVERIFY2(note->width() >= note->sizeHint().width(), qPrintable(QString::number(note->width())));
    // Less than two line heights means that the text did not wrap.
    QVERIFY(note->height() < 2 * note->fontMetrics().height());
}

void TestSignIn::specialCharactersReachTheBackOffice()
{
    // Each of the special characters means something in a query: an ampersand ends a value, an
    // equals sign separates it from its name, and a plus is often read as a space. Left unescaped,
    // they would change the password on the way.
    const QString password = QStringLiteral("Tea & Toast=4+2");
    typeAndLogin(QStringLiteral("nightshift@copperpot.test"), password);
    // Accepted: the back office read the password exactly as typed.
    QTRY_COMPARE(stack()->count(), 2);
    const QJsonArray log = m_demo->requests({{"path", "/api/UserMaster/AdminUserPOSLogin"}});
    QCOMPARE(log.size(), 1);
    const QString url = log.first().toObject().value(QStringLiteral("url")).toString();
    // Space becomes %20, the ampersand %26, the equals sign %3D and the plus %2B. The pattern
    // includes the ampersands on both sides, so nothing may stand before or after the value.
    QVERIFY2(url.contains(QStringLiteral("&pwd=Tea%20%26%20Toast%3D4%2B2&")), qPrintable(url));
    QVERIFY2(url.contains(QStringLiteral("email_id=nightshift%40copperpot.test&")), qPrintable(url));
    // The device id is sent as a bare name, without an equals sign or a value, and the order of
    // the parameters is part of the check.
    QVERIFY(url.contains(QStringLiteral("&device_type=2&device_id&login_datetime=")));
}

void TestSignIn::formFitsEveryWindowSize_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("panelShows");
    QTest::newRow("800x600") << QSize(800, 600) << true;
    QTest::newRow("1366x768") << QSize(1366, 768) << true;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << true;
    // The only row below 600 in height, and so the only one that reaches the scrolling checks at
    // the end of the test.
    QTest::newRow("lower than the form") << QSize(800, 360) << true;
    // Below the window's own minimum, on a screen smaller than that.
    QTest::newRow("too narrow for both") << QSize(560, 600) << false;
}

void TestSignIn::formFitsEveryWindowSize()
{
    QFETCH(QSize, window);
    QFETCH(bool, panelShows);
    MainWindow *shown = m_login->window.get();
    // The window's own minimum would stop the resize short of 800 by 360 or 560 by 600, and the
    // size check below would then fail.
    shown->setMinimumSize(0, 0);
    shown->resize(window);
    QTRY_COMPARE(shown->size(), window);
    LoginScreen *screen = loginScreen();
    auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("loginScroll"));
    QVERIFY(scroll);
    // Six tenths for the panel, four for the form; too narrow for both, the form alone.
    QTRY_COMPARE(screen->findChild<QWidget *>(QStringLiteral("terminalLeftPanel"))->isVisible(), panelShows);
    // At 800 wide the form gets 800 * 4 / 10 = 320, at 1366 it gets 546 after the division drops
    // the rest. Two pixels either way allow for rounding in the layout. Without the panel, the
    // form takes all 560.
    QTRY_VERIFY2(qAbs(scroll->width() - (panelShows ? window.width() * 4 / 10 : window.width())) <= 2,
                 qPrintable(QString::number(scroll->width())));
    const QWidget *viewport = scroll->viewport();
    // Written as a function because the layout may still be settling: the QTRY macro calls it
    // again and again until it holds or time runs out.
    const auto fitsAcross = [&] {
        for (QWidget *control : QList<QWidget *>{screen->emailField(), screen->passwordField(), screen->rememberMeBox(),
                                                 screen->loginButton()}) {
            // Positions are taken relative to the viewport, so they tell what is really visible
            // and not where a control lies in the scrolled form.
            const QRect inViewport(control->mapTo(viewport, QPoint(0, 0)), control->size());
            // QRect::right() is the last column inside the rectangle, left + width - 1. It may be
            // at most the viewport's width minus one, hence the >= here.
            if (inViewport.left() < 0 || inViewport.right() >= viewport->width())
                return false;
        }
        return true;
    };
    QTRY_VERIFY(fitsAcross());
    // Too low for the form: it scrolls, and a tapped field comes into view.
    if (window.height() < 600) {
        // A scroll bar has a range above zero only if the content is taller than the viewport.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QTest::mouseClick(screen->passwordField(), Qt::LeftButton);
        // The position is read after the click, since bringing the field into view moves it. There
        // is no wait, so the scrolling has to happen while the click is handled.
        const QRect field(screen->passwordField()->mapTo(viewport, QPoint(0, 0)), screen->passwordField()->size());
        QVERIFY(viewport->rect().contains(field));
    }
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
