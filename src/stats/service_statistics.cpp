// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/service_statistics.h"

#include <QMap>
#include <algorithm>

namespace {

// The labels are English; the plot shows them translated in this context.
const QString kOther = QStringLiteral(QT_TRANSLATE_NOOP("ServiceStatistics", "Other"));

// The order types the kitchen knows, in the order the plot shows them.
const QList<std::pair<QString, QString>> &knownOrderTypes()
{
    static const QList<std::pair<QString, QString>> types = {
        {QStringLiteral("dine in"), QStringLiteral(QT_TRANSLATE_NOOP("ServiceStatistics", "Dine in"))},
        {QStringLiteral("take away"), QStringLiteral(QT_TRANSLATE_NOOP("ServiceStatistics", "Take away"))},
        {QStringLiteral("home delivery"), QStringLiteral(QT_TRANSLATE_NOOP("ServiceStatistics", "Home delivery"))},
    };
    return types;
}

// The plot's label for a ticket's order type; the back office writes "Dine In" as
// readily as "dine in".
QString orderTypeLabel(const QString &orderType)
{
    // Trimming and lowering come first because the known types are stored in lower case: " Dine In
    // " becomes "dine in" and matches. An empty type matches none and ends as Other.
    const QString key = orderType.trimmed().toLower();
    for (const auto &[known, label] : knownOrderTypes()) {
        if (key == known)
            return label;
    }
    return kOther;
}

} // namespace

// The list is taken by value and moved in, then goes through steps that build on each other:
// tickets without a day are counted and dropped, the rest sorted by end instant, and their days
// gathered.
ServiceStatistics::ServiceStatistics(QList<FinishedTicket> finished)
    : m_tickets(std::move(finished))
{
    const auto withoutDay =
        std::remove_if(m_tickets.begin(), m_tickets.end(), [](const FinishedTicket &ticket) { return !ticket.day(); });
    // Counted before the erase, which invalidates the iterator: with 10 tickets, 2 of them without
    // a day, the kept 8 are moved to the front and 10 - 8 = 2 is stored.
    m_withoutDay = int(m_tickets.end() - withoutDay);
    m_tickets.erase(withoutDay, m_tickets.end());
    // Stable, so tickets that end at the same millisecond keep the order they came in.
    std::stable_sort(m_tickets.begin(), m_tickets.end(),
                     [](const FinishedTicket &a, const FinishedTicket &b) { return a.endMsecs() < b.endMsecs(); });
    for (const FinishedTicket &ticket : std::as_const(m_tickets)) {
        const QDate day = *ticket.day();
        if (!m_days.contains(day))
            m_days.append(day);
    }
    // Around a change of daylight-saving time, end instants and local dates can
    // disagree on the order.
    std::sort(m_days.begin(), m_days.end());
}

std::optional<QDate> ServiceStatistics::latestDay() const
{
    return m_days.isEmpty() ? std::nullopt : std::optional<QDate>(m_days.constLast());
}

DayFigures ServiceStatistics::figuresFor(const QDate &day) const
{
    DayFigures figures;
    figures.day = day;
    // Tickets without a day can't be placed, so they count in the figures of whichever day is
    // asked for: 2 of those and 1 of this day without a usable time give 3.
    figures.unreadable = m_withoutDay;

    QList<qint64> all;
    std::array<QList<qint64>, DayFigures::hoursInDay> byHour;
    QMap<QString, QList<qint64>> byOrderType;
    for (const FinishedTicket &ticket : std::as_const(m_tickets)) {
        if (ticket.day() != day)
            continue;
        const std::optional<qint64> seconds = ticket.seconds();
        if (!seconds) {
            ++figures.unreadable;
            continue;
        }
        // The first ticket is taken whatever its time. After that only a longer one replaces it,
        // so of 300, 420 and 420 seconds the earlier 420 is named.
        if (all.isEmpty() || *seconds > figures.longestSeconds) {
            figures.longestSeconds = *seconds;
            figures.longestKotId = ticket.kotId();
        }
        all.append(*seconds);
        // The index is in range because a ticket with seconds also has an end time, and so an hour
        // from 0 to 23 rather than -1.
        byHour[ticket.hour()].append(*seconds);
        byOrderType[orderTypeLabel(ticket.orderType())].append(*seconds);
    }

    figures.overall = TimeSummary::of(all);
    for (int hour = 0; hour < DayFigures::hoursInDay; ++hour)
        figures.byHour[hour] = TimeSummary::of(byHour[hour]);
    // The known types are listed even on a day without them, with the summary of an empty list;
    // Other follows only when a ticket fell into it.
    for (const auto &[known, label] : knownOrderTypes())
        figures.byOrderType.append({label, TimeSummary::of(byOrderType.value(label))});
    if (byOrderType.contains(kOther))
        figures.byOrderType.append({kOther, TimeSummary::of(byOrderType.value(kOther))});
    return figures;
}

QList<FinishedTicket> ServiceStatistics::ticketsOf(const QDate &day) const
{
    QList<FinishedTicket> tickets;
    for (const FinishedTicket &ticket : m_tickets) {
        if (ticket.day() == day)
            tickets.append(ticket);
    }
    return tickets;
}
