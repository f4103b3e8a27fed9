// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/dialog_overlay.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "screen/main_window.h"
#include "settings/kitchen_settings.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

// Opens a real MainWindow on an empty root page and checks what the page stack does with pages,
// dialogs and toasts. init() builds a fresh window for each test and cleanup() takes it down. The
// tests act through AppUtils and CustomToast, handing over a widget of the window to say where
// they are, and then read the outcome from the window's PageStack. Pages and dialogs add to the
// stack's count, while a toast is a child of the stack that leaves the count alone. Removals and
// slides may need the event loop, so those checks poll.
class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pageChangesKeepOnlyRootAndNewPage();
    void goBackClosesDialogWithTrue();
    void tapOutsideDialogClosesWithoutResult();
    void toastLooks_data();
    void toastLooks();
    void toastLeavesByItself();
    void secondToastShowsOnTop();
    void toastSwipedAway();
    void sizesFollowTheWindow();

private:
    // The window follows these settings; kept in a folder of the test's own.
    QTemporaryDir m_settingsFolder;
    // Must outlive the window that follows it, so it is declared first and destroyed last.
    std::unique_ptr<KitchenSettings> m_kitchen;
    std::unique_ptr<MainWindow> m_window;
    // Created by init() and handed to the window. The QPointer turns null if the page is deleted,
    // so a test can tell "covered" from "gone".
    QPointer<QWidget> m_root;
};

void TestNavigation::initTestCase()
{
    // Comparing with an empty text, rather than testing a flag, prints whatever text load() gives
    // back when it fails.
    QCOMPARE(Typeface::load(), QString());
}

void TestNavigation::init()
{
    QVERIFY(m_settingsFolder.isValid());
    // The folder belongs to the test object, so the tests share this one file: whatever one test
    // writes there stays for those that follow.
    m_kitchen = std::make_unique<KitchenSettings>(m_settingsFolder.filePath(QStringLiteral("kitchen.ini")));
    m_root = new QWidget;
    m_window = std::make_unique<MainWindow>(m_root, *m_kitchen);
    // Narrower than the window's own minimum, as on a small screen.
    m_window->setMinimumSize(0, 0);
    // toastLooks() and sizesFollowTheWindow() count on exactly this size.
    m_window->resize(1000, 700);
    m_window->show();
    // A widget counts as visible once its window is shown too, so the isVisible() checks need this
    // wait first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestNavigation::cleanup()
{
    // The window goes before the settings it was given.
    m_window.reset();
    m_kitchen.reset();
}

void TestNavigation::pageChangesKeepOnlyRootAndNewPage()
{
    PageStack *stack = m_window->pageStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->rootPage()->property("routeName").toString(), QStringLiteral("/"));

    // Held by a QPointer, as the test has to see this page being deleted.
    QPointer<QWidget> terminalPage = new QWidget;
    AppUtils::goToNextWithClearAllPage(m_root, terminalPage);
    AppUtils::showDialogueBox(terminalPage, new ConfirmDialog(KeyBindings()));
    // Root page, terminal page and dialog: the dialog takes a place in the stack as a page does.
    QCOMPARE(stack->count(), 3);

    auto *homePage = new QWidget;
    // The page that is passed in is itself cleared by this call, together with the dialog above
    // it, so three entries become two.
    AppUtils::goToNextWithClearAllPage(terminalPage, homePage);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->widgetAt(0), m_root.data());
    QCOMPARE(stack->widgetAt(1), homePage);
    // Polled, because the deletion may wait for the event loop.
    QTRY_VERIFY(terminalPage.isNull());
    // The root page stays alive, covered, with its state.
    QVERIFY(!m_root.isNull());
    QVERIFY(!m_root->isVisible());
    QVERIFY(homePage->isVisible());
    QCOMPARE(homePage->size(), stack->size());
}

void TestNavigation::goBackClosesDialogWithTrue()
{
    auto *page = new QWidget;
    AppUtils::goToNextWithClearAllPage(m_root, page);
    // The outer optional tells whether the callback ran at all, the inner one what the dialog was
    // closed with.
    std::optional<std::optional<bool>> result;
    auto *dialog = new ConfirmDialog(KeyBindings(), [] {});
    AppUtils::showDialogueBox(page, dialog, [&](std::optional<bool> closedWith) { result = closedWith; });
    QCOMPARE(m_window->pageStack()->count(), 3);

    AppUtils::goBack(dialog);
    QCOMPARE(result, std::optional<std::optional<bool>>(true));
    QCOMPARE(m_window->pageStack()->count(), 2);
    QCOMPARE(m_window->pageStack()->currentPage(), page);
    QVERIFY(page->isVisible());
}

void TestNavigation::tapOutsideDialogClosesWithoutResult()
{
    std::optional<std::optional<bool>> result;
    auto *dialog = new ConfirmDialog(KeyBindings(), [] {});
    AppUtils::showDialogueBox(m_root, dialog, [&](std::optional<bool> closedWith) { result = closedWith; });
    auto *overlay = m_window->pageStack()->findChild<DialogOverlay *>();
    QVERIFY(overlay);
    QCOMPARE(overlay->geometry(), m_window->pageStack()->rect());

    // The click is sent straight to the overlay, even though it falls within the dialog, so the
    // overlay has to tell inside from outside by position. This one must leave the dialog open.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, dialog->geometry().center());
    QCOMPARE(m_window->pageStack()->count(), 2);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_window->pageStack()->count(), 1);
    // The outer optional is set and the inner one empty: the callback did run, without an answer.
    // An outer std::nullopt would mean that it was never called.
    QCOMPARE(result, std::optional<std::optional<bool>>(std::optional<bool>()));
}

void TestNavigation::toastLooks_data()
{
    QTest::addColumn<bool>("success");
    // What the caller passes, used by the failure rows alone; the next column is what the banner
    // must show.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("success") << true << QString() << "Login Successfully..!!"
                             << ThemePalette::light().successToast.fill;
    QTest::newRow("failure") << false << "Invalid email or password"
                             << "Invalid email or password" << ThemePalette::light().failureToast.fill;
    // A failure without words still brings up a banner.
    QTest::newRow("empty failure") << false << QString() << QString() << ThemePalette::light().failureToast.fill;
    // Seven letters, a space, then 392 letters with nowhere to break: wrapping at spaces can't
    // keep this text narrow.
    QTest::newRow("long failure") << false << QString(400, QLatin1Char('x')).replace(7, 1, QLatin1Char(' '))
                                  << QString(400, QLatin1Char('x')).replace(7, 1, QLatin1Char(' '))
                                  << ThemePalette::light().failureToast.fill;
}

void TestNavigation::toastLooks()
{
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    if (success)
        CustomToast::showCustomToast(m_root);
    else
        CustomToast::showFailedCustomToast(m_root, message);
    auto *toast = m_window->pageStack()->findChild<ToastBanner *>();
    QVERIFY(toast);
    QCOMPARE(toast->text(), text);
    QCOMPARE(toast->background(), colour);
    QCOMPARE(toast->findChild<QLabel *>()->palette().color(QPalette::WindowText), QColor(Qt::white));
    // In the 1000 pixel wide window this leaves at least 25 pixels on either side.
    QVERIFY(toast->width() <= 950);
    QVERIFY(toast->isVisible());
    // Centred near the bottom once it has slid in.
    QTRY_COMPARE(toast->y(), m_window->pageStack()->height() - toast->height() - ToastBanner::kBottomMargin);
    QCOMPARE(toast->x(), (1000 - toast->width()) / 2);
}

void TestNavigation::toastLeavesByItself()
{
    CustomToast::showFailedCustomToast(m_root, QStringLiteral("bye"));
    QPointer<ToastBanner> toast = m_window->pageStack()->findChild<ToastBanner *>();
    QVERIFY(toast);
    // Sliding in, staying and sliding out; the wait adds two seconds for a slow machine.
    const int lifetime = 2 * ToastBanner::kSlideMs + ToastBanner::kStayMs;
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), lifetime + 2000);
}

void TestNavigation::secondToastShowsOnTop()
{
    CustomToast::showFailedCustomToast(m_root, QStringLiteral("first"));
    // A page change between the two, as at login: the banner goes above the new page.
    auto *home = new QWidget;
    AppUtils::goToNextWithClearAllPage(m_root, home);
    CustomToast::showCustomToast(home);
    // Qt keeps siblings in stacking order in the parent's list of children, so a position in this
    // list shows what lies above what.
    const QList<QWidget *> children = m_window->pageStack()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QList<ToastBanner *> toasts;
    for (QWidget *child : children) {
        if (auto *toast = qobject_cast<ToastBanner *>(child))
            toasts << toast;
    }
    // The first banner outlives both the page change and the second banner's arrival.
    QCOMPARE(toasts.size(), 2);
    // Later children are drawn above earlier ones.
    QCOMPARE(toasts.last()->text(), CustomToast::successText);
    QVERIFY(children.indexOf(toasts.last()) > children.indexOf(home));
}

void TestNavigation::toastSwipedAway()
{
    CustomToast::showFailedCustomToast(m_root, QStringLiteral("swipe me"));
    QPointer<ToastBanner> toast = m_window->pageStack()->findChild<ToastBanner *>();
    // Waits for the banner to come to rest, so that the swipe doesn't start in the middle of the
    // slide.
    QTRY_COMPARE(toast->y(), m_window->pageStack()->height() - toast->height() - ToastBanner::kBottomMargin);
    QTest::mousePress(toast, Qt::LeftButton, {}, QPoint(10, 10));
    // Released 50 pixels below the press, with no move event in between: the two positions must be
    // enough for a swipe.
    QTest::mouseRelease(toast, Qt::LeftButton, {}, QPoint(10, 60));
    // This limit has no share for kStayMs, unlike the one in toastLeavesByItself().
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 1000);
}

void TestNavigation::sizesFollowTheWindow()
{
    QCOMPARE(AppUtils::getWidth(m_root), 1000);
    QCOMPARE(AppUtils::getHeight(m_root), 700);
    QCOMPARE(AppUtils::circularBorder(), 19.2);
}

QTEST_MAIN(TestNavigation)
#include "theme/theme_palette.h"
#include "tst_navigation.moc"
