// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class ControlClient;

// Injects one fault every so often through the control API, cycling through the
// kinds a kitchen's network produces: error answers, broken bodies, requests that
// never answer, dropped and stopped live connections. Each fault lasts until the
// next one clears the planned faults (which also cuts the held requests).
class FaultSchedule : public QObject
{
    Q_OBJECT

public:
    FaultSchedule(ControlClient *control, int everySeconds, QObject *parent = nullptr);

    void start();
    void stop();
    // Between a back-office restart's stop and its start the schedule pauses.
    void setPaused(bool paused) { m_paused = paused; }

    qint64 injected() const { return m_injected; }
    qint64 refused() const { return m_refused; }
    // Injections per kind, for the summary.
    const QMap<QString, qint64> &byKind() const { return m_byKind; }
    // Counts a fault made elsewhere (a restart); `status` is the control answer's, or 0.
    void record(const QString &name, int status);

private:
    struct Fault
    {
        QString name;
        std::function<void()> inject;
    };

    void injectNext();
    void plan(const QString &name, const QJsonObject &fault);
    void call(const QString &name, const QString &path, const QJsonObject &body = {});

    ControlClient *m_control;
    int m_everySeconds;
    QTimer m_timer;
    QList<Fault> m_faults;
    int m_next = 0;
    bool m_paused = false;
    qint64 m_injected = 0;
    qint64 m_refused = 0;
    QMap<QString, qint64> m_byKind;
};
