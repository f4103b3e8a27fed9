// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/socket_io_client.h"

#include "live/socket_io_packet.h"
#include "utils/console.h"

#include <QWebSocket>

#include <limits>
#include <utility>

namespace {
// Engine.IO packet types, the first character of every text frame.
constexpr char16_t kOpen = u'0';
constexpr char16_t kClose = u'1';
constexpr char16_t kPing = u'2';
constexpr char16_t kPong = u'3';
constexpr char16_t kMessage = u'4';
constexpr char16_t kUpgrade = u'5';
constexpr char16_t kNoop = u'6';

const QString kDefaultNamespace = QStringLiteral("/");

// Beyond this many times the frame limit the socket itself refuses a message and ends
// the link, so that no frame, however large, is held in memory whole.
constexpr quint64 kBufferedMessageFactor = 4;

// The frame's size on the wire, without encoding it again.
qint64 utf8Size(QStringView text)
{
    qint64 size = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80)
            size += 1;
        else if (unit < 0x800 || c.isSurrogate()) // a pair counts 4 bytes, 2 per half
            size += 2;
        else
            size += 3;
    }
    return size;
}

QString describeChar(QChar c)
{
    if (c.isPrint())
        return QStringLiteral("\"%1\"").arg(c);
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
}
} // namespace

SocketIoClient::SocketIoClient(const QUrl &url, const SocketIoOptions &options, const ServiceTrust &trust,
                               QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_options(options)
    , m_backoff(options.reconnectionDelay, options.reconnectionDelayMax, options.randomizationFactor)
    , m_trust(trust)
{
    m_connectTimer.setSingleShot(true);
    m_pingTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &SocketIoClient::linkLost);
    connect(&m_pingTimer, &QTimer::timeout, this, &SocketIoClient::linkLost);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &SocketIoClient::startAttempt);
}

SocketIoClient::~SocketIoClient()
{
    // No signals from here on: the owner is going away with us.
    blockSignals(true);
    close();
}

void SocketIoClient::open()
{
    if (m_state != State::Disconnected)
        return;
    m_backoff.reset();
    startAttempt();
}

void SocketIoClient::close()
{
    m_connectTimer.stop();
    m_pingTimer.stop();
    m_reconnectTimer.stop();
    releaseSocket(true);
    setState(State::Disconnected);
}

void SocketIoClient::startAttempt()
{
    releaseSocket(false);
    m_handshake.reset();
    m_attemptRefusal.clear();
    setState(State::Connecting);
    m_connectTimer.start(m_options.timeout);

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    const quint64 bufferLimit = kBufferedMessageFactor * quint64(m_options.maxIncomingFrameBytes);
    m_socket->setMaxAllowedIncomingFrameSize(bufferLimit);
    m_socket->setMaxAllowedIncomingMessageSize(bufferLimit);
    m_trust.applyTo(*m_socket);
    // Only heard, never let by: the handshake fails after this and the attempt with it.
    connect(m_socket, &QWebSocket::sslErrors, this,
            [this](const QList<QSslError> &errors) { m_attemptRefusal = ServiceTrust::refusal(m_url.host(), errors); });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &SocketIoClient::onTextMessage);
    // Binary frames only ever carry attachments of binary packets, whose contents
    // nothing here reads; they are let go without a word.
    connect(m_socket, &QWebSocket::disconnected, this, &SocketIoClient::linkLost);
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &SocketIoClient::linkLost);
    // Last on purpose: a socket may fail inside open(), and then everything above
    // must already be in place.
    m_socket->open(m_url);
}

void SocketIoClient::onTextMessage(const QString &message)
{
    if (message.isEmpty()) {
        dropFrame(QStringLiteral("an empty frame"));
        return;
    }
    // A character takes at most three bytes (a surrogate pair four, two per half).
    if (message.size() * 3 > m_options.maxIncomingFrameBytes) {
        if (const qint64 size = utf8Size(message); size > m_options.maxIncomingFrameBytes) {
            dropFrame(QStringLiteral("%1 bytes, over the limit of %2").arg(size).arg(m_options.maxIncomingFrameBytes));
            return;
        }
    }

    const QChar type = message[0];
    const QStringView body = QStringView(message).mid(1);
    if (!m_handshake && type != kOpen) {
        dropFrame(QStringLiteral("a packet before the open packet"));
        return;
    }
    switch (type.unicode()) {
    case kOpen:
        if (m_handshake)
            dropFrame(QStringLiteral("a second open packet"));
        else
            onOpenPacket(body);
        return;
    case kClose: linkLost(); return;
    case kPing:
        // The pong echoes whatever the ping carried.
        send(QString(kPong).append(body));
        m_pingTimer.start();
        return;
    case kMessage: onSocketIoPacket(body); return;
    case kPong:
    case kUpgrade:
    case kNoop:
        // Nothing to do: we never ping, never upgrade, and a noop is just that.
        return;
    }
    dropFrame(QStringLiteral("unknown Engine.IO packet type %1").arg(describeChar(type)));
}

void SocketIoClient::onOpenPacket(QStringView json)
{
    QString error;
    m_handshake = EngineIoHandshake::parse(json, &error);
    if (!m_handshake) {
        // Without the ping timings a link can't be kept, so this attempt is over.
        Console::line(QStringLiteral("socket handshake failed: ") + error);
        linkLost();
        return;
    }
    m_pingTimer.setInterval(m_handshake->pingInterval + m_handshake->pingTimeout);
    m_pingTimer.start();
    send(QString(kMessage) + QChar(u'0'));
}

void SocketIoClient::onSocketIoPacket(QStringView text)
{
    QString error;
    const std::optional<SocketIoPacket> packet = SocketIoPacket::decode(text, &error);
    if (!packet) {
        dropFrame(error);
        return;
    }
    // Only the default namespace is joined; anything for another is not ours.
    if (packet->namespaceName != kDefaultNamespace)
        return;

    switch (packet->type) {
    case SocketIoPacket::Type::Connect: onConnectAccepted(); return;
    case SocketIoPacket::Type::Disconnect:
    case SocketIoPacket::Type::ConnectError:
        // The server let us go or turned us away: try again later like after any
        // other loss, so that a board never stays without live updates.
        linkLost();
        return;
    case SocketIoPacket::Type::Event:
    case SocketIoPacket::Type::BinaryEvent: {
        // Events may come before the server's CONNECT reply; they are just as valid.
        QJsonArray arguments = packet->data->toArray();
        const QString name = arguments.takeAt(0).toString();
        Q_EMIT eventReceived(name, arguments);
        return;
    }
    case SocketIoPacket::Type::Ack:
    case SocketIoPacket::Type::BinaryAck:
        // We never ask for acknowledgements.
        return;
    }
}

void SocketIoClient::onConnectAccepted()
{
    if (m_state == State::Connected)
        return;
    m_connectTimer.stop();
    m_backoff.reset();
    m_certificateRefusal.clear();
    setState(State::Connected);
    Q_EMIT connected();
}

void SocketIoClient::linkLost()
{
    m_connectTimer.stop();
    m_pingTimer.stop();
    releaseSocket(false);
    m_handshake.reset();
    if (m_state == State::Disconnected)
        return;
    // Known before the state changes, so that whoever hears the change can say why.
    m_certificateRefusal = std::exchange(m_attemptRefusal, QString());
    m_reconnectDelay = m_backoff.nextDelay();
    m_reconnectTimer.start(m_reconnectDelay);
    setState(State::Reconnecting);
}

void SocketIoClient::releaseSocket(bool gracefully)
{
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (gracefully && socket->state() == QAbstractSocket::ConnectedState) {
        // Leave the namespace, then the link; flushed at once because the socket
        // may be gone before the event loop would write them.
        if (m_handshake) {
            socket->sendTextMessage(QString(kMessage) + QChar(u'1'));
            socket->flush();
        }
        socket->close();
        socket->flush();
    } else {
        socket->abort();
    }
    // Later, not now: this may run inside one of the socket's own signals.
    socket->deleteLater();
}

void SocketIoClient::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void SocketIoClient::send(const QString &text)
{
    if (m_socket)
        m_socket->sendTextMessage(text);
}

void SocketIoClient::dropFrame(const QString &reason)
{
    Console::line(QStringLiteral("socket frame dropped: ") + reason);
}
