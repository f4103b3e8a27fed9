// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcess>
#include <QTimer>

// The demo back office as a child process (node demo-backoffice/server.js). The first
// start takes free ports; a restart asks for the very same ports again, so the
// program under test keeps its addresses. Everything is asynchronous: a restart must
// not stall the UI thread whose stalls are being measured.
class BackOfficeProcess : public QObject
{
    Q_OBJECT

public:
    BackOfficeProcess(const QString &sourceDir, double orderIntervalSeconds, QObject *parent = nullptr);
    ~BackOfficeProcess() override;

    // Starts on free ports; started() or failed() follows.
    void start();
    // Stops the running process and starts it again on the same ports.
    void restart();
    // Stops it for good (blocking; only at the end of the run).
    void stop();

    bool isRunning() const { return m_process.state() == QProcess::Running && m_ready; }
    int backOfficePort() const { return m_ports[0]; }
    int notifyPort() const { return m_ports[1]; }
    int livePort() const { return m_ports[2]; }

Q_SIGNALS:
    void started();
    void failed(const QString &reason);

private:
    void launch();
    void readPorts();
    void onFinished(int exitCode, QProcess::ExitStatus status);

    QString m_sourceDir;
    double m_orderIntervalSeconds;
    QProcess m_process;
    QTimer m_startDeadline;
    QByteArray m_output;
    int m_ports[3] = {0, 0, 0};
    bool m_ready = false;
    bool m_restartPending = false;
    bool m_stopping = false;
    // A port just released can still be taken for a moment; a restart retries.
    int m_bindRetries = 0;
};
