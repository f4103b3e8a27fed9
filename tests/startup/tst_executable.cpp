// SPDX-License-Identifier: GPL-3.0-or-later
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
    for (const char *option : {"--backoffice-url", "--notify-url", "--live-url", "--version"})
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

    QTest::newRow("malformed option") << QStringList{"--backoffice-url", "localhost:8080"}
                                      << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2
                                      << "Invalid back office address \"localhost:8080\" from option "
                                         "--backoffice-url: expected http:// or https:// followed by a host, for "
                                         "example http://127.0.0.1:8080\n";
    QTest::newRow("malformed environment")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen", "KDS_LIVE_URL=ws://127.0.0.1:50001"} << 2
        << "Invalid live updates address \"ws://127.0.0.1:50001\" from environment variable KDS_LIVE_URL: expected "
           "http:// or https:// followed by a host, for example http://127.0.0.1:8080\n";
    QTest::newRow("unknown option") << QStringList{"--colour"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2
                                    << "Unknown option 'colour'.\nTry --help.\n";
    QTest::newRow("no display") << QStringList() << QStringList{"QT_QPA_PLATFORM="} << 1
                                << "No display found (DISPLAY is not set). Run the KDS in a virtual display: "
                                   "xvfb-run -a -s \"-screen 0 1920x1080x24\" " KDS_EXECUTABLE "\n";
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

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
