// SPDX-License-Identifier: GPL-3.0-or-later
#include "back_office_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr int kStartTimeoutMs = 30000;
// A failed bind is tried again after one second, so a restart gives its ports about half a minute
// to come free.
constexpr int kMaxBindRetries = 30;
constexpr int kExitPortBusy = 1;

} // namespace

BackOfficeProcess::BackOfficeProcess(const QString &sourceDir, double orderIntervalSeconds, QObject *parent)
    : QObject(parent)
    , m_sourceDir(sourceDir)
    , m_orderIntervalSeconds(orderIntervalSeconds)
{
    // The child's stderr goes to this program's own, which leaves stdout to the line of ports that
    // readPorts() parses.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(m_sourceDir + QStringLiteral("/demo-backoffice"));
    m_startDeadline.setSingleShot(true);
    connect(&m_startDeadline, &QTimer::timeout, this,
            [this] { Q_EMIT failed(QStringLiteral("the demo back office did not report its ports in time")); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &BackOfficeProcess::readPorts);
    connect(&m_process, &QProcess::finished, this, &BackOfficeProcess::onFinished);
    // A process that never started sends no finished(), so onFinished() would not hear of it. A
    // crash does arrive there and is not reported here.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Q_EMIT failed(QStringLiteral("node did not start: ") + m_process.errorString());
    });
}

BackOfficeProcess::~BackOfficeProcess()
{
    stop();
}

void BackOfficeProcess::start()
{
    // Port 0 asks for a free port. It also tells onFinished() that no ports are known yet, so a
    // first start that exits with 1 is not retried.
    m_ports[0] = m_ports[1] = m_ports[2] = 0;
    launch();
}

void BackOfficeProcess::restart()
{
    if (m_process.state() == QProcess::NotRunning) {
        launch();
        return;
    }
    // The new launch has to wait for the old process to end; onFinished() sees this flag and does
    // it.
    m_restartPending = true;
    m_ready = false;
    m_process.terminate();
}

void BackOfficeProcess::stop()
{
    // Set before terminate(), because finished() can arrive inside waitForFinished() and
    // onFinished() would report the wanted exit as a failure.
    m_stopping = true;
    m_startDeadline.stop();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void BackOfficeProcess::launch()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        Q_EMIT failed(QStringLiteral("node is not on the PATH"));
        return;
    }
    m_ready = false;
    // Text left from the last run would otherwise be parsed as this run's first line.
    m_output.clear();
    m_process.start(node, {m_sourceDir + QStringLiteral("/demo-backoffice/server.js"),
                           QStringLiteral("--backoffice-port"), QString::number(m_ports[0]),
                           QStringLiteral("--notify-port"), QString::number(m_ports[1]), QStringLiteral("--live-port"),
                           QString::number(m_ports[2]), QStringLiteral("--order-interval-seconds"),
                           QString::number(m_orderIntervalSeconds), QStringLiteral("--quiet")});
    m_startDeadline.start(kStartTimeoutMs);
}

void BackOfficeProcess::readPorts()
{
    m_output += m_process.readAllStandardOutput();
    // Output can come in pieces, so parsing waits for a whole line.
    if (m_ready || !m_output.contains('\n'))
        return;
    const QJsonObject ports = QJsonDocument::fromJson(m_output.left(m_output.indexOf('\n'))).object();
    const int found[3] = {ports.value(QStringLiteral("backoffice")).toInt(),
                          ports.value(QStringLiteral("notify")).toInt(), ports.value(QStringLiteral("live")).toInt()};
    m_startDeadline.stop();
    // Text that is not JSON, or a missing key, reads as 0. m_ports is written only after this
    // check, so a bad line keeps the ports a restart needs.
    if (found[0] == 0 || found[1] == 0 || found[2] == 0) {
        Q_EMIT failed(QStringLiteral("unexpected first line from the demo back office: ")
                      + QString::fromUtf8(m_output));
        return;
    }
    for (int i = 0; i < 3; ++i)
        m_ports[i] = found[i];
    m_ready = true;
    m_bindRetries = 0;
    Q_EMIT started();
}

void BackOfficeProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_ready = false;
    if (m_stopping)
        return;
    if (m_restartPending) {
        m_restartPending = false;
        launch();
        return;
    }
    // Exit 1 means a port could not be bound: the old listener's port is not free yet.
    if (status == QProcess::NormalExit && exitCode == kExitPortBusy && m_ports[0] != 0
        && ++m_bindRetries <= kMaxBindRetries) {
        // The deadline must not run out during the wait; launch() arms it anew. After 30 retries
        // the next such exit counts 31 and ends in failed().
        m_startDeadline.stop();
        QTimer::singleShot(1000, this, &BackOfficeProcess::launch);
        return;
    }
    m_startDeadline.stop();
    Q_EMIT failed(QStringLiteral("the demo back office ended (exit %1)").arg(exitCode));
}
