// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <functional>

// The demo back office's control API (/__sim/...), asynchronously: the driver shares
// the UI thread with the screens it measures, so it never waits in a nested loop.
class ControlClient : public QObject
{
    Q_OBJECT

public:
    // `status` is 0 when no answer came (the back office is down or restarting).
    using Done = std::function<void(int status, const QJsonValue &body)>;

    explicit ControlClient(QObject *parent = nullptr);

    void setBaseUrl(const QString &backOfficeUrl) { m_baseUrl = backOfficeUrl; }

    void get(const QString &pathAndQuery, Done done = {});
    void post(const QString &pathAndQuery, const QJsonObject &body = {}, Done done = {});
    void remove(const QString &pathAndQuery, Done done = {});

private:
    void send(const QByteArray &method, const QString &pathAndQuery, const QByteArray &payload, Done done);

    QNetworkAccessManager m_network;
    QString m_baseUrl;
};
