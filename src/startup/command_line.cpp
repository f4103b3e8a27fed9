// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/command_line.h"

#include <QCommandLineParser>

namespace {

// The standard options that the window toolkit reads from the command line itself.
// It takes them with one dash or two; some also as NAME=VALUE.
const QStringList kToolkitOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),     QStringLiteral("icon"),
    QStringLiteral("display"),         QStringLiteral("name"),
    QStringLiteral("session"),         QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
// These stand alone, so parse() takes out just the flag and leaves the argument after it.
const QStringList kToolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
};
// Two names are in the first list too, since both -style Fusion and -style=Fusion are accepted.
// The third is here only: without "=" it is not recognised and stays with the program's own
// arguments.
const QStringList kToolkitOptionsWithAttachedValue = {
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
};

// The toolkit option `argument` names, without dashes and value; empty for any other.
QString toolkitOptionName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    // -style and --style both become "style". A lone "-" becomes an empty name, which no list
    // holds.
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    if (kToolkitOptionsWithValue.contains(name) || kToolkitFlags.contains(name))
        return name;
    // -style=Fusion gives "style". -platform=xcb gives "platform", which is not in the attached
    // list, so it counts as none of the toolkit's and is left to the program's parser.
    const QString beforeEquals = name.section(QLatin1Char('='), 0, 0);
    if (name.contains(QLatin1Char('=')) && kToolkitOptionsWithAttachedValue.contains(beforeEquals))
        return beforeEquals;
    return {};
}

} // namespace

// Sets the toolkit's options aside, parses the rest, then returns at the first thing that decides
// the action: a parse error, a stray argument, help, version. So --help beside an unknown option
// still fails, while --help beside a bad --screen number shows the help.
CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ravelmoor KDS: the kitchen display for one shop's order tickets.\n\n"
                       "Settings come from, in increasing precedence: the defaults,\n"
                       "$XDG_CONFIG_HOME/Ravelmoor/services.ini (keys backoffice, notify, live,\n"
                       "requestTimeoutSeconds, healthPort, healthAddress, caFile), the variables\n"
                       "KDS_BACKOFFICE_URL, KDS_NOTIFY_URL, KDS_LIVE_URL, KDS_REQUEST_TIMEOUT_SECONDS,\n"
                       "KDS_HEALTH_PORT, KDS_HEALTH_ADDRESS, KDS_CA_FILE, and the options below.\n"
                       "The window toolkit's standard options (-platform NAME, -style NAME …) work too."));
    // A plain option rather than the parser's built-in help, so that it comes back as an action
    // and main() does the printing.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    // The last text names the value and makes the option take one; options without it, such as
    // fullscreen, are flags.
    const QCommandLineOption backOffice(QStringLiteral("backoffice-url"),
                                        QStringLiteral("Back office address (default http://127.0.0.1:8080)."),
                                        QStringLiteral("url"));
    const QCommandLineOption notify(QStringLiteral("notify-url"),
                                    QStringLiteral("Order notification address (default http://127.0.0.1:50000)."),
                                    QStringLiteral("url"));
    const QCommandLineOption live(QStringLiteral("live-url"),
                                  QStringLiteral("Live updates address (default http://127.0.0.1:50001)."),
                                  QStringLiteral("url"));
    const QCommandLineOption requestTimeout(
        QStringLiteral("request-timeout-seconds"),
        QStringLiteral("Give up a request to the back office or the notification service after this many "
                       "seconds without an answer (1 to 3600, default 15), or when it is not over within four "
                       "times that long (60 s by default)."),
        QStringLiteral("seconds"));
    const QCommandLineOption healthPort(
        QStringLiteral("health-port"),
        QStringLiteral("Answer GET /health (JSON) and GET /metrics (Prometheus text) on this port (1 to 65535) "
                       "for the restaurant's monitoring. Off unless set."),
        QStringLiteral("port"));
    const QCommandLineOption healthAddress(
        QStringLiteral("health-address"),
        QStringLiteral("The IP address the health answers listen on (default 127.0.0.1; 0.0.0.0 for every "
                       "interface)."),
        QStringLiteral("address"));
    const QCommandLineOption caFile(
        QStringLiteral("ca-file"),
        QStringLiteral("A PEM file of one or more certificate authorities to trust, besides the system's, for the "
                       "back office, the notification service and the live server (a private certificate). "
                       "Certificates are always checked."),
        QStringLiteral("file"));
    const QCommandLineOption fullScreen(
        QStringLiteral("fullscreen"),
        QStringLiteral("Open full screen, as on a kitchen display (F11 switches to a window and back). The kitchen "
                       "setting fullScreen in $XDG_CONFIG_HOME/Ravelmoor/kitchen.ini does the same."));
    const QCommandLineOption pickupScreen(
        QStringLiteral("pickup-screen"),
        QStringLiteral("Run as the guests' pick-up screen: order numbers under Preparing and Ready, full screen, "
                       "nothing to touch. It runs beside this computer's kitchen board, shows the shop it is "
                       "signed in to and writes nothing."));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QStringLiteral("The screen the pick-up screen opens on, 0 the first (default: the primary screen)."),
        QStringLiteral("n"));
    // An option must be added before the parse, which rejects names it doesn't know.
    parser.addOptions({help, version, backOffice, notify, live, requestTimeout, healthPort, healthAddress, caFile,
                       fullScreen, pickupScreen, screen});

    CommandLine result;
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The first argument is the program's name: it is kept whatever it looks like, because the
        // parser skips the first entry of its list.
        const QString name = i == 0 ? QString() : toolkitOptionName(arguments.at(i));
        if (name.isEmpty()) {
            ours.append(arguments.at(i));
            continue;
        }
        // Only the name is kept, for hasToolkitOption(). From "kds -platform xcb --fullscreen" the
        // parser gets "kds --fullscreen" and "platform" is noted here. If the value is missing at
        // the end of the line, the extra step just ends the loop.
        result.m_toolkitOptions.append(name);
        // Its value, when it takes one and it was not attached with "=".
        if (kToolkitOptionsWithValue.contains(name) && !arguments.at(i).contains(QLatin1Char('=')))
            ++i;
    }

    // parse() reports a failure to the caller, where process() would print and exit by itself. It
    // fails on an unknown option or a missing value.
    if (!parser.parse(ours)) {
        result.m_action = Action::Fail;
        result.m_message = parser.errorText() + QStringLiteral("\nTry --help.");
        return result;
    }
    // The program takes no bare words, so "fullscreen" without its dashes stops here. The message
    // names just the first one.
    if (!parser.positionalArguments().isEmpty()) {
        result.m_action = Action::Fail;
        result.m_message =
            QStringLiteral("Unexpected argument: %1\nTry --help.").arg(parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(help)) {
        result.m_action = Action::ShowHelp;
        // Without an application object the parser can't know the program's name.
        result.m_message =
            parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("ravelmoor-kds"));
        return result;
    }
    if (parser.isSet(version)) {
        result.m_action = Action::ShowVersion;
        result.m_message = QStringLiteral("ravelmoor-kds %1").arg(QStringLiteral(KDS_VERSION));
        return result;
    }
    // Values go on as unchecked text under the option's long name. The defaults in the help texts
    // are not set on the options, so one left out gets no entry here and can't override the file
    // or the variables.
    for (const QCommandLineOption &option :
         {backOffice, notify, live, requestTimeout, healthPort, healthAddress, caFile}) {
        if (parser.isSet(option))
            result.m_serviceOptions.insert(option.names().first(), parser.value(option));
    }
    result.m_fullScreen = parser.isSet(fullScreen);
    result.m_pickupScreen = parser.isSet(pickupScreen);
    if (parser.isSet(screen)) {
        // toInt() refuses text such as "2x" or an empty value through ok, and -1 fails the range
        // test. There is no upper limit here, as the screens aren't known before the toolkit runs;
        // runPickupScreen() compares the number with those found.
        bool ok = false;
        const int number = parser.value(screen).toInt(&ok);
        if (!ok || number < 0) {
            result.m_action = Action::Fail;
            result.m_message = QStringLiteral("--screen takes a screen's number, 0 the first: %1\nTry --help.")
                                   .arg(parser.value(screen));
            return result;
        }
        // Set only when given, so screen 0 differs from no choice. Without --pickup-screen it is
        // still accepted, and main() prints a line about it.
        result.m_screen = number;
    }
    // The action is still Run, its initial value.
    return result;
}

QStringList CommandLine::argumentList(int argc, char **argv)
{
    // Built from argv because this runs before the application object exists, which Qt's own
    // argument list needs. argv itself stays unchanged for the toolkit to read.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
