// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/pointer_hider.h"
#include "screen/main_window.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"
#include "window_activation.h"

#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <memory>

// Full screen and maximised on a Wayland compositor (a headless Weston with its
// desktop shell, no panel; tests/window/with_weston.sh). There the compositor, not the
// window, decides where a window goes and how large a maximised or full-screen one
// is, and a surface of another size than it said is a protocol error that ends the
// program. The window's own part is to ask, and then to take exactly the size given,
// whatever its pages would like: at start and through F11, on the smallest kitchen
// panel, where the window's own title bar leaves less than 1024x600 for the pages.
class TestFullScreenWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void windowTakesTheScreenThroughF11_data();
    void windowTakesTheScreenThroughF11();
    void programTakesTheScreen_data();
    void programTakesTheScreen();

private:
    QSize m_screen;
    std::unique_ptr<KitchenSettings> m_kitchen;
    std::unique_ptr<MainWindow> m_window;
};

namespace {

QString describe(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

// What a client and the compositor said about its top-level window, read from the
// client's protocol log (WAYLAND_DEBUG=client): what it asked for, the size of the
// last configuration it acknowledged, the part of its surface it last called its
// window, and whether the compositor has shown a frame committed at that size (it
// calls back a frame it showed; a frame it refuses ends the connection instead).
struct ToplevelLog
{
    bool askedFullScreen = false;
    bool askedMaximised = false;
    QSize acknowledged;
    QRect windowGeometry;
    bool shown = false;
    QString protocolError;

    static ToplevelLog read(const QString &log)
    {
        static const QRegularExpression line(
            QStringLiteral("^\\[[ 0-9.]+\\] +(-> )?([a-z_0-9]+)@(\\d+)\\.([a-z_]+)\\((.*)\\)$"),
            QRegularExpression::MultilineOption);
        ToplevelLog read;
        QSize configured;
        QHash<QString, QSize> sizeOfSerial;
        // Frame callbacks asked for since the last commit, and those committed since
        // the acknowledgement.
        QSet<QString> asked;
        QSet<QString> committed;
        for (auto it = line.globalMatch(log); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const bool request = !match.captured(1).isEmpty();
            const QString interface = match.captured(2);
            const QString message = match.captured(4);
            const QStringList arguments = match.captured(5).split(QStringLiteral(", "));
            const auto number = [&](int index) { return arguments.value(index).toInt(); };
            const auto is = [&](const char *name, const char *what) {
                return interface == QLatin1String(name) && message == QLatin1String(what);
            };
            if (is("xdg_toplevel", "set_fullscreen")) {
                read.askedFullScreen = true;
            } else if (is("xdg_toplevel", "set_maximized")) {
                read.askedMaximised = true;
            } else if (is("xdg_toplevel", "configure")) {
                // 0x0: the client chooses; the last real size stands.
                if (number(0) > 0 && number(1) > 0)
                    configured = QSize(number(0), number(1));
            } else if (is("xdg_surface", "configure")) {
                sizeOfSerial.insert(arguments.value(0), configured);
            } else if (is("xdg_surface", "ack_configure")) {
                // A new configuration of the same size changes nothing that was shown.
                const QSize size = sizeOfSerial.value(arguments.value(0));
                if (size != read.acknowledged) {
                    read.shown = false;
                    committed.clear();
                }
                read.acknowledged = size;
            } else if (is("xdg_surface", "set_window_geometry")) {
                read.windowGeometry = QRect(number(0), number(1), number(2), number(3));
            } else if (is("wl_surface", "frame") && request) {
                asked.insert(arguments.value(0).section(QLatin1Char('@'), 1));
            } else if (is("wl_surface", "commit")) {
                if (read.acknowledged.isValid())
                    committed.unite(asked);
                asked.clear();
            } else if (is("wl_callback", "done") && committed.contains(match.captured(3))) {
                read.shown = true;
            } else if (is("wl_display", "error")) {
                read.protocolError = match.captured(5);
            }
        }
        return read;
    }

    QString describeWindow() const
    {
        return QStringLiteral("acknowledged %1, window %2, %3")
            .arg(describe(acknowledged), describe(windowGeometry),
                 shown ? QStringLiteral("shown") : QStringLiteral("not shown yet"));
    }
};

// How a window that fills `screen` is described.
QString filling(const QSize &screen)
{
    return QStringLiteral("acknowledged %1, window %2, shown").arg(describe(screen), describe(QRect(QPoint(), screen)));
}

} // namespace

void TestFullScreenWayland::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    const QStringList screen = qEnvironmentVariable("KDS_WAYLAND_SCREEN").split(QLatin1Char('x'));
    QCOMPARE(screen.size(), 2);
    m_screen = QSize(screen.at(0).toInt(), screen.at(1).toInt());
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QCOMPARE(QGuiApplication::primaryScreen()->size(), m_screen);
}

void TestFullScreenWayland::cleanup()
{
    m_window.reset();
    m_kitchen.reset();
}

void TestFullScreenWayland::windowTakesTheScreenThroughF11_data()
{
    QTest::addColumn<bool>("startFullScreen");
    QTest::newRow("started full screen") << true;
    QTest::newRow("started maximised") << false;
}

void TestFullScreenWayland::windowTakesTheScreenThroughF11()
{
    QFETCH(bool, startFullScreen);
    TempHome home;
    auto *field = new QLineEdit;
    m_kitchen = std::make_unique<KitchenSettings>(KitchenSettings::defaultFilePath());
    m_window = std::make_unique<MainWindow>(field, *m_kitchen);
    m_window->open(startFullScreen);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(activateForKeys(m_window.get()));
    field->setFocus();
    QWindow *window = m_window->windowHandle();

    // Full screen: the pages have the whole screen. Maximised: the window with its
    // title bar has it, whatever minimum the pages would ask for.
    const auto takesTheScreen = [&] {
        const QSize taken = m_window->isFullScreen() ? window->size() : window->frameGeometry().size();
        return describe(taken);
    };
    QTRY_COMPARE(takesTheScreen(), describe(m_screen));
    bool fullScreen = startFullScreen;
    for (int press = 1; press <= 4; ++press) {
        QTest::keyClick(field, Qt::Key_F11);
        fullScreen = !fullScreen;
        QTRY_COMPARE(window->windowStates().testFlag(Qt::WindowFullScreen), fullScreen);
        QCOMPARE(m_window->isMaximized(), !fullScreen);
        QCOMPARE(m_window->pointerHider()->isEnabled(), fullScreen);
        QTRY_COMPARE(takesTheScreen(), describe(m_screen));
    }
    QVERIFY(!m_kitchen->fullScreen());
}

void TestFullScreenWayland::programTakesTheScreen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("kitchenSettings");
    QTest::addColumn<bool>("withoutWaylandDisplay");
    QTest::addColumn<bool>("fullScreen");
    const QStringList fullScreen{QStringLiteral("--fullscreen")};
    QTest::newRow("--fullscreen") << fullScreen << QByteArray() << false << true;
    QTest::newRow("full-screen setting") << QStringList() << QByteArray("[General]\nfullScreen=true\n") << false
                                         << true;
    QTest::newRow("neither: maximised") << QStringList() << QByteArray() << false << false;
    // As a unit started without the session's environment: the runtime folder's first
    // compositor.
    QTest::newRow("no WAYLAND_DISPLAY, wayland-0") << fullScreen << QByteArray() << true << true;
}

// The program as a kiosk session starts it, with a fresh home: it asks for full
// screen or to be maximised, takes the screen as the compositor gives it, stays up,
// and a service stop still ends it cleanly. What passed between the two is read from
// the program's protocol log.
void TestFullScreenWayland::programTakesTheScreen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, kitchenSettings);
    QFETCH(bool, withoutWaylandDisplay);
    QFETCH(bool, fullScreen);
    TempHome home;
    if (!kitchenSettings.isEmpty())
        QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/kitchen.ini")), kitchenSettings));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    if (withoutWaylandDisplay)
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    QString log;
    connect(&program, &QProcess::readyReadStandardError, this,
            [&] { log += QString::fromLocal8Bit(program.readAllStandardError()); });
    program.start(QStringLiteral(KDS_EXECUTABLE), arguments);
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(ToplevelLog::read(log).describeWindow(), filling(m_screen), 30000);

    const ToplevelLog read = ToplevelLog::read(log);
    QCOMPARE(read.askedFullScreen, fullScreen);
    QCOMPARE(read.askedMaximised, !fullScreen);
    QCOMPARE(read.protocolError, QString());
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(TestFullScreenWayland)
#include "tst_full_screen_wayland.moc"
