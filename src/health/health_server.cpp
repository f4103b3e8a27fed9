// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/health_server.h"

#include "health/health_probe.h"
#include "health/health_report.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QTcpServer>

namespace {

using StatusCode = QHttpServerResponse::StatusCode;

// Figures of a moment: no cache between the program and the monitoring may keep them.
QHttpServerResponse uncached(QHttpServerResponse response)
{
    // Responses can be moved but not copied: this one is taken by value, changed and moved out
    // again.
    response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    return response;
}

// An IPv6 address needs brackets, or its own colons would run into the port's: ::1 with port 8080
// becomes [::1]:8080.
QString hostPort(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

} // namespace

// Sets up the routes only; nothing is answered until listen() succeeds. The routes take any
// method, and answer() turns away those other than GET.
HealthServer::HealthServer(const HealthProbe &probe, QObject *parent)
    : QObject(parent)
    , m_probe(probe)
{
    m_http.route(QStringLiteral("/health"),
                 [this](const QHttpServerRequest &request) { return answer(request, Answer::Health); });
    m_http.route(QStringLiteral("/metrics"),
                 [this](const QHttpServerRequest &request) { return answer(request, Answer::Metrics); });
    m_http.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
}

HealthServer::~HealthServer() = default;

bool HealthServer::listen(const QHostAddress &address, quint16 port)
{
    // A server of our own rather than QHttpServer::listen(), which reports a failure
    // through a log category of its own instead of telling the caller why.
    auto tcp = std::make_unique<QTcpServer>();
    // On failure the unique_ptr frees the socket, and m_error keeps the reason for the caller.
    if (!tcp->listen(address, port)) {
        m_error = QStringLiteral("health: cannot listen on %1: %2; no health answers in this run")
                      .arg(hostPort(address, port), tcp->errorString());
        return false;
    }
    m_error.clear();
    m_address = address;
    // Ownership passes from the unique_ptr to m_http as QObject parent. bind() comes last because
    // it expects a server that is already listening.
    m_tcp = tcp.release();
    m_tcp->setParent(&m_http);
    m_http.bind(m_tcp);
    return true;
}

quint16 HealthServer::port() const
{
    // The port really in use, which matters when listen() was given 0 and the system chose one; 0
    // until listen() has succeeded.
    return m_tcp ? m_tcp->serverPort() : 0;
}

QString HealthServer::baseUrl() const
{
    return QStringLiteral("http://") + hostPort(m_address, port());
}

QHttpServerResponse HealthServer::answer(const QHttpServerRequest &request, Answer which) const
{
    // HEAD is refused like the rest. HTTP asks for an Allow header with a 405.
    if (request.method() != QHttpServerRequest::Method::Get) {
        QHttpServerResponse refused(StatusCode::MethodNotAllowed);
        refused.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("GET"));
        return refused;
    }
    // A single read serves both body and status, so "healthy" in the JSON cannot disagree with the
    // 200 or 503.
    const HealthFigures figures = m_probe.read();
    // Metrics are answered with 200 even when unhealthy, so that scraping goes on; kds_healthy
    // carries the verdict there.
    if (which == Answer::Metrics)
        return uncached(QHttpServerResponse(HealthReport::metricsContentType, HealthReport::metrics(figures)));
    return uncached(QHttpServerResponse(QByteArrayLiteral("application/json"),
                                        QJsonDocument(HealthReport::json(figures)).toJson(QJsonDocument::Compact),
                                        figures.healthy() ? StatusCode::Ok : StatusCode::ServiceUnavailable));
}
