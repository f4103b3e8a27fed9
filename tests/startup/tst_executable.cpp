// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/login_record_store.h"
#include "startup/exit_codes.h"
#include "temp_home.h"

#include <QProcess>
#include <QTest>

// The program run as a user runs it, for what happens before any window opens.
class TestExecutable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpListsTheServiceOptions();
    void exitsBeforeAnyWindow_data();
    void exitsBeforeAnyWindow();
    void secondCopyStopsWithItsCode();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Run run(const QStringList &arguments, const QProcessEnvironment &environment);
};

TestExecutable::Run TestExecutable::run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KDS_EXECUTABLE), arguments);
    Run result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

void TestExecutable::helpListsTheServiceOptions()
{
    TempHome home;
    const Run result = run({QStringLiteral("--help")}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(QStringLiteral("Usage: ravelmoor-kds [options]\n")), qPrintable(result.out));
    for (const char *option :
         {"--backoffice-url", "--notify-url", "--live-url", "--request-timeout-seconds", "requestTimeoutSeconds",
          "KDS_REQUEST_TIMEOUT_SECONDS", "--health-port", "--health-address", "healthPort", "healthAddress",
          "KDS_HEALTH_PORT", "KDS_HEALTH_ADDRESS", "--ca-file", "caFile", "KDS_CA_FILE", "--fullscreen",
          "--pickup-screen", "--screen", "--version"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);

    const Run version = run({QStringLiteral("--version")}, QProcessEnvironment::systemEnvironment());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith(QStringLiteral("ravelmoor-kds ")));
}

void TestExecutable::exitsBeforeAnyWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    const QString badAddressLine = "Invalid back office address \"localhost:8080\" from option "
                                   "--backoffice-url: expected http:// or https:// followed by a host, for "
                                   "example http://127.0.0.1:8080\n";
    QTest::newRow("malformed option") << QStringList{"--backoffice-url", "localhost:8080"}
                                      << QStringList{"QT_QPA_PLATFORM=offscreen"} << ExitCode::badSettings
                                      << badAddressLine;
    // Past the toolkit's own options, whether with one dash or two, a value or none.
    QTest::newRow("toolkit options let through")
        << QStringList{"-platform",     "offscreen", "--style",
                       "Fusion",        "-reverse",  "-stylesheet=none.qss",
                       "-qwindowtitle", "Grill",     "--backoffice-url",
                       "localhost:8080"}
        << QStringList{"QT_QPA_PLATFORM="} << ExitCode::badSettings << badAddressLine;
    QTest::newRow("malformed time-out")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen", "KDS_REQUEST_TIMEOUT_SECONDS=0"}
        << ExitCode::badSettings
        << "Invalid request time-out \"0\" from environment variable KDS_REQUEST_TIMEOUT_SECONDS: expected a whole "
           "number of seconds from 1 to 3600\n";
    QTest::newRow("malformed health port")
        << QStringList{"--health-port", "0"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << ExitCode::badSettings
        << "Invalid health port \"0\" from option --health-port: expected a whole number from 1 to 65535\n";
    QTest::newRow("malformed environment")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen", "KDS_LIVE_URL=ws://127.0.0.1:50001"}
        << ExitCode::badSettings
        << "Invalid live updates address \"ws://127.0.0.1:50001\" from environment variable KDS_LIVE_URL: expected "
           "http:// or https:// followed by a host, for example http://127.0.0.1:8080\n";
    // Refused before anything is sent or stored, and not repeated on the console.
    QTest::newRow("user and password in an address")
        << QStringList{"--notify-url", "http://kds:S3cret@127.0.0.1:50000"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << ExitCode::badSettings
        << "Invalid order notification address \"http://<user and password hidden>@127.0.0.1:50000\" from option "
           "--notify-url: expected an address without a user name or password, for example http://127.0.0.1:8080\n";
    QTest::newRow("missing certificate authority file")
        << QStringList{"--ca-file", "/nonexistent/ca.pem"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << ExitCode::badSettings
        << "Invalid certificate authority file \"/nonexistent/ca.pem\" from option --ca-file: there is no such file\n";
    QTest::newRow("screen not a number")
        << QStringList{"--pickup-screen", "--screen", "left"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << ExitCode::badSettings << "--screen takes a screen's number, 0 the first: left\nTry --help.\n";
    QTest::newRow("unknown option") << QStringList{"--colour"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
                                    << ExitCode::badSettings << "Unknown option 'colour'.\nTry --help.\n";
    QTest::newRow("no display") << QStringList() << QStringList{"QT_QPA_PLATFORM="} << ExitCode::noDisplay
                                << "No display found (DISPLAY is not set). Run the KDS in a virtual display: "
                                   "xvfb-run -a -s \"-screen 0 1920x1080x24\" " KDS_EXECUTABLE "\n";
    QTest::newRow("no Wayland display")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR="} << ExitCode::noDisplay
        << "No Wayland display found (WAYLAND_DISPLAY is not set). Run the KDS in the Wayland session, or leave "
           "QT_QPA_PLATFORM=wayland out on X11.\n";
    QTest::newRow("no Wayland display, -platform wayland")
        << QStringList{"-platform", "wayland"} << QStringList{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR="}
        << ExitCode::noDisplay
        << "No Wayland display found (WAYLAND_DISPLAY is not set). Run the KDS in the Wayland session, or leave "
           "QT_QPA_PLATFORM=wayland out on X11.\n";
}

void TestExecutable::exitsBeforeAnyWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, line);

    TempHome home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));

    const Run result = run(arguments, env);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.err, line);
    // Nothing was written before the settings were known to be good.
    QVERIFY(!QFileInfo::exists(home.documentsPath() + QStringLiteral("/RavelmoorKDS")));
}

void TestExecutable::secondCopyStopsWithItsCode()
{
    TempHome home;
    // This test process plays the first copy: it holds the remembered-login store.
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    LoginRecordStore::OpenResult held = LoginRecordStore::open(dataFolder, LoginRecordStore::rememberedLoginsName);
    QVERIFY2(held.store, qPrintable(held.error));

    // Without a display but with the toolkit's -platform option, which both the
    // program's display check and the toolkit read.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    const Run result = run({QStringLiteral("-platform"), QStringLiteral("offscreen")}, env);
    QCOMPARE(result.exitCode, ExitCode::cannotStart);
    QVERIFY2(result.err.endsWith(QStringLiteral("Ravelmoor KDS is already running for this user.\n")),
             qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
