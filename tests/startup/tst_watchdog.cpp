// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "notify_socket.h"
#include "settings/login_preferences.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;

// The real program, signed in against the demo back office, started as a service manager
// that watches it would start it: it says it is ready once its first screen is up, pings
// from its UI thread for as long as that thread turns and not while it is blocked, and
// says it is stopping on SIGTERM. The blocking comes from the tests' copy of the program,
// which has a hook the installed one doesn't.
class TestWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void pingsStopWhileTheUiThreadIsBlocked();
    void silentWithoutAServiceManager();
    void installedProgramHasNoStallHook();

private:
    QProcessEnvironment programEnvironment() const;
    bool stopAndWait(QProcess &program, QString *err);

    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<TempHome> m_home;
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kLiveListPath = QStringLiteral("/api/MenuMaster/GetPoskotOrderByStatus");
const QByteArray kStallVariable = "KDS_DEBUG_STALL_UI_MS";
const QByteArray kWatchdog = "WATCHDOG=1";
const QByteArray kStallStarts = "STATUS=UI thread blocked for 1500 ms";
const QByteArray kStallEnds = "STATUS=UI thread free again";
constexpr int kWaitMs = 30000;

// As a service manager does, WATCHDOG_PID names the program's own process, which is
// known only once it runs: the shell writes its own id and then becomes the program.
void startAsService(QProcess &program, const QString &executable)
{
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("export WATCHDOG_PID=$$; exec \"$0\""), executable});
}

} // namespace

void TestWatchdog::initTestCase()
{
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

// Signed in at the start, so the first screen is the live board, fetching from the demo.
void TestWatchdog::init()
{
    m_home = std::make_unique<TempHome>();
    QVERIFY(m_demo->reset());
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
}

void TestWatchdog::cleanup()
{
    m_home.reset();
}

QProcessEnvironment TestWatchdog::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), m_demo->backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), m_demo->notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), m_demo->liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

bool TestWatchdog::stopAndWait(QProcess &program, QString *err)
{
    const bool stopped = ::kill(pid_t(program.processId()), SIGTERM) == 0 && program.waitForFinished(kWaitMs);
    *err = QString::fromLocal8Bit(program.readAllStandardError());
    return stopped && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

void TestWatchdog::pingsStopWhileTheUiThreadIsBlocked()
{
    NotifySocket socket;
    QVERIFY2(socket.isOpen(), qPrintable(socket.errorString()));
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), socket.path());
    // One second: a ping every quarter of a second, six of them missed in the stall.
    environment.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("1000000"));
    environment.insert(QString::fromLatin1(kStallVariable), QStringLiteral("1500"));
    QProcess program;
    program.setProcessEnvironment(environment);
    startAsService(program, QStringLiteral(KDS_TEST_HOOKS_EXECUTABLE));
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();

    // Waits for `expected`, with nothing but pings before it unless `onlyNext`. Every
    // message must come from the program's own process: the unit lets no other speak.
    QList<NotifySocket::Message> told;
    const auto waitFor = [&](const QByteArray &expected, bool onlyNext = false) {
        while (const std::optional<NotifySocket::Message> message = socket.next(kWaitMs)) {
            told.append(*message);
            if (message->senderPid != pid)
                return QStringLiteral("%1 from process %2, not %3")
                    .arg(QString::fromLatin1(message->text))
                    .arg(message->senderPid)
                    .arg(pid);
            if (message->text == expected)
                return QString();
            if (onlyNext || message->text != kWatchdog)
                return QStringLiteral("%1 while waiting for %2")
                    .arg(QString::fromLatin1(message->text), QString::fromLatin1(expected));
        }
        return QStringLiteral("no %1 within %2 ms; %3")
            .arg(QString::fromLatin1(expected))
            .arg(kWaitMs)
            .arg(QString::fromLocal8Bit(program.readAllStandardError()));
    };
#define KDS_WAIT_FOR(...)                                                                                              \
    do {                                                                                                               \
        const QString problem = waitFor(__VA_ARGS__);                                                                  \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)

    KDS_WAIT_FOR("READY=1");
    for (int ping = 0; ping < 3; ++ping)
        KDS_WAIT_FOR(kWatchdog, true);

    // A ping already sent may still come before the stall; none comes in it, and they
    // start again after it.
    QCOMPARE(::kill(pid_t(pid), SIGUSR1), 0);
    KDS_WAIT_FOR(kStallStarts);
    const std::chrono::microseconds lastPingBefore = told.at(told.size() - 2).queuedAt;
    KDS_WAIT_FOR(kStallEnds, true);
    KDS_WAIT_FOR(kWatchdog, true);
    // No ping for longer than the watchdog time: a service manager would have restarted it.
    const std::chrono::microseconds silence = told.last().queuedAt - lastPingBefore;
    QVERIFY2(silence >= 1500ms, qPrintable(QStringLiteral("%1 µs").arg(silence.count())));
    KDS_WAIT_FOR(kWatchdog, true);

    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    KDS_WAIT_FOR("STOPPING=1");
#undef KDS_WAIT_FOR
    // It may have gone while the socket was being read.
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(kWaitMs));
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Stopping: SIGTERM received.\n")), qPrintable(err));
    // "Stopping" is the last word.
    QCOMPARE(socket.takeArrived().size(), 0);
}

// Started by hand, with no notification socket, the program prints nothing of it.
void TestWatchdog::silentWithoutAServiceManager()
{
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("1000000"));
    QProcess program;
    program.setProcessEnvironment(environment);
    startAsService(program, QStringLiteral(KDS_EXECUTABLE));
    QVERIFY(program.waitForStarted());
    QCOMPARE(m_demo->waitForRequests({{"path", kLiveListPath}}, 1, kWaitMs).size(), 1);

    QString err;
    QVERIFY2(stopAndWait(program, &err), qPrintable(err));
    static const QRegularExpression aboutTheServiceManager(QStringLiteral("notif|watchdog|service manager|systemd|sd_"),
                                                           QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!err.contains(aboutTheServiceManager), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Stopping: SIGTERM received.\n")), qPrintable(err));
}

// The hook that blocks the UI thread is in the tests' copy of the program only: the
// program that is installed doesn't even hold its variable's name.
void TestWatchdog::installedProgramHasNoStallHook()
{
    const auto holdsName = [](const char *path) {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::ReadOnly))
            return std::optional<bool>();
        const uchar *bytes = file.map(0, file.size());
        if (!bytes)
            return std::optional<bool>();
        const QByteArrayView contents(reinterpret_cast<const char *>(bytes), file.size());
        return std::optional<bool>(contents.indexOf(kStallVariable) >= 0);
    };
    QCOMPARE(holdsName(KDS_TEST_HOOKS_EXECUTABLE), std::optional<bool>(true));
    QCOMPARE(holdsName(KDS_EXECUTABLE), std::optional<bool>(false));
}

int main(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestWatchdog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_watchdog.moc"
