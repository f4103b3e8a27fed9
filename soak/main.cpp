// SPDX-License-Identifier: GPL-3.0-or-later
// The soak driver: the program's own start-up with a stored login, the real home
// screen in a 1920×1080 window, and a SoakRun working it for hours.

#include "back_office_process.h"
#include "soak_application.h"
#include "soak_options.h"
#include "soak_run.h"

#include "custom_widgets/typeface.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "startup/app_root.h"
#include "startup/command_line.h"
#include "startup/startup_sequence.h"
#include "utils/console.h"
#include "utils/free_memory.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Distinct from each other and from 0, so that a calling script can tell a wrong command line from
// a failed start.
constexpr int kExitBadOptions = 2;
constexpr int kExitCannotStart = 3;

// Set in main() before countingHandler() can run, since the handler calls it without a null check.
QtMessageHandler g_programHandler = nullptr;

// Counts every line the program prints, then prints it the program's way.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    SoakRun::countConsoleLine();
    g_programHandler(type, context, message);
}

// A fresh HOME, as on a kitchen machine where the terminal was set up once: the
// stored login takes the program straight to the home screen.
void useTemporaryHome(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    // An inherited value would still point outside the temporary home.
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Qt expects the runtime folder to be open to its owner only and warns otherwise; such a
    // warning would also be counted as a console line.
    const QString runtime = home.path() + QStringLiteral("/runtime");
    if (QDir().mkpath(runtime))
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

// Throws PreferenceError when a value can't be written; main() turns that into kExitCannotStart.
void storeLogin()
{
    // A pass terminal that sees every station's categories, so that every generated
    // order reaches the board and the cook can clear it.
    LoginPreferences::writeText(LoginPreferences::shopIdKey, QStringLiteral("42"));
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, QStringLiteral("Pass"));
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
}

QString portUrl(int port)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does: the soak's memory is the program's.
    FreeMemory::keepThresholdsFixed();
    Console::installHandler();
    // Must follow installHandler(): qInstallMessageHandler() returns the handler it replaces, and
    // that is the one countingHandler() passes each message on to.
    g_programHandler = qInstallMessageHandler(countingHandler);

    const QStringList arguments = CommandLine::argumentList(argc, argv);
    SoakOptions options;
    // A non-empty message ends the run either way: asked-for help goes to stdout with status 0, an
    // error to stderr with kExitBadOptions.
    if (const QString message = SoakOptions::parse(arguments, options); !message.isEmpty()) {
        std::fputs(qPrintable(message + QLatin1Char('\n')), options.helpRequested ? stdout : stderr);
        return options.helpRequested ? 0 : kExitBadOptions;
    }

    // Declared before the application, so the folder is deleted only after the application and
    // everything made later are gone.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fputs("soak: cannot make a temporary HOME\n", stderr);
        return kExitCannotStart;
    }
    // Before the application exists and before storeLogin(), so that both see the new environment.
    useTemporaryHome(home);

    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    SoakApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    try {
        storeLogin();
    } catch (const PreferenceError &error) {
        std::fprintf(stderr, "soak: cannot store the login: %s\n", error.what());
        return kExitCannotStart;
    }

    // Stays null when the options name a back office that is already running; this driver then
    // neither starts nor stops one.
    std::unique_ptr<BackOfficeProcess> process;
    ServiceAddresses addresses;
    if (options.backOfficeUrl.isEmpty()) {
        process = std::make_unique<BackOfficeProcess>(options.sourceDir, options.orderIntervalSeconds);
        QString failure;
        // A local event loop turns the asynchronous start into a wait: started or failed ends it,
        // and the failure text tells which it was.
        QEventLoop wait;
        QObject::connect(process.get(), &BackOfficeProcess::started, &wait, &QEventLoop::quit);
        QObject::connect(process.get(), &BackOfficeProcess::failed, &wait, [&](const QString &reason) {
            failure = reason;
            wait.quit();
        });
        process->start();
        wait.exec();
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "soak: %s\n", qPrintable(failure));
            return kExitCannotStart;
        }
        // The ports are read only after the started signal.
        addresses.backOffice = portUrl(process->backOfficePort());
        addresses.notify = portUrl(process->notifyPort());
        addresses.live = portUrl(process->livePort());
    } else {
        addresses.backOffice = options.backOfficeUrl;
        addresses.notify = options.notifyUrl;
        addresses.live = options.liveUrl;
    }
    std::fprintf(stderr, "soak: back office %s, notify %s, live %s\n", qPrintable(addresses.backOffice),
                 qPrintable(addresses.notify), qPrintable(addresses.live));

    StartupSequence::Outcome outcome = StartupSequence::run();
    if (!outcome.fatalError.isEmpty()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(outcome.fatalError));
        return kExitCannotStart;
    }
    // Checks that the login written by storeLogin() was read back; without it the run would not
    // begin at the home screen.
    if (!outcome.isLogin) {
        std::fputs("soak: the stored login was not taken up\n", stderr);
        return kExitCannotStart;
    }
    // A font problem is printed but doesn't end the run.
    if (const QString problem = Typeface::load(); !problem.isEmpty())
        Console::line(problem);

    // Stays 0 unless SoakRun finishes with another status. It is declared outside the block
    // because it is returned after the window and its parts are gone.
    int exitStatus = 0;
    {
        // The program's parts as start-up makes them, with the soak's services.
        AppRoot::Setup setup;
        setup.addresses = addresses;
        setup.dataFolder = outcome.dataFolder;
        // Moves this one member only; the other fields of outcome stay readable.
        setup.rememberedLogins = std::move(outcome.rememberedLogins);
        setup.shopId = outcome.shopId;
        setup.signedIn = outcome.isLogin;
        // The order of these locals matters: they are destroyed in reverse, so the run goes before
        // the window it works, and the window before the parts it was built from.
        AppRoot root(std::move(setup));
        PageFactory pages(PageFactory::partsOf(root));
        MainWindow window(pages.rootPage(root.signedInAtStart()), root.kitchen());
        window.resize(1920, 1080);
        window.show();

        SoakRun run(options, &window, root.live(), process.get(), addresses.backOffice, application.deliveries());
        // Connected before start(), so that no finish is missed. The status travels through
        // exitStatus, as quit() itself ends the loop with 0.
        QObject::connect(&run, &SoakRun::finished, &application, [&exitStatus](int status) {
            exitStatus = status;
            QCoreApplication::quit();
        });
        if (const QString error = run.start(); !error.isEmpty()) {
            std::fprintf(stderr, "soak: %s\n", qPrintable(error));
            return kExitCannotStart;
        }
        application.exec();
    }
    // Only after the block above, so that the program's parts are gone before their back office
    // stops.
    if (process)
        process->stop();
    return exitStatus;
}
