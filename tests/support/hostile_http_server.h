// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

// A broken or hostile HTTP server on a free loopback port. Once a request's headers
// are in, it answers by its plan: at once or a byte at a time (headers too, if so
// planned), with a body of a given size or one that never ends, with a length
// announced or not (the body then ends with the connection). It writes no faster
// than the client reads, so an endless body costs no memory here, and it counts what
// it wrote and the connections the client still holds open.
class HostileHttpServer
{
public:
    static constexpr qint64 endless = -1;

    struct Plan
    {
        int status = 200;
        QByteArray contentType = "application/json";
        qint64 bodyBytes = 0;                 // or `endless`
        std::optional<qint64> declaredLength; // the Content-Length header; none: no header
        std::chrono::milliseconds trickle{0}; // one byte per this much; 0: as fast as read
        bool trickleHead = false;             // the status line and headers trickle too
        char filler = ' ';                    // what the body is made of
    };

    HostileHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { acceptPending(); });
    }

    bool isListening() const { return m_server.isListening(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void setPlan(const Plan &plan) { m_plan = plan; }

    int acceptedConnections() const { return m_accepted; }
    int openConnections() const { return int(m_connections.size()); }
    // Body bytes written to every client so far (what the socket took, not what arrived).
    qint64 bodyBytesWritten() const { return m_bodyWritten; }

private:
    struct Connection
    {
        QByteArray request;
        QByteArray head;
        qint64 headSent = 0;
        qint64 bodySent = 0;
        bool answering = false;
        std::unique_ptr<QTimer> ticker;
    };

    static constexpr qint64 kBlock = 64 * 1024;
    static constexpr qint64 kQueued = 256 * 1024;

    void acceptPending()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_accepted;
            m_connections.insert(socket, std::make_shared<Connection>());
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_connections.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void readFrom(QTcpSocket *socket)
    {
        const std::shared_ptr<Connection> connection = m_connections.value(socket);
        if (!connection)
            return;
        connection->request += socket->readAll();
        if (connection->answering || !connection->request.contains("\r\n\r\n"))
            return;
        connection->answering = true;
        connection->head =
            "HTTP/1.1 " + QByteArray::number(m_plan.status) + " Answer\r\nContent-Type: " + m_plan.contentType + "\r\n";
        if (m_plan.declaredLength)
            connection->head += "Content-Length: " + QByteArray::number(*m_plan.declaredLength) + "\r\n";
        connection->head += "Connection: close\r\n\r\n";
        if (m_plan.trickle.count() > 0) {
            connection->ticker = std::make_unique<QTimer>();
            QObject::connect(connection->ticker.get(), &QTimer::timeout, socket, [this, socket] { drip(socket); });
            connection->ticker->start(m_plan.trickle);
            if (!m_plan.trickleHead) {
                socket->write(connection->head);
                connection->headSent = connection->head.size();
            }
        } else {
            socket->write(connection->head);
            connection->headSent = connection->head.size();
            pump(socket);
        }
    }

    bool bodyDone(const Connection &connection) const
    {
        return m_plan.bodyBytes != endless && connection.bodySent >= m_plan.bodyBytes;
    }

    // One more byte of the answer, head first.
    void drip(QTcpSocket *socket)
    {
        const std::shared_ptr<Connection> connection = m_connections.value(socket);
        if (!connection)
            return;
        if (connection->headSent < connection->head.size()) {
            socket->write(connection->head.mid(connection->headSent++, 1));
        } else if (!bodyDone(*connection)) {
            socket->write(QByteArray(1, m_plan.filler));
            ++connection->bodySent;
            ++m_bodyWritten;
        } else {
            connection->ticker.reset();
            socket->disconnectFromHost();
        }
    }

    // Keeps the socket's queue short: the body is made as the client takes it.
    void pump(QTcpSocket *socket)
    {
        const std::shared_ptr<Connection> connection = m_connections.value(socket);
        if (!connection || !connection->answering || connection->ticker
            || socket->state() != QAbstractSocket::ConnectedState)
            return;
        while (socket->bytesToWrite() < kQueued && !bodyDone(*connection)) {
            qint64 size = kBlock;
            if (m_plan.bodyBytes != endless)
                size = qMin(size, m_plan.bodyBytes - connection->bodySent);
            if (m_block.size() != kBlock || m_block.at(0) != m_plan.filler)
                m_block = QByteArray(kBlock, m_plan.filler);
            socket->write(m_block.constData(), size);
            connection->bodySent += size;
            m_bodyWritten += size;
        }
        // Closes once what is queued has gone.
        if (bodyDone(*connection))
            socket->disconnectFromHost();
    }

    Plan m_plan;
    QByteArray m_block;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    int m_accepted = 0;
    qint64 m_bodyWritten = 0;
    // Last, so that it goes first: its sockets may still signal while it is destroyed.
    QTcpServer m_server;
};
