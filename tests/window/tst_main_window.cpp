// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/pointer_hider.h"
#include "screen/main_window.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"
#include "window_activation.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <memory>

// The window as a kitchen screen runs it: maximised within the screen or full
// screen, F11 between the two, the kitchen's setting taking effect at once, and the
// mouse pointer out of the way in full screen.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensMaximisedWithinTheScreen();
    void f11SwitchesFullScreen();
    void fullScreenSettingTakesEffectAtOnce();
    void pointerHidesWhenTheMouseRests();

private:
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<KitchenSettings> m_kitchen;
    std::unique_ptr<MainWindow> m_window;
    QLineEdit *m_field = nullptr;
};

void TestMainWindow::init()
{
    m_home = std::make_unique<TempHome>();
    // A page with a text field that has the focus: F11 works whatever has it.
    m_field = new QLineEdit;
    m_kitchen = std::make_unique<KitchenSettings>(KitchenSettings::defaultFilePath());
    m_window = std::make_unique<MainWindow>(m_field, *m_kitchen);
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_kitchen.reset();
    m_home.reset();
}

void TestMainWindow::opensMaximisedWithinTheScreen()
{
    m_window->open(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->isMaximized());
    QVERIFY(!m_window->isFullScreen());
    // With its frame, where the window draws its own (on Wayland).
    const QRect available = m_window->screen()->availableGeometry();
    const QSize window = m_window->frameGeometry().size();
    QVERIFY2(window.width() <= available.width() && window.height() <= available.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(window.width())
                            .arg(window.height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(!m_window->pointerHider()->isEnabled());
}

void TestMainWindow::f11SwitchesFullScreen()
{
    m_window->open(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(activateForKeys(m_window.get()));
    m_field->setFocus();
    QVERIFY(m_window->isFullScreen());
    QVERIFY(m_window->pointerHider()->isEnabled());

    QTest::keyClick(m_field, Qt::Key_F11);
    QTRY_VERIFY(!m_window->isFullScreen());
    QVERIFY(m_window->isMaximized());
    QVERIFY(!m_window->pointerHider()->isEnabled());

    QTest::keyClick(m_field, Qt::Key_F11);
    QTRY_VERIFY(m_window->isFullScreen());
    QVERIFY(m_window->pointerHider()->isEnabled());
    // The key switched the window only; the start-up setting stays as it was.
    QVERIFY(!m_kitchen->fullScreen());
}

void TestMainWindow::fullScreenSettingTakesEffectAtOnce()
{
    m_window->open(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_kitchen->setFullScreen(true);
    QTRY_VERIFY(m_window->isFullScreen());
    m_kitchen->setFullScreen(false);
    QTRY_VERIFY(!m_window->isFullScreen());
    QVERIFY(m_window->isMaximized());
}

void TestMainWindow::pointerHidesWhenTheMouseRests()
{
    m_window->open(false);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto pointerShape = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional(cursor->shape()) : std::nullopt;
    };

    PointerHider hider(40);
    hider.setEnabled(true);
    QTRY_VERIFY(hider.isPointerHidden());
    QCOMPARE(pointerShape(), std::optional(Qt::BlankCursor));

    // A movement shows it at once; resting hides it again. The movement comes as the
    // window system's own (moving the pointer itself is not for a Wayland client).
    QTest::mouseMove(m_window->windowHandle(), m_field->mapTo(m_window.get(), QPoint(5, 5)));
    QVERIFY(!hider.isPointerHidden());
    QCOMPARE(pointerShape(), std::nullopt);
    QTRY_VERIFY(hider.isPointerHidden());

    // Leaving full screen (disabling) brings it back and keeps it.
    hider.setEnabled(false);
    QVERIFY(!hider.isPointerHidden());
    QCOMPARE(pointerShape(), std::nullopt);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
