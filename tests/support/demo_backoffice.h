// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/service_addresses.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <utility>

// Runs the demo back office (demo-backoffice/server.js, with node) on free loopback
// ports for as long as it lives, and wraps its control API (/__sim/...).
//
//   DemoBackOffice demo;
//   QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
//   auto root = makeTestRoot(demo.addresses());   // (test_root.h)
//
// The order generator is off unless asked for, so the data changes only through
// the requests a test makes. Control calls wait for their answer in a local event
// loop, so the code under test keeps running meanwhile (a test can wait in the
// request log for requests its code is about to send).
//
// The server is found through KDS_SOURCE_DIR, which kds_add_test sets; its npm
// packages come from scripts/bootstrap.sh.
class DemoBackOffice
{
public:
    struct Options
    {
        // One new order per shop every so many seconds; 0 leaves the generator off.
        double orderIntervalSeconds = 0;
        // Let the server's log lines through to stderr (they are useful when a test fails).
        bool showLog = false;
        // More server options, such as --ping-interval-ms 500.
        QStringList extraArguments;
    };

    // The answer to a control call.
    struct Reply
    {
        int status = 0; // 0 when no answer arrived
        QJsonValue body;
        QString error; // transport or decoding failure
        bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
    };

    // Filters of the request log: service, method, path (exact), contains, since.
    using Filter = QList<std::pair<QString, QString>>;

    DemoBackOffice() { startOnSparePorts(Options()); }
    explicit DemoBackOffice(const Options &options) { startOnSparePorts(options); }

    ~DemoBackOffice() { stop(); }

    // Stops the server and starts a new one on the same ports, with the data it had
    // at start-up: the back office restarted while the kitchen runs. The old one's
    // connections close with it.
    bool restart()
    {
        stop();
        return startAgain();
    }

    // Stops the server: the back office can't be reached, its ports are closed.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Starts a stopped server again on the same ports, with its start-up data.
    bool startAgain()
    {
        m_error.clear();
        start(m_options, {m_backOfficePort, m_notifyPort, m_livePort});
        return isRunning();
    }

    DemoBackOffice(const DemoBackOffice &) = delete;
    DemoBackOffice &operator=(const DemoBackOffice &) = delete;

    bool isRunning() const { return m_error.isEmpty() && m_process.state() == QProcess::Running; }
    QString errorString() const { return m_error; }

    QString backOfficeUrl() const { return baseUrl(m_backOfficePort); }
    QString notifyUrl() const { return baseUrl(m_notifyPort); }
    QString liveUrl() const { return baseUrl(m_livePort); }
    ServiceAddresses addresses() const
    {
        ServiceAddresses addresses;
        addresses.backOffice = backOfficeUrl();
        addresses.notify = notifyUrl();
        addresses.live = liveUrl();
        return addresses;
    }

    // Any control call: `pathAndQuery` below /__sim, such as "/state" or "/tickets?shop_id=42".
    Reply control(const QByteArray &method, const QString &pathAndQuery, const QJsonObject &body = {}) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backOfficeUrl() + QStringLiteral("/__sim") + pathAndQuery));
        request.setTransferTimeout(0);
        QByteArray payload;
        if (method == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
        }
        QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();

        Reply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray text = reply->readAll();
        if (result.status == 0) {
            result.error = reply->errorString();
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
            if (parseError.error != QJsonParseError::NoError)
                result.error = QStringLiteral("control answer is not JSON: ") + QString::fromUtf8(text);
            else
                result.body = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        }
        delete reply;
        return result;
    }

    // What a station's board sends as a cook marks an item, straight to the back office:
    // the item of `ticket` (its kot_id and order_id) takes status `code`. Whether it was taken.
    bool markItem(const QString &shopId, const QJsonObject &ticket, const QString &itemId, int code) const
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("kot_id"), ticket[QStringLiteral("kot_id")].toString());
        query.addQueryItem(QStringLiteral("order_id"), ticket[QStringLiteral("order_id")].toString());
        query.addQueryItem(QStringLiteral("item_id"), itemId);
        query.addQueryItem(QStringLiteral("item_status"), QString::number(code));
        query.addQueryItem(QStringLiteral("shop_id"), shopId);
        QUrl url(backOfficeUrl() + QStringLiteral("/api/MenuMaster/updatePoskotOrder"));
        url.setQuery(query);
        QNetworkAccessManager network;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArrayLiteral("{}")));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }

    // The request log, oldest first (entries with seq, service, method, url, path, body, status, fault).
    QJsonArray requests(const Filter &filter = {}) const
    {
        return control("GET", QStringLiteral("/requests") + query(filter)).body[QStringLiteral("entries")].toArray();
    }
    // Waits until `count` entries match; returns what matched (fewer after the time-out).
    QJsonArray waitForRequests(const Filter &filter, int count, int timeoutMs = 10000) const
    {
        Filter full = filter;
        full.append({QStringLiteral("count"), QString::number(count)});
        full.append({QStringLiteral("timeout_ms"), QString::number(timeoutMs)});
        return control("GET", QStringLiteral("/requests/wait") + query(full)).body[QStringLiteral("entries")].toArray();
    }
    bool clearRequests() const { return control("DELETE", QStringLiteral("/requests")).ok(); }

    // Plans a fault, for example {"endpoint":"update-order","kind":"status","status":500}.
    bool addFault(const QJsonObject &fault) const { return control("POST", QStringLiteral("/faults"), fault).ok(); }
    bool clearFaults() const { return control("DELETE", QStringLiteral("/faults")).ok(); }

    // Back to the seed data; `notify` also sends "new-order" to every shop.
    bool reset(bool notify = false) const
    {
        return control("POST", QStringLiteral("/reset"), QJsonObject{{QStringLiteral("notify"), notify}}).ok();
    }

    // Creates an order now; `order` needs at least "shop_id". Returns the answer
    // (order_id, kot_ids, tickets, notified_sockets), empty on failure.
    QJsonObject createOrder(const QJsonObject &order) const
    {
        return control("POST", QStringLiteral("/orders"), order).body.toObject();
    }
    // Adds `count` generated tickets ("open", "served", "cancelled" or "mixed"), started
    // over the last `spreadMinutes`.
    QJsonObject loadTickets(const QString &shopId, int count, const QString &state = QStringLiteral("open"),
                            bool notify = true, int spreadMinutes = 45) const
    {
        return control("POST", QStringLiteral("/tickets/bulk"),
                       QJsonObject{{QStringLiteral("shop_id"), shopId},
                                   {QStringLiteral("count"), count},
                                   {QStringLiteral("state"), state},
                                   {QStringLiteral("notify"), notify},
                                   {QStringLiteral("spread_minutes"), spreadMinutes}})
            .body.toObject();
    }
    // The stored tickets of a shop: list all, open, pending, ready, served, cancelled-items or cancelled.
    QJsonArray tickets(const QString &shopId, const QString &list = QStringLiteral("all")) const
    {
        return control("GET", QStringLiteral("/tickets")
                                  + query({{QStringLiteral("shop_id"), shopId}, {QStringLiteral("list"), list}}))
            .body[QStringLiteral("order_list")]
            .toArray();
    }

    // Ends the live connections: "close" (clients reconnect), "terminate" (TCP cut
    // without a closing handshake) or "kick" (clients do not reconnect). Returns how
    // many were dropped, -1 on failure.
    int dropLiveConnections(const QString &mode = QStringLiteral("close")) const
    {
        const Reply reply = control("POST", QStringLiteral("/live/drop"), QJsonObject{{QStringLiteral("mode"), mode}});
        return reply.ok() ? reply.body[QStringLiteral("dropped")].toInt() : -1;
    }
    bool stopLive() const { return control("POST", QStringLiteral("/live/stop")).ok(); }
    bool startLive() const { return control("POST", QStringLiteral("/live/start")).ok(); }
    bool restartLive() const { return stopLive() && startLive(); }
    // Waits until the shop has between min and max live connections (max < 0: no limit).
    bool waitForLiveConnections(const QString &shopId, int min, int max = -1, int timeoutMs = 10000) const
    {
        Filter filter{{QStringLiteral("min"), QString::number(min)},
                      {QStringLiteral("timeout_ms"), QString::number(timeoutMs)}};
        if (!shopId.isEmpty())
            filter.append({QStringLiteral("shop_id"), shopId});
        if (max >= 0)
            filter.append({QStringLiteral("max"), QString::number(max)});
        return control("GET", QStringLiteral("/live/wait") + query(filter)).ok();
    }
    // Sends any event to a shop's live connections (to everyone when shopId is empty).
    int emitLive(const QString &shopId, const QString &event, const QJsonValue &payload = QJsonObject()) const
    {
        QJsonObject body{{QStringLiteral("event"), event}, {QStringLiteral("payload"), payload}};
        if (!shopId.isEmpty())
            body.insert(QStringLiteral("shop_id"), shopId);
        const Reply reply = control("POST", QStringLiteral("/live/emit"), body);
        return reply.ok() ? reply.body[QStringLiteral("delivered_sockets")].toInt() : -1;
    }

private:
    struct Ports
    {
        int backOffice;
        int notify;
        int live;
    };

    // Ports the system hands out for connections going out (32768–60999 by default)
    // can be taken by another test's connection between a stop and a start again on
    // the same port. Ports below that range are picked at random instead, and picked
    // again when another server holds one.
    void startOnSparePorts(const Options &options)
    {
        int firstEphemeral = 32768;
        QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
        if (range.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
            if (const int low = bounds.value(0).toInt(); low > 0)
                firstEphemeral = low;
        }
        constexpr int lowest = 10000;
        if (firstEphemeral - lowest < 1000) {
            start(options);
            return;
        }
        for (int attempt = 0; attempt < 8; ++attempt) {
            auto pick = [&] { return lowest + int(QRandomGenerator::global()->bounded(firstEphemeral - lowest)); };
            const Ports ports{pick(), pick(), pick()};
            if (ports.backOffice == ports.notify || ports.notify == ports.live || ports.backOffice == ports.live)
                continue;
            m_error.clear();
            start(options, ports);
            if (isRunning() || !m_error.contains(QLatin1String("EADDRINUSE")))
                return;
            stop();
        }
    }

    // Port 0: a free one.
    void start(const Options &options, const Ports &fixed = {0, 0, 0})
    {
        m_options = options;
        const QString sourceDir = qEnvironmentVariable("KDS_SOURCE_DIR");
        const QString server = sourceDir + QStringLiteral("/demo-backoffice/server.js");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (sourceDir.isEmpty()) {
            m_error = QStringLiteral("KDS_SOURCE_DIR is not set");
            return;
        }
        if (node.isEmpty()) {
            m_error = QStringLiteral("node is not on the PATH");
            return;
        }
        QStringList arguments{server,
                              QStringLiteral("--backoffice-port"),
                              QString::number(fixed.backOffice),
                              QStringLiteral("--notify-port"),
                              QString::number(fixed.notify),
                              QStringLiteral("--live-port"),
                              QString::number(fixed.live),
                              QStringLiteral("--order-interval-seconds"),
                              QString::number(options.orderIntervalSeconds)};
        if (!options.showLog)
            arguments.append(QStringLiteral("--quiet"));
        arguments += options.extraArguments;
        m_process.setProcessChannelMode(options.showLog ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
        m_process.setWorkingDirectory(sourceDir + QStringLiteral("/demo-backoffice"));
        m_process.start(node, arguments);

        // The one line on stdout comes once all three services accept connections.
        QByteArray output;
        const QDeadlineTimer deadline(30000);
        while (!output.contains('\n')) {
            const bool gotData = m_process.waitForReadyRead(int(deadline.remainingTime()));
            output += m_process.readAllStandardOutput();
            if (!gotData && !output.contains('\n')) {
                m_error = QStringLiteral("the demo back office did not start (%1): %2")
                              .arg(m_process.errorString(),
                                   QString::fromUtf8(output + m_process.readAllStandardError()).trimmed());
                return;
            }
        }
        const QJsonObject ports = QJsonDocument::fromJson(output.left(output.indexOf('\n'))).object();
        m_backOfficePort = ports.value(QStringLiteral("backoffice")).toInt();
        m_notifyPort = ports.value(QStringLiteral("notify")).toInt();
        m_livePort = ports.value(QStringLiteral("live")).toInt();
        if (m_backOfficePort == 0 || m_notifyPort == 0 || m_livePort == 0)
            m_error = QStringLiteral("unexpected first line from the demo back office: ") + QString::fromUtf8(output);
    }

    static QString baseUrl(int port) { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // A query with every value fully percent-encoded (the server reads "+" as a blank).
    static QString query(const Filter &filter)
    {
        QString text;
        for (const auto &[key, value] : filter) {
            text += text.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
            text += key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        return text;
    }

    Options m_options;
    QProcess m_process;
    QString m_error;
    int m_backOfficePort = 0;
    int m_notifyPort = 0;
    int m_livePort = 0;
};
