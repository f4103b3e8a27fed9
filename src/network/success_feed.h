// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Tells whoever listens that a request has just succeeded (an answer of 200–299),
// and to which service: a sign that the service can be reached again, so that work
// waiting for it need not wait any longer. The program has one, which every request
// of the program tells.
class SuccessFeed : public QObject
{
    Q_OBJECT

public:
    enum class Service { BackOffice, Notification };
    Q_ENUM(Service)

    explicit SuccessFeed(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    void report(SuccessFeed::Service service) { Q_EMIT succeeded(service); }

Q_SIGNALS:
    void succeeded(SuccessFeed::Service service);
};
