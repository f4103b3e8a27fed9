// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sample.h"
#include "soak_options.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class BackOfficeProcess;
class ControlClient;
class Cook;
class DeliveryLog;
class GapReport;
class LiveFeed;
class FaultSchedule;
class MainWindow;
class StallMeter;

// One soak run: the cook, the faults, the back-office restarts and the sampling,
// for the planned duration; then the summary. finished() carries the exit status.
class SoakRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int exitDescriptorsGrow = 4;

    // `process` is null when the back office was given by address (then restarts are
    // stood in for by a live-server stop and requests that never answer). `deliveries`
    // is the UI thread's, which names what ran in a long gap; it must outlive the run.
    SoakRun(const SoakOptions &options, MainWindow *window, LiveFeed &live, BackOfficeProcess *process,
            const QString &backOfficeUrl, const DeliveryLog &deliveries, QObject *parent = nullptr);
    ~SoakRun() override;

    // Returns the error text when the output files can't be written.
    QString start();

    // Called for every console line of the program.
    static void countConsoleLine();

Q_SIGNALS:
    void finished(int exitStatus);

private:
    void takeSample();
    void pollBackOffice(std::function<void()> then = {});
    void restartBackOffice();
    void finish();
    QString cookLine() const;

    SoakOptions m_options;
    BackOfficeProcess *m_process;
    ControlClient *m_control;
    StallMeter *m_stalls;
    std::unique_ptr<GapReport> m_gaps;
    Cook *m_cook;
    FaultSchedule *m_faults;
    QTimer m_sampleTimer;
    QTimer m_pollTimer;
    QTimer m_restartTimer;
    QTimer m_endTimer;
    QElapsedTimer m_clock;
    QString m_startedAt;
    QFile m_csv;
    QList<Sample> m_samples;
    qint64 m_restarts = 0;
    qint64 m_restartFailures = 0;
    qint64 m_consoleAtLastSample = 0;
    // What the back office last said about the shop.
    int m_liveConnections = -1;
    int m_open = -1;
    qint64 m_served = -1;
    // Finished tickets the seed already holds, and those of earlier back-office lives.
    qint64 m_seedServed = -1;
    qint64 m_servedBank = 0;
    // Bumped by each restart: answers from the old process are not taken in.
    int m_backOfficeLife = 0;
};
