// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The real Socket.IO server of socket_server.js, run with node from the demo back
// office's packages, driven over stdin and heard over stdout.
class SocketServerProcess : public QObject
{
    Q_OBJECT

public:
    // If start() failed before launching node, both waits return at once and kill() has nothing to
    // do.
    ~SocketServerProcess() override
    {
        // Closing stdin ends the server; kill it if it lingers.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000))
            m_process.kill();
        // Reaps the killed process, since a QProcess destroyed while its child still runs prints a
        // warning.
        m_process.waitForFinished(1000);
    }

    // Starts the server and waits until it listens; says what went wrong otherwise.
    QString start(const QStringList &arguments = {})
    {
        // An unset variable gives an empty path, which the package check below turns into an error
        // message.
        const QString sourceDir = qEnvironmentVariable("KDS_SOURCE_DIR");
        const QString modules = sourceDir + QStringLiteral("/demo-backoffice/node_modules");
        if (!QFileInfo::exists(modules + QStringLiteral("/socket.io/package.json")))
            return QStringLiteral("socket.io is not installed in %1: run scripts/bootstrap.sh").arg(modules);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Node looks for packages upwards from the script's own directory, tests/live, and would
        // never pass through demo-backoffice.
        environment.insert(QStringLiteral("NODE_PATH"), modules);
        m_process.setProcessEnvironment(environment);
        // Stdout stays reserved for reports, while the server's own errors show up in the test's
        // output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(&m_process, &QProcess::readyReadStandardOutput, this, &SocketServerProcess::readReports);
        m_process.start(QStringLiteral("node"),
                        QStringList{sourceDir + QStringLiteral("/tests/live/socket_server.js")} + arguments);
        if (!waitForReports(QStringLiteral("listening"), 1))
            return QStringLiteral("the Socket.IO test server did not start");
        m_port = quint16(reports(QStringLiteral("listening")).first().value(QStringLiteral("port")).toInt());
        return QString();
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // Compact JSON holds no line break, so the newline marks the end of one command.
    void command(const QJsonObject &command)
    {
        m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    }
    void emitEvent(const QString &event, const QJsonArray &arguments = {}, int times = 1, bool binary = false)
    {
        command({{"cmd", "emit"}, {"event", event}, {"args", arguments}, {"times", times}, {"binary", binary}});
    }

    // Matches keep their order of arrival and nothing is ever removed, so last() is the newest and
    // counts run from the server's start.
    QList<QJsonObject> reports(const QString &type) const
    {
        QList<QJsonObject> matching;
        for (const QJsonObject &report : m_reports) {
            if (report.value(QStringLiteral("type")).toString() == type)
                matching.append(report);
        }
        return matching;
    }
    // Counts older reports too: to wait for a new one, take the size first and ask for one more.
    // Waiting runs the event loop, which lets readReports() fill the list.
    bool waitForReports(const QString &type, qsizetype count, int timeout = 5000)
    {
        return QTest::qWaitFor([&] { return reports(type).size() >= count; }, timeout);
    }

private:
    // One signal may bring several lines or half of one; an unfinished line stays buffered until
    // its end arrives. A line that is not a JSON object is stored as an empty object.
    void readReports()
    {
        while (m_process.canReadLine())
            m_reports.append(QJsonDocument::fromJson(m_process.readLine()).object());
    }

    QProcess m_process;
    QList<QJsonObject> m_reports;
    quint16 m_port = 0;
};
