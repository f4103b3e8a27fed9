// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The program's few options. Read before the window toolkit starts, so that --help,
// --version and a bad option work without a display. The toolkit's own standard
// options (-platform NAME, -style NAME, -reverse …) are let through untouched for
// the toolkit to read.
class CommandLine
{
public:
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    static CommandLine parse(const QStringList &arguments);
    // main()'s arguments as text, the program's name first.
    static QStringList argumentList(int argc, char **argv);

    Action action() const { return m_action; }
    // The text to print for ShowHelp, ShowVersion and Fail.
    QString message() const { return m_message; }
    // Settings options given, by name without dashes ("backoffice-url" …).
    QMap<QString, QString> serviceOptions() const { return m_serviceOptions; }
    // --fullscreen: open full screen, whatever the kitchen settings say.
    bool fullScreen() const { return m_fullScreen; }
    // --pickup-screen: this copy is the guests' pick-up screen, read-only, beside a
    // kitchen board on the same computer.
    bool pickupScreen() const { return m_pickupScreen; }
    // --screen N: the screen to open on, 0 the first; none when not given.
    std::optional<int> screen() const { return m_screen; }
    // True when one of the toolkit's options was given, by name without dashes ("style").
    bool hasToolkitOption(const QString &name) const { return m_toolkitOptions.contains(name); }

private:
    Action m_action = Action::Run;
    QString m_message;
    QMap<QString, QString> m_serviceOptions;
    QStringList m_toolkitOptions;
    bool m_fullScreen = false;
    bool m_pickupScreen = false;
    std::optional<int> m_screen;
};
