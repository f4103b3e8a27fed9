// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/ticket_answer.h"
#include "network/api_service.h"
#include "network/network_access.h"
#include "network/service_access.h"
#include "utils/release_elsewhere.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent>
#include <functional>

// Fetches ticket lists: one GET through the services, the answer read into records on
// the network access's reading thread, and `done` or `failed` back on this one, in the
// order the answers came. Deleting the fetcher (or its owner) aborts what it still has
// out.
class TicketFetcher : public QObject
{
    Q_OBJECT

public:
    using Failed = std::function<void(const QString &reason)>;

    explicit TicketFetcher(ServiceAccess &services, QObject *parent = nullptr)
        : QObject(parent)
        , m_services(services)
        , m_readers(services.network().readers())
    {
    }

    // The answer read as a TicketAnswer; `failed` gets the reason when the request or
    // the read fails.
    void fetch(const QString &url, std::function<void(const TicketAnswer &answer)> done, Failed failed)
    {
        fetchAs<TicketAnswer>(url, &TicketAnswer::read, std::move(done), std::move(failed));
    }

    // The same with a reading of its own (a TicketAnswer or more), run on the reading
    // thread: `read(contentType, body)`.
    template <typename Answer>
    void fetchAs(const QString &url, std::function<Answer(const QByteArray &, const QByteArray &)> read,
                 std::function<void(const Answer &answer)> done, Failed failed)
    {
        // One service per request, gone with its answer; a fetcher that goes away takes
        // its requests with it. The connections are the thread's, shared.
        ApiService *api = m_services.newApiService(this);
        api->getRaw(url, [this, api, read = std::move(read), done = std::move(done),
                          failed = std::move(failed)](const ApiResult &result) {
            api->deleteLater();
            if (!result.ok) {
                failed(result.error);
                return;
            }
            readAs<Answer>(result.contentType, result.rawBody, read, done, failed);
        });
    }

    // Reads an answer that is at hand (one kept from before) as fetchAs reads one
    // that arrives: on the reading thread, `done` or `failed` back on this one.
    template <typename Answer>
    void readAs(const QByteArray &contentType, const QByteArray &body,
                std::function<Answer(const QByteArray &, const QByteArray &)> read,
                std::function<void(const Answer &answer)> done, Failed failed)
    {
        // A long answer takes milliseconds to read: the screen goes on meanwhile,
        // and only the finished records come back to this thread.
        auto *reading = new QFutureWatcher<Answer>(this);
        connect(reading, &QFutureWatcherBase::finished, this, [this, reading, done, failed] {
            // Taken out of the watcher, so that what only the answer holds (the
            // tickets no list kept: a board shows one per order) is freed away from
            // this thread: on the reading thread, which made it and whose memory the
            // next answer reuses.
            Answer answer = reading->future().takeResult();
            reading->deleteLater();
            // What runs next may take this fetcher with it.
            const QPointer<TicketFetcher> self(this);
            if (answer.ok)
                done(answer);
            else
                failed(answer.error);
            if (self)
                releaseElsewhere(std::move(answer), m_readers);
        });
        reading->setFuture(QtConcurrent::run(&m_readers, read, contentType, body));
    }

private:
    ServiceAccess &m_services;
    QThreadPool &m_readers;
};
