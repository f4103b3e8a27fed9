// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "demo_backoffice.h"
#include "temp_home.h"
#include "ticket/expo_rules.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

// The data every scenario reads: the demo back office on loopback, started from its
// own seed without any order, so that the shop holds exactly the generated tickets
// a scenario asks for, and a private HOME for the program's files.
class BenchData
{
public:
    static inline const QString shop = QStringLiteral("42");

    BenchData();

    bool isRunning() const { return m_demo && m_demo->isRunning(); }
    QString errorString() const;
    DemoBackOffice &demo() { return *m_demo; }
    const TempHome &home() const { return m_home; }

    // Adds generated open tickets until the shop holds `count`.
    bool fillTo(int count);
    int ticketCount() const { return m_loaded; }
    // Creates one open order of one ticket; returns its ticket id, empty on failure.
    QString addOrder(bool notify);
    // The live list's answer as the program receives it: raw body bytes.
    QByteArray liveAnswer() const;
    // What the stations do: every item of the ticket still owed takes Ready at the
    // back office; false when a request failed.
    bool markAllReady(const OrderList &ticket) const;

    // The seed's kitchen stations, as the expo keeps them.
    static QList<ExpoStation> stations();

private:
    TempHome m_home;
    QTemporaryDir m_seedDir;
    std::unique_ptr<DemoBackOffice> m_demo;
    QString m_error;
    int m_loaded = 0;
};
