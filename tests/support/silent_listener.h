// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A back office that hangs: a listener on a free loopback port that accepts every
// connection, reads whatever comes and never answers. It counts the connections
// the other side still holds open.
class SilentListener
{
public:
    SilentListener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_accepted;
                m_open.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_open.removeOne(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int acceptedConnections() const { return m_accepted; }
    // Connections that the other side has not closed yet.
    int openConnections() const { return int(m_open.size()); }

private:
    QList<QTcpSocket *> m_open;
    int m_accepted = 0;
    // Last, so that it goes first: its sockets may still signal while it is destroyed.
    QTcpServer m_server;
};
