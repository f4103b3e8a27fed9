// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

// A kitchen station as the terminal list names it: its name and its food categories
// (comma-separated ids, compared as exact text the way a station's own board does).
struct ExpoStation
{
    QString name;
    QString categoryIds;

    friend bool operator==(const ExpoStation &, const ExpoStation &) = default;
};

// One station's share of a ticket: how many of the items it still owes are ready,
// and the others by the status word they show.
struct StationProgress
{
    QString station;
    int ready = 0;
    int owed = 0;
    // The items not ready yet, counted by their status word, in the order first met.
    QList<QPair<QString, int>> open;

    friend bool operator==(const StationProgress &, const StationProgress &) = default;
};

// The expeditor's rules over every station's share of a ticket, written once. Pure.
// Items count the way the pick-up screen counts what is still owed (OwedItems):
// cancelled and handed-over parts are nobody's work any more.
namespace ExpoRules {

// The stations of a terminal list as the back office sends it ("terminal_name",
// "food_category_id"); entries without a name are skipped.
QList<ExpoStation> stationsOf(const QJsonArray &terminals);
// The stations as kept with the login state, and back; text that is not such a
// list reads as no stations.
QString stationsText(const QList<ExpoStation> &stations);
QList<ExpoStation> stationsFromText(const QString &text);

// The station a section belongs to: the first station sharing a category with the
// section; a section no station covers goes by its own (trimmed) name.
QString stationOf(const SectionData &section, const QList<ExpoStation> &stations);

// Each station with a section on the ticket, in the order its first section comes.
// A ticket that owes nothing (cancelled, finished) has every count at zero.
QList<StationProgress> progressOf(const OrderList &ticket, const QList<ExpoStation> &stations);

// Every item still owed is ready, and there is at least one.
bool allReady(const OrderList &ticket);

// What stands between the ticket and the pass: "Grill: 1 Pending", several stations
// joined by "; "; empty when nothing is open.
QString openItemsText(const QList<StationProgress> &progress);

// Whether `station` still owes an item of the ticket, ready or not: the tickets that
// station's own board shows.
bool hasWorkFor(const OrderList &ticket, const QString &station, const QList<ExpoStation> &stations);

// The expo board's order: all-ready tickets first, each group in the order given;
// with a station named, only the tickets it has work on.
TicketList boardOrder(const TicketList &tickets, const QList<ExpoStation> &stations, const QString &station = {});

// The station names a board offers to narrow it by: every station of the list, in
// its order, then any section name no station covers, as the tickets bring them.
QStringList stationNames(const TicketList &tickets, const QList<ExpoStation> &stations);

} // namespace ExpoRules
