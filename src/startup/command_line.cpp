// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/command_line.h"

#include <QCommandLineParser>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ravelmoor KDS: the kitchen display for one shop's order tickets.\n\n"
                       "Service addresses come from, in increasing precedence: the defaults,\n"
                       "$XDG_CONFIG_HOME/Ravelmoor/services.ini (keys backoffice, notify, live),\n"
                       "the variables KDS_BACKOFFICE_URL, KDS_NOTIFY_URL, KDS_LIVE_URL, and the options below."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption backOffice(QStringLiteral("backoffice-url"),
                                        QStringLiteral("Back office address (default http://127.0.0.1:8080)."),
                                        QStringLiteral("url"));
    const QCommandLineOption notify(QStringLiteral("notify-url"),
                                    QStringLiteral("Order notification address (default http://127.0.0.1:50000)."),
                                    QStringLiteral("url"));
    const QCommandLineOption live(QStringLiteral("live-url"),
                                  QStringLiteral("Live updates address (default http://127.0.0.1:50001)."),
                                  QStringLiteral("url"));
    parser.addOptions({help, version, backOffice, notify, live});

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.m_action = Action::Fail;
        result.m_message = parser.errorText() + QStringLiteral("\nTry --help.");
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.m_action = Action::Fail;
        result.m_message = QStringLiteral("Unexpected argument: %1\nTry --help.").arg(parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(help)) {
        result.m_action = Action::ShowHelp;
        // Without an application object the parser can't know the program's name.
        result.m_message = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("ravelmoor-kds"));
        return result;
    }
    if (parser.isSet(version)) {
        result.m_action = Action::ShowVersion;
        result.m_message = QStringLiteral("ravelmoor-kds %1").arg(QStringLiteral(KDS_VERSION));
        return result;
    }
    for (const QCommandLineOption &option : {backOffice, notify, live}) {
        if (parser.isSet(option))
            result.m_serviceOptions.insert(option.names().first(), parser.value(option));
    }
    return result;
}

QStringList CommandLine::argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
