// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/new_ticket_watch.h"

#include "controller/home_controller.h"

NewTicketWatch::NewTicketWatch(HomeController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{
    connect(controller, &HomeController::operationSettled, this,
            [this](HomeController::Operation operation, const QString &, HomeController::Outcome outcome) {
                if (operation == HomeController::Operation::LiveFetch && outcome == HomeController::Outcome::Applied)
                    takeLiveList();
            });
}

void NewTicketWatch::takeLiveList()
{
    int fresh = 0;
    for (const auto &ticket : m_controller->kotList()) {
        // A ticket without a number can't be told apart from the next one: it never
        // counts as new, so it can't chime at every refresh.
        if (ticket->kotId.value_or(QString()).isEmpty())
            continue;
        const QString key = ticket->orderId.value_or(QString()) + QLatin1Char('/') + *ticket->kotId;
        if (!m_known.contains(key)) {
            m_known.insert(key);
            ++fresh;
        }
    }
    if (m_firstListSeen && fresh > 0)
        Q_EMIT arrived(fresh);
    m_firstListSeen = true;
}
