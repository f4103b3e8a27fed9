// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// Plays the service manager's side of the notification socket: a Unix datagram socket in
// a temporary folder, whose path goes into NOTIFY_SOCKET of the process under test. Each
// datagram is one message ("READY=1", "WATCHDOG=1" …), received with the process id the
// kernel gives for its sender, as the service manager sees it.
//
//   NotifySocket socket;
//   QVERIFY2(socket.isOpen(), qPrintable(socket.errorString()));
//   environment.insert("NOTIFY_SOCKET", socket.path());
//   const auto message = socket.next(30000);   // runs the event loop while it waits
class NotifySocket
{
public:
    struct Message
    {
        QByteArray text;
        qint64 senderPid = 0;
        // When the sender queued it, as the kernel stamped it (system time), so that the
        // gap between two messages doesn't depend on when the test got round to reading.
        std::chrono::microseconds queuedAt{0};
    };

    NotifySocket()
    {
        m_path = m_dir.path() + QStringLiteral("/notify");
        const QByteArray path = m_path.toLocal8Bit();
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (!m_dir.isValid() || size_t(path.size()) >= sizeof address.sun_path) {
            m_error = QStringLiteral("no short temporary path for the socket: ") + m_path;
            return;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        if (m_socket < 0 || ::setsockopt(m_socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
            || ::setsockopt(m_socket, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on) != 0
            || ::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            m_error = QStringLiteral("notification socket: ") + QString::fromLocal8Bit(std::strerror(errno));
            close();
        }
    }

    ~NotifySocket() { close(); }

    NotifySocket(const NotifySocket &) = delete;
    NotifySocket &operator=(const NotifySocket &) = delete;

    bool isOpen() const { return m_socket >= 0; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    // Every message that has arrived and was not yet taken, without waiting. A sender's
    // datagram is in the queue by the time its send returns, so this also tells what a
    // process in this thread has sent so far.
    QList<Message> takeArrived()
    {
        receiveAll();
        return std::exchange(m_arrived, {});
    }

    // The next message, waiting for it up to `timeoutMs` while the event loop runs.
    std::optional<Message> next(int timeoutMs)
    {
        if (!QTest::qWaitFor(
                [this] {
                    receiveAll();
                    return !m_arrived.isEmpty();
                },
                timeoutMs))
            return std::nullopt;
        return m_arrived.takeFirst();
    }

private:
    void receiveAll()
    {
        if (m_socket < 0)
            return;
        for (;;) {
            char text[4096];
            iovec part = {text, sizeof text};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(timeval))];
            msghdr header = {};
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            const ssize_t size = ::recvmsg(m_socket, &header, MSG_DONTWAIT);
            if (size < 0)
                return;
            Message message;
            message.text = QByteArray(text, size).trimmed();
            for (cmsghdr *item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
                if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS) {
                    ucred credentials;
                    std::memcpy(&credentials, CMSG_DATA(item), sizeof credentials);
                    message.senderPid = credentials.pid;
                } else if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_TIMESTAMP) {
                    timeval stamp;
                    std::memcpy(&stamp, CMSG_DATA(item), sizeof stamp);
                    message.queuedAt = std::chrono::seconds(stamp.tv_sec) + std::chrono::microseconds(stamp.tv_usec);
                }
            }
            m_arrived.append(message);
        }
    }

    void close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/kds-notify-XXXXXX")};
    QString m_path;
    QString m_error;
    int m_socket = -1;
    QList<Message> m_arrived;
};
