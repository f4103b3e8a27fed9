// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>

class ServiceAccess;
struct TicketAnswer;

// Fetches ticket lists: one GET through the services, the answer read into records
// away from this thread, and `done` or `failed` back on it, in the order the answers
// came. Deleting the fetcher (or its owner) aborts what it still has out.
class TicketFetcher : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const TicketAnswer &answer)>;
    using Failed = std::function<void(const QString &reason)>;

    explicit TicketFetcher(ServiceAccess &services, QObject *parent = nullptr);
    ~TicketFetcher() override;

    // `failed` gets the reason when the request or the read fails.
    void fetch(const QString &url, Done done, Failed failed);

private:
    ServiceAccess &m_services;
    // Reads answers one at a time, so that they are taken in as they arrived.
    QThreadPool m_readers;
};
