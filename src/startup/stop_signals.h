// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a service stop, a shutdown, Ctrl+C, a closed
// terminal) into a normal quit of the event loop, so that the program ends the way
// it does when its window closes: the stores' queued writes reach the disk first.
// The handler itself only writes the signal's number to a socket pair, one of the
// few things a signal handler may safely do; the event loop reads it and quits.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one instance at a time. A signal that arrives before the
    // event loop runs waits in the socket pair and quits the loop once it starts.
    explicit StopSignals(QObject *parent = nullptr);
    // Puts the default actions back, unless a stop signal came: then they stay
    // ignored, so that a second one can't cut the final writes short.
    ~StopSignals() override;

    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Empty once installed; otherwise the system's reason (the signals then keep
    // their default actions).
    QString error() const { return m_error; }

    // "SIGTERM" for SIGTERM, and so on.
    static QString name(int signalNumber);

Q_SIGNALS:
    // Emitted just before the application is asked to quit.
    void received(int signalNumber);

private:
    void readSignals();

    int m_sockets[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
    bool m_stopping = false;
};
