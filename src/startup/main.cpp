// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/typeface.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "screen/pickup/pickup_window.h"
#include "settings/kitchen_settings.h"
#include "settings/service_settings.h"
#include "sound/sound_effect_player.h"
#include "startup/app_root.h"
#include "startup/app_translations.h"
#include "startup/command_line.h"
#include "startup/display_check.h"
#include "startup/exit_codes.h"
#include "startup/pickup_root.h"
#include "startup/service_notifier.h"
#include "startup/startup_sequence.h"
#include "startup/stop_signals.h"
#ifdef KDS_UI_STALL_HOOK
#include "startup/ui_stall_hook.h"
#endif
#include "utils/console.h"
#include "utils/free_memory.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <cstdio>

namespace {

// The guests' pick-up screen, a copy of its own beside the kitchen board: it opens no
// data folder and no remembered-login store, so it writes nothing and never stands in
// a kitchen board's way.
int runPickupScreen(const CommandLine &commandLine, const ServiceSettings::Result &settings,
                    ServiceNotifier &serviceManager)
{
    if (const QString problem = Typeface::load(); !problem.isEmpty())
        Console::line(problem);
    PickupRoot::Setup setup = PickupRoot::setupFrom(settings);
    // The guests read the kitchen's language too; a bad value is the kitchen board's to report.
    const QString language = KitchenSettings::languageFor(
        QSettings(setup.kitchenSettingsFile, QSettings::IniFormat).value(KitchenSettings::languageKey).toString(),
        QLocale::system());
    const AppTranslations translations(language);
    if (!setup.pickup.soundFile.isEmpty())
        setup.readySound = std::make_unique<SoundEffectPlayer>(QUrl::fromLocalFile(setup.pickup.soundFile));
    PickupRoot root(std::move(setup));

    PickupWindow window(root.board(), *root.feed().linkStatus(), root.signedIn());
    window.setTheme(ThemePalette::of(root.theme()));
    QObject::connect(&root, &PickupRoot::themeChanged, &window,
                     [&window](ThemeName theme) { window.setTheme(ThemePalette::of(theme)); });
    QObject::connect(&root, &PickupRoot::signedInChanged, &window, &PickupWindow::setSignedIn);
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (const std::optional<int> wanted = commandLine.screen()) {
        if (*wanted < screens.size())
            screen = screens.at(*wanted);
        else
            Console::line(QStringLiteral("pick-up screen: there is no screen %1 (%2 found); using the primary one")
                              .arg(*wanted)
                              .arg(screens.size()));
    }
    window.setScreen(screen);
    window.setGeometry(screen->geometry());
    serviceManager.readyAfterFirstPaint();
    window.showFullScreen();
    Console::line(QStringLiteral("pick-up screen: %1x%2 on screen %3, order numbers %4 px")
                      .arg(window.width())
                      .arg(window.height())
                      .arg(screens.indexOf(screen))
                      .arg(window.numberPixelSize()));
    root.start();
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    FreeMemory::keepThresholdsFixed();
    Console::installHandler();

    const QStringList arguments = CommandLine::argumentList(argc, argv);
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.action()) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(commandLine.message() + QLatin1Char('\n')), stdout);
        return 0;
    case CommandLine::Action::Fail: Console::line(commandLine.message()); return ExitCode::badSettings;
    case CommandLine::Action::Run: break;
    }

    const ServiceSettings::Result settings = ServiceSettings::resolve(
        ServiceSettings::defaultFilePath(), QProcessEnvironment::systemEnvironment(), commandLine.serviceOptions());
    if (!settings.ok()) {
        Console::line(settings.error);
        return ExitCode::badSettings;
    }

    if (const QString missing = DisplayCheck::missingDisplayMessage(arguments); !missing.isEmpty()) {
        Console::line(missing);
        return ExitCode::noDisplay;
    }

    StartupSequence::registerPlatformServices();

    StartupSequence::setApplicationIdentity();
    QApplication application(argc, argv);
    // A service stop or a shutdown ends the program as closing its window does, so
    // the stores' queued writes are on the disk before it goes.
    StopSignals stopSignals;
    if (!stopSignals.error().isEmpty())
        Console::line(stopSignals.error());
    // Started by a service manager that watches it, the program pings it from this
    // thread, so a hung screen gets restarted; otherwise this does nothing.
    ServiceNotifier serviceManager;
#ifdef KDS_UI_STALL_HOOK
    UiStallHook stallHook;
#endif
    if (!commandLine.hasToolkitOption(QStringLiteral("style")))
        QApplication::setStyle(QStringLiteral("Fusion"));

    if (commandLine.pickupScreen())
        return runPickupScreen(commandLine, settings, serviceManager);
    if (commandLine.screen())
        Console::line(
            QStringLiteral("--screen is for the pick-up screen: the kitchen board opens on its usual screen"));

    StartupSequence::Outcome outcome = StartupSequence::run();
    if (!outcome.fatalError.isEmpty()) {
        Console::line(outcome.fatalError);
        // Without a screen to show it on, a message box would wait for a click forever.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QStringLiteral("Ravelmoor KDS"), outcome.fatalError);
        return ExitCode::cannotStart;
    }

    if (const QString problem = Typeface::load(); !problem.isEmpty())
        Console::line(problem);

    // Made here, after the application object and before the window, so that it goes
    // after the window and before the application: the stores' last writes still run.
    AppRoot::Setup setup = AppRoot::setupFrom(settings, std::move(outcome), std::make_unique<SoundEffectPlayer>());
    setup.allReadyPlayer = std::make_unique<SoundEffectPlayer>(SoundEffectPlayer::allReadySource());
    AppRoot root(std::move(setup));
    // Before the first page, whose texts are taken as it is made.
    const AppTranslations translations(root.kitchen().languageInUse());
    if (!translations.problem().isEmpty())
        Console::line(translations.problem());
    PageFactory pages(PageFactory::partsOf(root));

    MainWindow window(pages.rootPage(root.signedInAtStart()), root.kitchen());
    serviceManager.readyAfterFirstPaint();
    window.open(commandLine.fullScreen() || root.kitchen().fullScreen());
    return application.exec();
}
