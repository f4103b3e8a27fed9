// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

class HealthProbe;
class QHttpServerRequest;
class QHttpServerResponse;
class QTcpServer;

// Answers the restaurant's monitoring over plain HTTP:
//
//   GET /health    the figures as JSON; 200 while healthy, 503 while not
//   GET /metrics   the same figures in the Prometheus text format; always 200
//
// Another method on these paths is 405, any other path 404. The HTTP server of this
// Qt version reads requests and calls the handlers on the thread it lives on, the
// screen's: each handler reads the probe once and writes a few hundred bytes, and
// nothing in it waits.
class HealthServer : public QObject
{
    Q_OBJECT

public:
    // `probe` must outlive the server.
    explicit HealthServer(const HealthProbe &probe, QObject *parent = nullptr);
    ~HealthServer() override;

    // Starts listening; false, with error() saying why, when the address and port
    // can't be had (in use, not an address of this machine, no permission).
    bool listen(const QHostAddress &address, quint16 port);
    // The port listened on (the one chosen, for port 0); 0 before listen() worked.
    quint16 port() const;
    // One line naming the address, the port and the system's reason.
    QString error() const { return m_error; }
    // "http://127.0.0.1:9100", "http://[::1]:9100".
    QString baseUrl() const;

private:
    enum class Answer { Health, Metrics };
    QHttpServerResponse answer(const QHttpServerRequest &request, Answer which) const;

    const HealthProbe &m_probe;
    QHttpServer m_http;
    // Owned by m_http once bound.
    QTcpServer *m_tcp = nullptr;
    QHostAddress m_address;
    QString m_error;
};
