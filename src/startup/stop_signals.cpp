// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/stop_signals.h"

#include "utils/console.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The writing end, read by the handler: a plain int is all it may touch.
volatile sig_atomic_t g_writeSocket = -1;

extern "C" void onStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // A full socket already holds a stop: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeSocket, &byte, 1);
    errno = savedErrno;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void setStopActions(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kStopSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets) != 0) {
        m_error = QStringLiteral("cannot make the socket pair for stop signals: %1").arg(systemReason());
        m_sockets[0] = m_sockets[1] = -1;
        return;
    }
    g_writeSocket = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readSignals);

    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls (a disk write on the store's thread) carry on.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kStopSignals) {
        if (::sigaction(signalNumber, &action, nullptr) != 0 && m_error.isEmpty())
            m_error = QStringLiteral("cannot handle %1: %2").arg(name(signalNumber), systemReason());
    }
}

StopSignals::~StopSignals()
{
    // Once stopping, a second signal must not cut the final writes short: the
    // signals stay ignored until the process has gone.
    if (!m_stopping)
        setStopActions(SIG_DFL);
    g_writeSocket = -1;
    delete m_notifier;
    for (const int socket : m_sockets) {
        if (socket >= 0)
            ::close(socket);
    }
}

QString StopSignals::name(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("signal %1").arg(signalNumber);
    }
}

void StopSignals::readSignals()
{
    char bytes[16];
    const ssize_t count = ::read(m_sockets[1], bytes, sizeof bytes);
    if (count <= 0)
        return;
    const int signalNumber = bytes[0];
    if (m_stopping)
        return;
    m_stopping = true;
    setStopActions(SIG_IGN);
    Console::line(QStringLiteral("Stopping: %1 received.").arg(name(signalNumber)));
    Q_EMIT received(signalNumber);
    QCoreApplication::quit();
}
