// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/controller_registry.h"
#include "custom_widgets/typeface.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "settings/service_settings.h"
#include "sound/chime.h"
#include "sound/sound_effect_player.h"
#include "startup/command_line.h"
#include "startup/display_check.h"
#include "startup/exit_codes.h"
#include "startup/startup_sequence.h"
#include "startup/stop_signals.h"
#include "utils/console.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char **argv)
{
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
    settings.makeCurrent();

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
    if (!commandLine.hasToolkitOption(QStringLiteral("style")))
        QApplication::setStyle(QStringLiteral("Fusion"));

    const StartupSequence::Outcome outcome = StartupSequence::run();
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

    // Read now, so that a bad hand-edited value is reported at start-up.
    const KitchenSettings *kitchen = KitchenSettings::instance();
    ControllerRegistry::put(std::make_unique<Chime>(std::make_unique<SoundEffectPlayer>()));

    MainWindow window(createRootPage(outcome.isLogin));
    window.open(commandLine.fullScreen() || kitchen->fullScreen());
    return application.exec();
}
