// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// One line of samples.csv.
struct Sample
{
    double elapsedSeconds = 0;
    qint64 rssKb = 0;
    int fds = 0;
    int sockets = 0;
    int ticketsOnBoard = 0;
    qint64 ordersSeen = 0;
    qint64 actions = 0;
    qint64 itemMoves = 0;
    qint64 ticketTaps = 0;
    qint64 faults = 0;
    qint64 restarts = 0;
    double stallMs = 0;       // worst gap of the interval
    double stallMaxMs = 0;    // worst gap so far
    qint64 consoleLines = 0;  // program diagnostics in the interval
    int liveConnections = -1; // the shop's live connections the back office holds (-1: unknown)
    int demoOpen = -1;        // the back office's open tickets of the shop (-1: unknown)
    qint64 demoServed = -1;   // tickets the back office finished for the board, all restarts added

    static QString csvHeader();
    QString csvLine() const;
};
