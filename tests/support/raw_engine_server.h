// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>

// A bare WebSocket server that plays the server side of the handshake as told, so
// that tests can send frames and silences that a real Socket.IO server never would.
// Made with a TLS configuration it speaks wss://, showing that configuration's
// certificate.
class RawEngineServer : public QObject
{
    Q_OBJECT

public:
    // The open packet sent to every new link; empty sends none.
    QString openPacket =
        QStringLiteral(R"(0{"sid":"raw","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000})");
    // Sent in answer to the client's CONNECT, after `beforeConnectReply`; empty sends nothing.
    QString connectReply = QStringLiteral(R"(40{"sid":"socket"})");
    QStringList beforeConnectReply;

    RawEngineServer()
        : m_server(QStringLiteral("raw"), QWebSocketServer::NonSecureMode)
    {
        listen();
        connect(&m_server, &QWebSocketServer::newConnection, this, &RawEngineServer::accept);
    }

    explicit RawEngineServer(const QSslConfiguration &tls)
        : m_server(QStringLiteral("raw"), QWebSocketServer::SecureMode)
        , m_scheme(QStringLiteral("https"))
    {
        m_server.setSslConfiguration(tls);
        listen();
        connect(&m_server, &QWebSocketServer::newConnection, this, &RawEngineServer::accept);
    }

    // Listens on a free port the first time, then on that same port again.
    bool listen()
    {
        if (!m_server.listen(QHostAddress::LocalHost, m_port))
            return false;
        m_port = m_server.serverPort();
        return true;
    }
    void stopListening() { m_server.close(); }

    // The live address a client is given: https:// for a server over TLS.
    QString address() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port); }
    int connectionCount() const { return int(m_links.size()); }
    // The newest link, the one that tests talk over.
    QWebSocket *link() const { return m_links.isEmpty() ? nullptr : m_links.last(); }
    QStringList received() const { return m_received; }

    void send(const QString &text) { link()->sendTextMessage(text); }

Q_SIGNALS:
    void textReceived(const QString &text);

private:
    void accept()
    {
        QWebSocket *socket = m_server.nextPendingConnection();
        socket->setParent(this);
        m_links.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
            m_received.append(text);
            if (text == QLatin1String("40") && !connectReply.isEmpty()) {
                for (const QString &frame : std::as_const(beforeConnectReply))
                    socket->sendTextMessage(frame);
                socket->sendTextMessage(connectReply);
            }
            Q_EMIT textReceived(text);
        });
        if (!openPacket.isEmpty())
            socket->sendTextMessage(openPacket);
    }

    QWebSocketServer m_server;
    QString m_scheme = QStringLiteral("http");
    quint16 m_port = 0;
    QList<QWebSocket *> m_links;
    QStringList m_received;
};
