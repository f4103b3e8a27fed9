// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program's own start-up steps (those of src/startup/main.cpp, in the same
// order) and prints the CLOCK_MONOTONIC time of the first paint of the page that
// matters, then exits. kds_bench starts it as a fresh process and takes the
// difference with the moment it started it.
//
// KDS_BENCH_PROBE picks what to wait for:
//   login    the first paint of the login screen (no stored login)
//   board    the first paint of the live board once it holds KDS_BENCH_TICKETS cards
//   prepare  stores a login for shop 42 and exits (run once before "board")
#include "board_hooks.h"
#include "custom_widgets/typeface.h"
#include "screen/boards/ticket_board.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "screen/sign_in/login_screen.h"
#include "settings/login_preferences.h"
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "startup/command_line.h"
#include "startup/display_check.h"
#include "startup/startup_sequence.h"
#include "utils/console.h"
#include "utils/free_memory.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

[[noreturn]] void report(const char *what)
{
    std::printf("%s %lld\n", what, static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
    // The timing is taken; tearing the screens and connections down adds nothing.
    std::_Exit(0);
}

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == ancestor)
            return true;
    }
    return false;
}

// Watches paint events for the page the probe waits for.
class FirstPaint : public QObject
{
public:
    FirstPaint(QString mode, int tickets)
        : m_mode(std::move(mode))
        , m_tickets(tickets)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (m_mode == QLatin1String("login")) {
            if (widget->window()->findChild<LoginScreen *>()
                && isInside(widget, widget->window()->findChild<LoginScreen *>()))
                report("painted");
            return false;
        }
        if (!m_board)
            m_board = widget->window()->findChild<TicketBoard *>();
        if (m_board && BoardHooks::cardCount(m_board) >= m_tickets && isInside(widget, m_board))
            report("painted");
        return false;
    }

private:
    QString m_mode;
    int m_tickets;
    QPointer<TicketBoard> m_board;
};

} // namespace

int main(int argc, char **argv)
{
    FreeMemory::keepThresholdsFixed();
    const QString mode = qEnvironmentVariable("KDS_BENCH_PROBE", QStringLiteral("login"));
    Console::installHandler();

    const QStringList arguments = CommandLine::argumentList(argc, argv);
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.action() != CommandLine::Action::Run)
        return 2;
    const ServiceSettings::Result settings = ServiceSettings::resolve(
        ServiceSettings::defaultFilePath(), QProcessEnvironment::systemEnvironment(), commandLine.serviceOptions());
    if (!settings.ok()) {
        Console::line(settings.error);
        return 2;
    }
    if (const QString missing = DisplayCheck::missingDisplayMessage(arguments); !missing.isEmpty()) {
        Console::line(missing);
        return 1;
    }
    StartupSequence::registerPlatformServices();

    StartupSequence::setApplicationIdentity();
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    if (mode == QLatin1String("prepare")) {
        LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
        LoginPreferences::writeText(LoginPreferences::shopIdKey, QStringLiteral("42"));
        LoginPreferences::writeText(LoginPreferences::terminalNameKey, QStringLiteral("Grill"));
        return 0;
    }
    FirstPaint watcher(mode, qEnvironmentVariableIntValue("KDS_BENCH_TICKETS"));
    application.installEventFilter(&watcher);

    StartupSequence::Outcome outcome = StartupSequence::run();
    if (!outcome.fatalError.isEmpty()) {
        Console::line(outcome.fatalError);
        return 3;
    }
    if (const QString problem = Typeface::load(); !problem.isEmpty())
        Console::line(problem);

    AppRoot root(AppRoot::setupFrom(settings, std::move(outcome), nullptr));
    PageFactory pages(PageFactory::partsOf(root));
    MainWindow window(pages.rootPage(root.signedInAtStart()), root.kitchen());
    window.show();
    return application.exec();
}
