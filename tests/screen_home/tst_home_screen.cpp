// SPDX-License-Identifier: GPL-3.0-or-later
#include "constants/app_colors.h"
#include "controller/home_controller.h"
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "recording_http_server.h"
#include "screen/boards/served_page.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/home/logout_dialog.h"
#include "screen/home/minute_clock.h"
#include "screen/main_window.h"
#include "screen/outbox/outbox_badge.h"
#include "screen/outbox/outbox_sheet.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "startup/app_translations.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"
#include "ticket_json.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

using Operation = HomeController::Operation;

// The home screen with a back office on loopback that answers from a table and a
// live address on a closed port, so that only the ticket requests matter.
class TestHomeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnKotWithEmptyCounts();
    void headerSpeaksTheKitchensLanguage_data();
    void headerSpeaksTheKitchensLanguage();
    void captionsFollowTheirOwnLists_data();
    void captionsFollowTheirOwnLists();
    void tapFetchesAgain_data();
    void tapFetchesAgain();
    void finishedTabsShareOneBoard();
    void cancelClosesTheDialogOnly();
    void logout_data();
    void logout();
    void waitingChangesShowAndAskBeforeLogout();
    void refusedChangeIsARedToast();
    void minuteClockAimsAtTheNextMinute_data();
    void minuteClockAimsAtTheNextMinute();

private:
    using Answer = RecordingHttpServer::Answer;

    // The window with a home screen, as the first screen or above another one.
    HomeScreen *openHome(bool asFirstScreen = true);
    // Waits until the five start-up fetches (four counts and the live list) are over.
    bool waitForStartUp();
    // The click is delivered directly to the button, so whatever it does synchronously can be
    // checked on the next line.
    static void tap(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<RecordingHttpServer> m_backOffice;
    // Keyed by the full request target, query included. A target without an entry gets a default
    // answer, and a changed entry takes effect with the next request.
    QHash<QByteArray, Answer> m_answers;
    // Filled by init() and read by openHome(), since the root is made there and not in init().
    ServiceAddresses m_addresses;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    // The boards' fetches, and the live list's.
    std::unique_ptr<QSignalSpy> m_settled;
    // Kept apart from m_settled because the live list is fetched by LiveFeed and the boards' lists
    // by HomeController. waitForStartUp() needs both.
    std::unique_ptr<QSignalSpy> m_liveSettled;
};

namespace {

// The whole target, which must match what the program sends byte for byte, including the "?&",
// because answers are looked up by it.
const QByteArray kLive = "/api/MenuMaster/GetPoskotForShop?&shop_id=42";
const QByteArray kCancelled = "/api/MenuMaster/GetCancelledPosKot?shop_id=42";

QByteArray statusTarget(int statusId)
{
    return "/api/MenuMaster/GetPoskotOrderByStatus?shop_id=42&status_id=" + QByteArray::number(statusId);
}

// The request that a tap on a tab causes. The first tab asks by status 0, not for the live list,
// and the fourth has an address of its own; tab 1, for instance, asks for status 3.
QByteArray targetOfTab(int index)
{
    return index == 0 ? statusTarget(0) : index == 3 ? kCancelled : statusTarget(HomeScreen::statusIdOfTab(index));
}

// `count` tickets of distinct orders.
QByteArray tickets(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        // K-1 belongs to order 101, K-2 to order 102 and so on. The test of waiting changes uses
        // the pair K-1 and 101.
        list.append(TicketJson(QStringLiteral("K-%1").arg(i)).orderId(QString::number(100 + i)).kotStatus("Pending"));
    }
    return TicketJson::answer(list);
}

// The captions in tab order, so that one comparison covers all tabs and also shows a count that
// landed on the wrong one.
QStringList captions(const HomeScreen *home)
{
    QStringList texts;
    for (int index = 0; index < HomeScreen::tabCount; ++index)
        texts.append(home->tabAt(index)->caption());
    return texts;
}

// Listening on port 0 lets the system pick a free port. The server is destroyed on return, which
// closes the port again, so connections to it are refused.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The captions with no counts. Tests copy this list and replace the one entry they expect to
// differ; the two spaces before the bracket are part of the text.
const QStringList kEmptyCaptions{"KOT  (0)", "Served KOT  (0)", "Pending KOT  (0)", "Cancel KOT  (0)",
                                 "Cancel Items  (0)"};

} // namespace

void TestHomeScreen::initTestCase()
{
    Typeface::load();
}

// Prepares the server, the addresses and the stored login, but makes no screen. Each test sets its
// answers first and then calls openHome(), which starts the fetches.
void TestHomeScreen::init()
{
    m_home = std::make_unique<TempHome>();
    m_backOffice = std::make_unique<RecordingHttpServer>();
    m_answers.clear();
    m_backOffice->setScript(
        [this](const RecordingHttpServer::Request &request) { return m_answers.value(request.target, Answer()); });
    m_addresses.backOffice = m_backOffice->baseUrl();
    m_addresses.notify = m_backOffice->baseUrl();
    m_addresses.live = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    // Must be in place before the root and the page are made. Shop 42 is the shop_id in the
    // expected targets, and the terminal name is what the header has to show.
    QVERIFY(writeTextFile(m_home->configPath("Ravelmoor/RavelmoorKDS.ini"),
                          "[General]\nisLogin=true\nshopId=42\nterminalName=Grill Station\n"));
    // QtTest forgets these patterns at the end of each test function, so they are registered in
    // init() and not once for the whole run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^getSocketData error: ")));
}

// The spies go before the objects they watch, and the window before the root its pages use.
// Running it twice does no harm, since resetting an empty pointer does nothing; the language test
// calls it itself.
void TestHomeScreen::cleanup()
{
    m_liveSettled.reset();
    m_settled.reset();
    m_window.reset();
    m_pages.reset();
    m_root.reset();
    m_backOffice.reset();
    m_home.reset();
}

HomeScreen *TestHomeScreen::openHome(bool asFirstScreen)
{
    // The parts come first so that the start-up fetches can be watched.
    m_root = makeTestRoot(m_addresses);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    // Both spies must be connected before homePage() is called, or a start-up fetch could settle
    // unseen and waitForStartUp() would wait in vain.
    m_settled = std::make_unique<QSignalSpy>(&m_root->boards(), &HomeController::operationSettled);
    m_liveSettled = std::make_unique<QSignalSpy>(&m_root->live(), &LiveFeed::fetchSettled);
    HomeScreen *home = m_pages->homePage();
    if (asFirstScreen) {
        m_window = std::make_unique<MainWindow>(home, m_root->kitchen());
    } else {
        // Here a plain label is the root of the stack and the home screen is put above it, the
        // case in which logging out has to drop the home screen.
        m_window = std::make_unique<MainWindow>(new QLabel(QStringLiteral("first screen")), m_root->kitchen());
        AppUtils::goToNextWithClearAllPage(m_window->pageStack(), home);
    }
    m_window->resize(1600, 900);
    m_window->show();
    return home;
}

bool TestHomeScreen::waitForStartUp()
{
    // Other operations may settle on the same signal, so only the count fetches are added up: a
    // comparison that holds adds one. Four of them and at least one live fetch mean start-up is
    // over.
    auto done = [this] {
        int counts = 0;
        for (const QList<QVariant> &arguments : std::as_const(*m_settled))
            counts += arguments.at(0).value<Operation>() == Operation::CountFetch;
        return counts >= 4 && !m_liveSettled->isEmpty();
    };
    // Gives false after ten seconds and does not fail the test by itself, so callers wrap it in
    // QVERIFY.
    return QTest::qWaitFor(done, 10000);
}

void TestHomeScreen::headerSpeaksTheKitchensLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    // Only the shape is checked, since the header shows the real time. In the German row "5.3.2026
    // 09:05" would fit, with three spaces between date and time.
    QTest::addColumn<QString>("clock"); // the header's date and time, as a pattern
    QTest::addColumn<QStringList>("tabs");

    QTest::newRow("de") << QByteArray("de") << "^\\d{1,2}\\.\\d{1,2}\\.\\d{4}   \\d{2}:\\d{2}$"
                        << QStringList{"Bons", "Serviert", "Offen", "Storniert", "Storno-Posten"};
    QTest::newRow("es") << QByteArray("es") << "^\\d{1,2}/\\d{1,2}/\\d{4}   \\d{1,2}:\\d{2}$"
                        << QStringList{"Comandas", "Servidas", "Pendientes", "Anuladas", "Platos anulados"};
    QTest::newRow("fr") << QByteArray("fr") << "^\\d{2}/\\d{2}/\\d{4}   \\d{2}:\\d{2}$"
                        << QStringList{"Bons", "Servis", "En attente", "Annulés", "Plats annulés"};
}

void TestHomeScreen::headerSpeaksTheKitchensLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, clock);
    QFETCH(QStringList, tabs);
    // Written before openHome() makes the root, so that the settings find the language when they
    // are first read.
    QVERIFY(writeTextFile(KitchenSettings::defaultFilePath(), "[General]\nlanguage=" + language + "\n"));
    // As the program does it: the language the settings resolved, before the first page.
    const AppTranslations translations(KitchenSettings(KitchenSettings::defaultFilePath()).languageInUse());
    // With the answers held back, no fetch can change the header or the captions while they are
    // read.
    Answer held;
    held.hold = true;
    m_backOffice->setScript([held](const RecordingHttpServer::Request &) { return held; });
    HomeScreen *home = openHome();

    QVERIFY2(home->dateLabel()->text().contains(QRegularExpression(clock)), qPrintable(home->dateLabel()->text()));
    // The space after the name makes the whole word count, so a longer name with the same
    // beginning fails. The number behind it is left open.
    for (int index = 0; index < HomeScreen::tabCount; ++index)
        QVERIFY2(home->tabAt(index)->caption().startsWith(tabs.at(index) + QLatin1Char(' ')),
                 qPrintable(home->tabAt(index)->caption()));
    // The pages go before the translations do.
    cleanup();
}

void TestHomeScreen::startsOnKotWithEmptyCounts()
{
    // No answer arrives while the captions are read.
    Answer held;
    held.hold = true;
    m_backOffice->setScript([held](const RecordingHttpServer::Request &) { return held; });
    HomeScreen *home = openHome();

    QCOMPARE(captions(home), kEmptyCaptions);
    QCOMPARE(home->selectedTab(), 0);
    QVERIFY(home->tabAt(0)->isSelected());
    for (int index = 1; index < HomeScreen::tabCount; ++index)
        QVERIFY(!home->tabAt(index)->isSelected());
    // Compared by class name, which needs neither the board's header nor a cast.
    QCOMPARE(home->board()->metaObject()->className(), "KotTab");
    QCOMPARE(home->terminalName(), QStringLiteral("Grill Station"));
    // Without a language in the settings the header uses the form "2026-12-14   09:05 AM".
    QVERIFY(home->dateLabel()->text().contains(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}   \\d{2}:\\d{2} [AP]M$"))));

    // The four counts and the live list (each on its own connection, so in any
    // order on arrival); the board adds nothing yet.
    QTRY_COMPARE(m_backOffice->requests().size(), 5);
    QList<QByteArray> targets;
    for (const auto &request : m_backOffice->requests())
        targets.append(request.target);
    // Statuses 3, 1 and 4 belong to the tabs 1, 2 and 4; the cancelled tickets and the live list
    // have their own addresses.
    QList<QByteArray> expected{statusTarget(3), statusTarget(1), kCancelled, statusTarget(4), kLive};
    // Sorting both lists takes the order of arrival out of the comparison but still notices a
    // double or a wrong request.
    std::sort(targets.begin(), targets.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(targets, expected);
}

void TestHomeScreen::captionsFollowTheirOwnLists_data()
{
    // Each row fills one list and names the tab that must show its count; the number in the
    // caption also decides how many tickets are served.
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");

    QTest::newRow("live list") << kLive << 0 << "KOT  (5)";
    QTest::newRow("served") << statusTarget(3) << 1 << "Served KOT  (2)";
    QTest::newRow("pending") << statusTarget(1) << 2 << "Pending KOT  (4)";
    QTest::newRow("cancelled tickets") << kCancelled << 3 << "Cancel KOT  (1)";
    QTest::newRow("cancelled items") << statusTarget(4) << 4 << "Cancel Items  (3)";
}

void TestHomeScreen::captionsFollowTheirOwnLists()
{
    QFETCH(QByteArray, target);
    QFETCH(int, tab);
    QFETCH(QString, caption);

    // Only this list has tickets; the other answers hold no list and count as none.
    const int count = caption.section(QLatin1Char('('), 1).chopped(1).toInt();
    // The count is cut out of the expected caption: "KOT  (5)" leaves "5)" and then 5, so five
    // tickets are served.
    m_answers[target].body = tickets(count);
    HomeScreen *home = openHome();
    QVERIFY(waitForStartUp());

    QStringList expected = kEmptyCaptions;
    expected[tab] = caption;
    QCOMPARE(captions(home), expected);
    // The accessible name must carry the count as well, so that a screen reader tells the same as
    // the caption.
    QCOMPARE(home->tabAt(tab)->accessibleName(), caption);

    // A change of another list leaves this caption alone; a change of its own list
    // shows at once, without a tap.
    m_answers[target].body = tickets(count + 1);
    // Counts both spies together, so the wait below works the same whichever of the two fetches
    // the row starts.
    const qsizetype before = m_settled->size() + m_liveSettled->size();
    // The live list is refreshed through its feed, the others through the controller by status id.
    // Neither way touches a tab, so the caption must follow the data alone.
    if (target == kLive)
        m_root->live().refresh();
    else
        m_root->boards().getTabBarLength(QString::number(HomeScreen::statusIdOfTab(tab)));
    QTRY_COMPARE(m_settled->size() + m_liveSettled->size(), before + 1);
    // Keeps the text before the bracket with its spaces and puts the new number behind it: "KOT
    // (5)" becomes "KOT  (6)".
    expected[tab] = caption.section(QLatin1Char('('), 0, 0) + QStringLiteral("(%1)").arg(count + 1);
    QCOMPARE(captions(home), expected);
}

void TestHomeScreen::tapFetchesAgain_data()
{
    // Tabs 1, 3 and 4 name the same class, as one kind of board serves all finished lists.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("board");

    QTest::newRow("KOT") << 0 << "KotTab";
    QTest::newRow("Served KOT") << 1 << "ServedPage";
    QTest::newRow("Pending KOT") << 2 << "PendingTab";
    QTest::newRow("Cancel KOT") << 3 << "ServedPage";
    QTest::newRow("Cancel Items") << 4 << "ServedPage";
}

void TestHomeScreen::tapFetchesAgain()
{
    QFETCH(int, tab);
    QFETCH(QString, board);

    HomeScreen *home = openHome();
    // Start-up has to be over first, so that its requests are not taken for those of the tap.
    QVERIFY(waitForStartUp());
    tap(home->tabAt(tab));
    QCOMPARE(home->selectedTab(), tab);
    for (int index = 0; index < HomeScreen::tabCount; ++index) {
        // The selection is kept in two places, the tab widgets and the tab list, and both must
        // agree after a tap.
        QCOMPARE(home->tabAt(index)->isSelected(), index == tab);
        QCOMPARE(home->tabList().at(index).isSelected, index == tab);
    }
    QCOMPARE(QString::fromLatin1(home->board()->metaObject()->className()), board);

    // The selected tab again: the same board, and its list is fetched once more.
    QPointer<QWidget> shown = home->board();
    // Forgets the requests so far, so that a match below comes from after this point.
    m_backOffice->clearRequests();
    tap(home->tabAt(tab));
    QCOMPARE(home->board(), shown.data());
    const QByteArray target = targetOfTab(tab);
    // Looks for the target among all requests instead of expecting exactly one, because a tap may
    // cause others beside it.
    auto askedFor = [this](const QByteArray &target) {
        for (const auto &request : m_backOffice->requests()) {
            if (request.target == target)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(askedFor(target));
}

void TestHomeScreen::finishedTabsShareOneBoard()
{
    HomeScreen *home = openHome();
    // A QPointer turns null when its object is destroyed, which lets the test see the board go
    // without touching freed memory.
    QPointer<QWidget> live = home->board();

    tap(home->tabAt(1));
    // The live board may be deleted later from the event loop, so its end is awaited.
    QVERIFY(QTest::qWaitFor([&] { return live.isNull(); }, 5000)); // the live board went away
    auto *served = qobject_cast<ServedPage *>(home->board());
    QVERIFY(served);
    QCOMPARE(served->statusId(), 3);
    // Pairs of tab and status id. The order moves across all three tabs and ends on the first, and
    // each step must keep the same widget and change its status.
    for (const auto &[tab, statusId] : std::initializer_list<std::pair<int, int>>{{3, 5}, {4, 4}, {1, 3}}) {
        tap(home->tabAt(tab));
        QCOMPARE(home->board(), served);
        QCOMPARE(served->statusId(), statusId);
    }

    QPointer<ServedPage> kept(served);
    tap(home->tabAt(2));
    QCOMPARE(home->board()->metaObject()->className(), "PendingTab");
    // No wait here: the shared board must be gone by the time the tap returns.
    QVERIFY(kept.isNull());
    tap(home->tabAt(0));
    QCOMPARE(home->board()->metaObject()->className(), "KotTab");
}

void TestHomeScreen::cancelClosesTheDialogOnly()
{
    HomeScreen *home = openHome();
    PageStack *stack = m_window->pageStack();
    // Both ways out of the dialog are tried on the same home screen, so the second round also
    // shows that the dialog can be opened again.
    for (const bool tapOutside : {false, true}) {
        tap(home->logoutButton());
        QCOMPARE(stack->count(), 2);
        // The stack's second layer holds the dialog as a descendant. The layer itself is what a
        // tap outside the dialog lands on.
        auto *dialog = stack->widgetAt(1)->findChild<LogoutDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->questionLabel()->text(), QStringLiteral("Are You Sure You Want to Logout?"));
        if (tapOutside)
            QTest::mouseClick(stack->widgetAt(1), Qt::LeftButton, {}, QPoint(5, 5));
        else
            tap(dialog->cancelButton());
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->currentPage(), home);
        // The stored login must still be set, as nothing may be cleared before the question is
        // answered with yes.
        QVERIFY(LoginPreferences::readBool(LoginPreferences::isLoginKey));
    }
}

void TestHomeScreen::logout_data()
{
    // Whether home is the root decides if it survives the logout; the failing store shows that
    // logging out goes on when the preferences can't be written.
    QTest::addColumn<bool>("asFirstScreen");
    QTest::addColumn<bool>("storeFails");

    QTest::newRow("home is the first screen") << true << false;
    QTest::newRow("home above the first screen") << false << false;
    QTest::newRow("preference store fails") << true << true;
}

void TestHomeScreen::logout()
{
    QFETCH(bool, asFirstScreen);
    QFETCH(bool, storeFails);

    // The text has no meaning to the program. It is compared byte for byte at the end to show that
    // logging out leaves this file alone.
    const QByteArray remembered = "remembered accounts, left as they are";
    const QString rememberedPath = m_home->documentsPath() + QStringLiteral("/offlinesaveadminlogindata.store");
    QVERIFY(writeTextFile(rememberedPath, remembered));
    m_answers[kLive].body = tickets(2);

    HomeScreen *home = openHome(asFirstScreen);
    QVERIFY(waitForStartUp());
    LiveFeed *live = &m_root->live();
    QVERIFY(live->tickTimer() && live->tickTimer()->isActive());
    PageStack *stack = m_window->pageStack();
    QWidget *firstScreen = stack->rootPage();

    // Done after start-up, so that the screen could still read its login normally and only the
    // logout meets the broken store.
    if (storeFails) {
        // The preference folder turns into a file: nothing can be written any more.
        QVERIFY(QDir(m_home->configPath("Ravelmoor")).removeRecursively());
        QVERIFY(writeTextFile(m_home->configPath("Ravelmoor"), "not a folder"));
        // Registered before the tap, because the warning comes during the logout. Its absence
        // would fail the test as well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^shared prefs error: cannot write ")));
    }

    // The login screen is on top before the preferences change.
    std::optional<bool> isLoginWhenShown;
    connect(stack, &PageStack::changed, this, [&] {
        if (stack->count() == 2 && !stack->isDialogAt(1) && !isLoginWhenShown)
            isLoginWhenShown = LoginPreferences::readBool(LoginPreferences::isLoginKey);
    });
    tap(home->logoutButton());
    // Taken from the top of the stack, since the dialog's index depends on whether home is the
    // first screen.
    auto *dialog = stack->widgetAt(stack->count() - 1)->findChild<LogoutDialog *>();
    QVERIFY(dialog);
    tap(dialog->yesButton());

    // Two pages in both cases: the first screen with the login screen above it. A home screen that
    // was not the root has been replaced.
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->rootPage(), firstScreen);
    QCOMPARE(stack->currentPage()->metaObject()->className(), "LoginScreen");
    // With a working store the login is still set when the login screen appears, and is cleared
    // afterwards. With the folder gone there is nothing left to read, so the value is false.
    QCOMPARE(isLoginWhenShown, std::optional<bool>(!storeFails));
    if (!storeFails) {
        // A fresh QSettings on the same path reads what was stored; no key at all may remain, not
        // just the login flag.
        QSettings file(LoginPreferences::filePath(), QSettings::IniFormat);
        QCOMPARE(file.allKeys(), QStringList());
    }

    // A home screen above the first screen is dropped; the live list stays with its timer.
    QPointer<HomeScreen> guard(home);
    // As the first screen, home stays below the login screen and the condition holds at once.
    // Otherwise the wait lasts until home is deleted.
    QVERIFY(QTest::qWaitFor([&] { return guard.isNull() != asFirstScreen; }, 5000));
    // The feed belongs to the root and not to the home screen, so its timer must outlive the
    // logout.
    QVERIFY(live->tickTimer()->isActive());
    QFile store(rememberedPath);
    QVERIFY(store.open(QIODevice::ReadOnly));
    QCOMPARE(store.readAll(), remembered);
}

void TestHomeScreen::waitingChangesShowAndAskBeforeLogout()
{
    m_answers[kLive].body = tickets(2);
    int updates = 0;
    // Replaces the script from init(): changes get a 503 and are counted, while all other requests
    // are still answered from the table.
    m_backOffice->setScript([this, &updates](const RecordingHttpServer::Request &request) {
        if (!request.target.startsWith("/api/MenuMaster/updatePoskotOrder"))
            return m_answers.value(request.target, Answer());
        ++updates;
        Answer unavailable;
        unavailable.status = 503;
        return unavailable;
    });
    HomeScreen *home = openHome();
    QVERIFY(waitForStartUp());
    auto *badge = home->findChild<OutboxBadge *>(QStringLiteral("outboxBadge"));
    QVERIFY(badge);
    QVERIFY(!badge->isVisible());

    // Two changes the back office can't take: the header counts them, in amber.
    KitchenChanges *changes = &m_root->changes();
    Outbox *outbox = &m_root->outbox();
    // Registered before the change is made, since the warning follows the first failed attempt.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^\"K-1\": item \"7\" → Ready waits for the back "
                                                           "office \\(the server answered with status "
                                                           "503\\)")));
    // One change of an item and one of its whole ticket, both for K-1. They must stay two entries
    // and keep this order.
    changes->updateStatus(QStringLiteral("K-1"), QStringLiteral("7"), ItemStatus::Ready, QStringLiteral("42"),
                          QStringLiteral("101"));
    changes->updateKotStatus(QStringLiteral("K-1"), TicketStage::Complete, QStringLiteral("42"), QStringLiteral("101"));
    QTRY_VERIFY(badge->isVisible());
    QCOMPARE(badge->text(), QStringLiteral("2 changes waiting"));
    QCOMPARE(badge->accessibleName(), badge->text());
    // Sampled at an eighth of the width and half the height, near the left end, to meet the fill
    // and not the text.
    QCOMPARE(badge->grab().toImage().pixelColor(badge->width() / 8, badge->height() / 2), QColor(AppColors::amber));

    // A tap lists them, oldest first; "Send now" tries again at once.
    QTRY_COMPARE(updates, 1);
    // The server counts a request before its answer has been handled, so the recorded attempt is
    // awaited separately.
    QTRY_COMPARE(outbox->entries().first().record.attempts, 1);
    PageStack *stack = m_window->pageStack();
    tap(badge);
    QCOMPARE(stack->count(), 2);
    auto *sheet = stack->widgetAt(1)->findChild<OutboxSheet *>();
    QVERIFY(sheet);
    QTableWidget *table = sheet->table();
    // The rows must exist before row() reads them, as it uses each cell without checking for null.
    QTRY_COMPARE(table->rowCount(), 2);
    auto row = [table](int index) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(index, column)->text());
        return cells;
    };
    // The third column joins the number of attempts with the time to the next one. The seconds
    // change, so only the beginning is compared.
    QTRY_VERIFY(row(0).at(2).startsWith(QStringLiteral("1, next in ")));
    QCOMPARE(row(0).mid(0, 2), (QStringList{"K-1", "item 7 → Ready"}));
    QCOMPARE(row(0).at(3), QStringLiteral("the server answered with status 503"));
    // The second change has not been tried: no attempts, and no error to show.
    QCOMPARE(row(1).mid(0, 4), (QStringList{"K-1", "ticket → Complete", "0", ""}));
    // Must not wait for the planned retry. Again just one request goes out, because the first
    // change fails once more.
    tap(sheet->sendNowButton());
    QTRY_COMPARE(updates, 2);
    QTRY_VERIFY(row(0).at(2).startsWith(QStringLiteral("2, next in ")));
    AppUtils::goBack(sheet);
    QCOMPARE(stack->count(), 1);

    // Logout asks with the count; the changes stay for the next sign-in.
    tap(home->logoutButton());
    auto *dialog = stack->widgetAt(stack->count() - 1)->findChild<LogoutDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->questionLabel()->text(),
             QStringLiteral("2 changes have not reached the back office yet. Log out anyway?"));
    tap(dialog->yesButton());
    QCOMPARE(stack->currentPage()->metaObject()->className(), "LoginScreen");
    // Logging out stops the sending but keeps both entries.
    QVERIFY(!outbox->isSending());
    QCOMPARE(outbox->size(), 2);
}

void TestHomeScreen::refusedChangeIsARedToast()
{
    HomeScreen *home = openHome();
    QVERIFY(waitForStartUp());
    Answer refused;
    refused.status = 409;
    // Set after start-up, so the refusal meets the change and not the first fetches.
    m_backOffice->setScript([refused](const RecordingHttpServer::Request &) { return refused; });
    // Unlike a 503, which keeps a change waiting, a 409 is final and the change is dropped.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\"KOT-12\": the back office refused the "
                                                                         "change \\(409\\), which is dropped")));
    m_root->changes().updateKotStatus(QStringLiteral("KOT-12"), TicketStage::Finish, QStringLiteral("42"),
                                      QStringLiteral("1012"));
    ToastBanner *toast = nullptr;
    // The answer and the toast come later from the event loop, so the search is repeated. The
    // extra brackets keep the assignment inside the macro's condition.
    QTRY_VERIFY((toast = home->window()->findChild<ToastBanner *>()));
    QCOMPARE(toast->text(), QStringLiteral("KOT-12: the back office refused the change (409)"));
    QCOMPARE(toast->background(), ThemePalette::light().failureToast.fill);
}

void TestHomeScreen::minuteClockAimsAtTheNextMinute_data()
{
    // Each row gives a time of day and the range for the remaining milliseconds. The ranges allow
    // some slack for the timer and for the time that passes before it is read.
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("atMostMs");

    // Exactly on the minute the clock must aim a full 60000 ms ahead and not fire at once.
    QTest::newRow("on the minute") << QTime(9, 5, 0) << 59900 << 60100;
    // From 30.250 s there are 29750 ms left to the next minute.
    QTest::newRow("mid-minute") << QTime(9, 5, 30, 250) << 29650 << 29800;
    // Here 40 ms are left, short enough for the test to wait for the signal itself.
    QTest::newRow("just before the minute") << QTime(9, 5, 59, 960) << 0 << 100;
}

void TestHomeScreen::minuteClockAimsAtTheNextMinute()
{
    QFETCH(QTime, now);
    QFETCH(int, atLeastMs);
    QFETCH(int, atMostMs);

    // The time source is passed in and always returns the row's time, so the result does not
    // depend on when the test runs.
    MinuteClock clock(nullptr, [now] { return QDateTime(QDate(2026, 12, 14), now); });
    QVERIFY2(clock.remainingTime() >= atLeastMs && clock.remainingTime() <= atMostMs,
             qPrintable(QString::number(clock.remainingTime())));
    // True for the last row alone; the other two would need half a minute or more to fire.
    if (atMostMs <= 100) {
        // It announces the minute and aims again.
        QSignalSpy started(&clock, &MinuteClock::minuteStarted);
        QVERIFY(started.wait(2000));
        // The timer must be running again after the signal.
        QVERIFY(clock.remainingTime() >= 0);
    }
}

// Provides main() with a QApplication, which the widgets need. The moc output follows because the
// class is defined in this .cpp.
QTEST_MAIN(TestHomeScreen)
#include "theme/theme_palette.h"
#include "tst_home_screen.moc"
