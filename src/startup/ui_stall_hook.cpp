// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/ui_stall_hook.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <systemd/sd-daemon.h>
#include <thread>
#include <unistd.h>

namespace {

// Lets a signal block the UI thread for a time taken from the environment. The handler only writes
// a byte to a socket pair; the notifier on the other end calls stall from the event loop, so the
// sleep happens on the UI thread and not in the handler.
volatile sig_atomic_t g_writeSocket = -1;

extern "C" void onStallSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_writeSocket, &byte, 1);
    errno = savedErrno;
}

} // namespace

UiStallHook::UiStallHook(QObject *parent)
    : QObject(parent)
{
    bool ok = false;
    const int milliseconds = qEnvironmentVariableIntValue("KDS_DEBUG_STALL_UI_MS", &ok);
    // Unset, "abc", 0 and -5 all end here, with m_sockets still -1, which tells the destructor
    // there is nothing to undo.
    if (!ok || milliseconds <= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets) != 0) {
        m_sockets[0] = m_sockets[1] = -1;
        return;
    }
    m_stall = std::chrono::milliseconds(milliseconds);
    g_writeSocket = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UiStallHook::stall);
    struct sigaction action = {};
    action.sa_handler = onStallSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

UiStallHook::~UiStallHook()
{
    if (m_sockets[0] < 0)
        return;
    struct sigaction action = {};
    // The default action returns before the sockets close, so a late signal can't write to a
    // closed descriptor.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
    g_writeSocket = -1;
    delete m_notifier;
    for (const int socket : m_sockets)
        ::close(socket);
}

void UiStallHook::stall()
{
    // One read takes up to 16 bytes, so three signals queued before it cause one stall.
    char bytes[16];
    if (::read(m_sockets[1], bytes, sizeof bytes) <= 0)
        return;
    const QByteArray milliseconds = QByteArray::number(qint64(m_stall.count()));
    sd_notify(0, ("STATUS=UI thread blocked for " + milliseconds + " ms").constData());
    std::this_thread::sleep_for(m_stall);
    sd_notify(0, "STATUS=UI thread free again");
}
