// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

// A small HTTP/1.1 server on a free loopback port that records every request as it
// arrived on the wire (request line, headers, body) and answers from a script.
// Each answer closes its connection. Answers can be held back and released later,
// in any order, to make overlapping requests finish the way a test needs. Made with a
// TLS configuration it speaks HTTPS, showing that configuration's certificate.
class RecordingHttpServer
{
public:
    struct Request
    {
        QByteArray requestLine; // "GET /path?query HTTP/1.1", exactly as sent
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &header : headers) {
                if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                    return header.second;
            }
            return {};
        }
    };

    struct Answer
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body = "{}";
        QList<QPair<QByteArray, QByteArray>> extraHeaders;
        bool hold = false; // keep the request open until answerHeld()
    };

    // Picks the answer for a request; the default answers every request with 200 {}.
    using Script = std::function<Answer(const Request &request)>;

    RecordingHttpServer()
        : m_server(std::make_unique<QTcpServer>())
    {
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { acceptPending(); });
    }

    explicit RecordingHttpServer(const QSslConfiguration &tls)
    {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(tls);
        // A connection is pending once its handshake is over; one the client gave up
        // on never is.
        QObject::connect(server.get(), &QSslServer::startedEncryptionHandshake, server.get(),
                         [this] { ++m_handshakesStarted; });
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(),
                         [this] { acceptPending(); });
        m_server = std::move(server);
        m_server->listen(QHostAddress::LocalHost, 0);
        m_scheme = QStringLiteral("https");
    }

    bool isListening() const { return m_server->isListening(); }
    QString baseUrl() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_server->serverPort()); }
    // Over TLS: how many connections began a handshake, whether or not it was finished.
    int handshakesStarted() const { return m_handshakesStarted; }

    void setScript(Script script) { m_script = std::move(script); }
    // Answers every request to `path` (without query) with `answer`; others get 200 {}.
    void setAnswer(const QByteArray &path, const Answer &answer) { m_byPath.insert(path, answer); }
    void clearAnswers()
    {
        m_byPath.clear();
        m_script = nullptr;
    }

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &path) const
    {
        QList<Request> matching;
        for (const Request &request : m_requests) {
            if (request.path() == path)
                matching.append(request);
        }
        return matching;
    }
    void clearRequests() { m_requests.clear(); }

    // Indexes (into requests()) of the requests still held open.
    QList<int> heldRequests() const { return m_held.keys(); }
    // Answers a held request now.
    void answerHeld(int requestIndex, const Answer &answer)
    {
        QPointer<QTcpSocket> socket = m_held.take(requestIndex);
        if (socket)
            write(socket, answer);
    }

private:
    void acceptPending()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void readFrom(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        request.requestLine = lines.value(0).trimmed();
        const QList<QByteArray> parts = request.requestLine.split(' ');
        request.method = parts.value(0);
        request.target = parts.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        m_buffers.remove(socket);

        const Answer answer = pickAnswer(request);
        m_requests.append(request);
        if (answer.hold)
            m_held.insert(m_requests.size() - 1, socket);
        else
            write(socket, answer);
    }

    Answer pickAnswer(const Request &request) const
    {
        if (m_script)
            return m_script(request);
        return m_byPath.value(request.path(), Answer());
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    static void write(QTcpSocket *socket, const Answer &answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
        if (!answer.contentType.isEmpty())
            head += "Content-Type: " + answer.contentType + "\r\n";
        for (const auto &header : answer.extraHeaders)
            head += header.first + ": " + header.second + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<int, QPointer<QTcpSocket>> m_held;
    QHash<QByteArray, Answer> m_byPath;
    Script m_script;
    QList<Request> m_requests;
    QString m_scheme = QStringLiteral("http");
    int m_handshakesStarted = 0;
    // Last, so that it goes first: its sockets may still signal while it is destroyed.
    std::unique_ptr<QTcpServer> m_server;
};
