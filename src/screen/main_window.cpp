// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/main_window.h"

#include "custom_widgets/page_stack.h"
#include "custom_widgets/pointer_hider.h"
#include "custom_widgets/theme_recolour.h"
#include "settings/kitchen_settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// On Wayland the compositor places and sizes the windows: a window can neither move
// itself nor learn where it is, every screen's available area is the whole screen
// (the desktop's panels are the compositor's secret), and the size it gives a
// maximised or full-screen window is binding.
bool compositorSizesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

MainWindow::MainWindow(QWidget *rootPage, const KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_pageStack(new PageStack(rootPage))
    , m_pointerHider(new PointerHider(PointerHider::defaultIdleMs, this))
{
    setObjectName(QStringLiteral("mainWindow"));
    // The application has no title of its own.
    setWindowTitle(QString());
    // Shown by window lists and task bars that don't look the entry up themselves.
    setWindowIcon(QIcon(QStringLiteral(":/assets/kdsLogo.svg")));
    // The smallest kitchen panels are 1024x600; below that the screens are not laid out.
    // On Wayland a surface larger than the size the compositor gave a maximised or
    // full-screen window ends the connection, and so the program: on a 1024x600 panel
    // the window's own title bar already leaves less than that. There the window holds
    // no minimum, neither its own nor its pages', and takes what it is given.
    if (!compositorSizesWindows())
        setMinimumSize(minimumWindowSize);
    // The size it comes back to when it is neither maximised nor full screen.
    resize(minimumWindowSize);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageStack);
    if (compositorSizesWindows())
        layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto *fullScreenKey = new QShortcut(QKeySequence(Qt::Key_F11), this);
    fullScreenKey->setObjectName(QStringLiteral("fullScreenShortcut"));
    connect(fullScreenKey, &QShortcut::activated, this, &MainWindow::toggleFullScreen);
    // Set in the kitchen settings, it takes effect now, not only at the next start.
    connect(&kitchen, &KitchenSettings::fullScreenChanged, this, &MainWindow::open);
    // Every page follows the kitchen's theme at once, as does the window's background.
    m_theme = new ThemeRecolour(this, kitchen);
}

void MainWindow::open(bool fullScreen)
{
    if (fullScreen)
        showFullScreenOnScreen();
    else
        showMaximizedOnScreen();
}

void MainWindow::toggleFullScreen()
{
    open(!isFullScreen());
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_pointerHider->setEnabled(isFullScreen());
}

void MainWindow::showFullScreenOnScreen()
{
    // Full screen is a request to the window manager; a kiosk that starts the program
    // straight on an X server has none, and the window would keep its small size in
    // a corner. So the window covers the screen itself first: with a window manager
    // the request then only takes the frame away, without one it is all there is.
    // A Wayland compositor always does it, on the screen of its choice.
    if (!isFullScreen() && !compositorSizesWindows()) {
        const QRect whole = screen()->geometry();
        setMinimumSize(minimumWindowSize.boundedTo(whole.size()));
        setGeometry(whole);
    }
    showFullScreen();
}

void MainWindow::showMaximizedOnScreen()
{
    // The compositor knows the free area, the window's screen doesn't.
    if (compositorSizesWindows()) {
        showMaximized();
        return;
    }
    // Without a window manager nobody would maximise the window, and a small screen
    // would cut it off: it takes the available area itself.
    const QRect available = screen()->availableGeometry();
    // A screen smaller than the minimum still gets the whole window on it.
    setMinimumSize(minimumWindowSize.boundedTo(available.size()));
    // Back from full screen, the window finds its earlier place by itself.
    if (!isFullScreen())
        setGeometry(available);
    showMaximized();
}
