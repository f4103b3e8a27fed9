// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/ticket_fetcher.h"

#include "controller/ticket_answer.h"
#include "network/api_service.h"
#include "network/service_access.h"

#include <QFutureWatcher>
#include <QtConcurrent>

TicketFetcher::TicketFetcher(ServiceAccess &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    m_readers.setMaxThreadCount(1);
}

TicketFetcher::~TicketFetcher() = default;

void TicketFetcher::fetch(const QString &url, Done done, Failed failed)
{
    // One service per request, gone with its answer; a fetcher that goes away takes
    // its requests with it. The connections are the thread's, shared.
    ApiService *api = m_services.newApiService(this);
    api->getRaw(url, [this, api, done = std::move(done), failed = std::move(failed)](const ApiResult &result) {
        api->deleteLater();
        if (!result.ok) {
            failed(result.error);
            return;
        }
        // A long answer takes milliseconds to read: the screen goes on meanwhile, and
        // only the finished records come back to this thread.
        auto *reading = new QFutureWatcher<TicketAnswer>(this);
        connect(reading, &QFutureWatcherBase::finished, this, [reading, done, failed] {
            reading->deleteLater();
            const TicketAnswer answer = reading->result();
            if (answer.ok)
                done(answer);
            else
                failed(answer.error);
        });
        reading->setFuture(QtConcurrent::run(&m_readers, &TicketAnswer::read, result.contentType, result.rawBody));
    });
}
