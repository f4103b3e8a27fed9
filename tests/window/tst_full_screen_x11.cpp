// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/pointer_hider.h"
#include "screen/main_window.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/types.h>

// Full screen on a real X server with no window manager, as on a kiosk that starts
// the program straight on X: nobody there honours a request to go full screen, so
// the window must cover the screen by itself, at start and through F11. Runs under
// tests/window/with_xvfb.sh (Xvfb 1600x900, no window manager); every geometry is
// the X server's own, read with xwininfo.
class TestFullScreenX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void windowFillsTheScreenThroughF11_data();
    void windowFillsTheScreenThroughF11();
    void programFillsTheScreen_data();
    void programFillsTheScreen();

private:
    std::unique_ptr<KitchenSettings> m_kitchen;
    std::unique_ptr<MainWindow> m_window;
};

namespace {

const QRect kScreen(0, 0, 1600, 900);

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window's place on the X server, or an empty rectangle while it is not mapped.
QRect serverGeometry(quint64 window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info.contains(QLatin1String("Map State: IsViewable")))
        return {};
    const auto number = [&](const char *label) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
        return pattern.match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

// The program's mapped top-level windows, as `xwininfo -root -tree` lists them by
// their class.
QList<QRect> programWindows()
{
    static const QRegularExpression line(QStringLiteral("^\\s+(0x[0-9a-f]+) .*\\(\"ravelmoor-kds\" "),
                                         QRegularExpression::MultilineOption);
    QList<QRect> windows;
    const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    for (auto it = line.globalMatch(tree); it.hasNext();) {
        const QRect geometry = serverGeometry(it.next().captured(1).toULongLong(nullptr, 16));
        if (!geometry.isEmpty())
            windows.append(geometry);
    }
    return windows;
}

} // namespace

void TestFullScreenX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kScreen);
    // The point of it all: no window manager on this server.
    const QString manager =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    QVERIFY2(manager.contains(QLatin1String("not found")), qPrintable(manager));
}

void TestFullScreenX11::cleanup()
{
    m_window.reset();
    m_kitchen.reset();
}

void TestFullScreenX11::windowFillsTheScreenThroughF11_data()
{
    QTest::addColumn<bool>("startFullScreen");
    QTest::newRow("started full screen") << true;
    QTest::newRow("started maximised") << false;
}

void TestFullScreenX11::windowFillsTheScreenThroughF11()
{
    QFETCH(bool, startFullScreen);
    TempHome home;
    auto *field = new QLineEdit;
    m_kitchen = std::make_unique<KitchenSettings>(KitchenSettings::defaultFilePath());
    m_window = std::make_unique<MainWindow>(field, *m_kitchen);
    m_window->open(startFullScreen);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    field->setFocus();
    const quint64 id = m_window->winId();
    QTRY_COMPARE(describe(serverGeometry(id)), describe(kScreen));

    // F11 there and back, twice over: every state fills the screen.
    bool fullScreen = startFullScreen;
    for (int press = 1; press <= 4; ++press) {
        QTest::keyClick(field, Qt::Key_F11);
        fullScreen = !fullScreen;
        QTRY_COMPARE(m_window->isFullScreen(), fullScreen);
        QCOMPARE(m_window->pointerHider()->isEnabled(), fullScreen);
        QTRY_COMPARE(describe(serverGeometry(id)), describe(kScreen));
    }
}

void TestFullScreenX11::programFillsTheScreen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("kitchenSettings");
    QTest::newRow("--fullscreen") << QStringList{QStringLiteral("--fullscreen")} << QByteArray();
    QTest::newRow("full-screen setting") << QStringList() << QByteArray("[General]\nfullScreen=true\n");
    QTest::newRow("neither: maximised") << QStringList() << QByteArray();
}

// The program as a kiosk starts it, with a fresh home: its login screen covers the
// whole screen, and a service stop still ends it cleanly.
void TestFullScreenX11::programFillsTheScreen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, kitchenSettings);
    TempHome home;
    if (!kitchenSettings.isEmpty())
        QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/kitchen.ini")), kitchenSettings));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(KDS_EXECUTABLE), arguments);
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!programWindows().isEmpty(), 30000);
    QTRY_COMPARE(programWindows(), QList<QRect>{kScreen});
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(TestFullScreenX11)
#include "tst_full_screen_x11.moc"
