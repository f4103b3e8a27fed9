// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/engine_io_handshake.h"
#include "live/reconnect_backoff.h"
#include "live/socket_io_options.h"
#include "network/service_trust.h"

#include <QJsonArray>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <optional>

class QWebSocket;
struct SocketIoPacket;

// A Socket.IO client for the default namespace over one WebSocket (Engine.IO 4,
// no polling, no upgrade). It answers the server's pings, notices a silent server,
// reconnects on its own with growing waits until close(), and reports the events
// that the server emits. Frames it cannot read are dropped with a console line and
// never end a healthy link. A wss:// server's certificate is checked against the trust
// it is given; one that does not verify fails the attempt like any other failure.
class SocketIoClient : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Disconnected, // before open() and after close()
        Connecting,   // an attempt is under way
        Connected,    // the server accepted the namespace
        Reconnecting, // waiting reconnectDelay() ms before the next attempt
    };
    Q_ENUM(State)

    // `trust`: what a wss:// server's certificate is checked against.
    SocketIoClient(const QUrl &url, const SocketIoOptions &options, const ServiceTrust &trust = {},
                   QObject *parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting; from then on a lost or failed link is retried without end.
    void open();
    // Leaves the namespace, closes the link and stops retrying.
    void close();

    QUrl url() const { return m_url; }
    State state() const { return m_state; }
    // The wait before the pending attempt, while Reconnecting; 0 otherwise.
    int reconnectDelay() const { return m_state == State::Reconnecting ? m_reconnectDelay : 0; }
    // Why the last attempt failed when the server's certificate was not trusted (see
    // ServiceTrust::refusal); empty when it failed otherwise, and once connected.
    QString certificateRefusal() const { return m_certificateRefusal; }

Q_SIGNALS:
    void stateChanged(SocketIoClient::State state);
    // After every successful connection, the first and each reconnection.
    void connected();
    // An event that the server emitted on the default namespace.
    void eventReceived(const QString &name, const QJsonArray &arguments);

private:
    void startAttempt();
    void onTextMessage(const QString &message);
    void onOpenPacket(QStringView json);
    void onSocketIoPacket(QStringView text);
    void onConnectAccepted();
    // Ends the current link and schedules the next attempt.
    void linkLost();
    void releaseSocket(bool gracefully);
    void setState(State state);
    void send(const QString &text);
    void dropFrame(const QString &reason);

    QUrl m_url;
    SocketIoOptions m_options;
    ReconnectBackoff m_backoff;
    ServiceTrust m_trust;
    QWebSocket *m_socket = nullptr;
    std::optional<EngineIoHandshake> m_handshake; // of the current link
    QTimer m_connectTimer;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    State m_state = State::Disconnected;
    int m_reconnectDelay = 0;
    // Heard during the current attempt, then kept as the last attempt's reason.
    QString m_attemptRefusal;
    QString m_certificateRefusal;
};
