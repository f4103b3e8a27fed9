// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/expo_rules.h"

#include "status/wire_words.h"
#include "ticket/owed_items.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace ExpoRules {

namespace {

// The same two keys serve stationsOf as reader and stationsText as writer, so text kept earlier
// reads back only while they stay as they are.
const QLatin1String kName("terminal_name");
const QLatin1String kCategories("food_category_id");

// Ids are compared as whole text, neither trimmed nor turned into numbers: "3,7" and "7,9" share
// 7, but "3, 7" splits into "3" and " 7", which is not "7".
bool sharesCategory(const QString &ids, const std::optional<QString> &sectionIds)
{
    // Splitting an empty text gives one empty id, so without the check on `ids` a station with no
    // categories would match a section whose id text is empty.
    if (!sectionIds || ids.isEmpty())
        return false;
    const QStringList mine = ids.split(QLatin1Char(','));
    for (const QString &id : sectionIds->split(QLatin1Char(','))) {
        if (mine.contains(id))
            return true;
    }
    return false;
}

// The word an open item shows for its status: an unknown word as it came.
QString shownWord(const ItemList &item)
{
    // An absent word counts as Pending; a word that is there but blank shows as "no status".
    const QString word = item.statusWord().value_or(WireWords::itemWord(ItemStatus::Pending));
    return word.trimmed().isEmpty() ? QCoreApplication::translate("ExpoRules", "no status") : word;
}

} // namespace

QList<ExpoStation> stationsOf(const QJsonArray &terminals)
{
    QList<ExpoStation> stations;
    for (const QJsonValue &value : terminals) {
        // A value that is not an object reads as an empty one, so it has no name and is skipped
        // below. A name or category value that is not a string likewise reads as empty.
        const QJsonObject terminal = value.toObject();
        const QString name = terminal.value(kName).toString();
        if (name.trimmed().isEmpty())
            continue;
        // Only the check trims; the name is kept as it came, and stationOf hands out and
        // hasWorkFor compares that exact text.
        stations.append({name, terminal.value(kCategories).toString()});
    }
    return stations;
}

QString stationsText(const QList<ExpoStation> &stations)
{
    QJsonArray terminals;
    for (const ExpoStation &station : stations)
        terminals.append(QJsonObject{{kName, station.name}, {kCategories, station.categoryIds}});
    return QString::fromUtf8(QJsonDocument(terminals).toJson(QJsonDocument::Compact));
}

QList<ExpoStation> stationsFromText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that doesn't parse gives a null document, which is no array either, so broken text and
    // a JSON object both end as an empty list.
    return document.isArray() ? stationsOf(document.array()) : QList<ExpoStation>();
}

QString stationOf(const SectionData &section, const QList<ExpoStation> &stations)
{
    // List order decides between stations that share a category: if two of them list 7, a section
    // with 7 goes to the earlier one, and reordering the list moves the section.
    for (const ExpoStation &station : stations) {
        if (sharesCategory(station.categoryIds, section.sectionCategoryIds))
            return station.name;
    }
    const QString own = section.sectionName.value_or(QString()).trimmed();
    // Sections with no station and no name all get the same word, so progressOf counts them
    // together as one station.
    return own.isEmpty() ? QCoreApplication::translate("ExpoRules", "Other") : own;
}

QList<StationProgress> progressOf(const OrderList &ticket, const QList<ExpoStation> &stations)
{
    QList<StationProgress> progress;
    if (!ticket.sectionData)
        return progress;
    // Settled once for the whole ticket. When it owes nothing, the loop still adds each station,
    // so that the stations are listed with their counts at zero.
    const bool owes = OwedItems::ticketOwes(ticket);
    for (const SectionData &section : *ticket.sectionData) {
        const QString name = stationOf(section, stations);
        // Several sections can belong to one station. The list is searched rather than hashed so
        // that the entries keep the order in which they were first met.
        auto found = std::find_if(progress.begin(), progress.end(),
                                  [&name](const StationProgress &entry) { return entry.station == name; });
        if (found == progress.end()) {
            progress.append({name, 0, 0, {}});
            // Appending may move the list's storage, so the iterator is taken afresh from the end.
            found = progress.end() - 1;
        }
        if (!owes || !section.itemList)
            continue;
        for (const ItemList &item : *section.itemList) {
            if (!OwedItems::isOwed(item))
                continue;
            ++found->owed;
            // Each owed item lands either in `ready` or in one count of `open`, so `owed` is their
            // sum: one Ready and two Pending items give owed 3, ready 1 and open Pending 2.
            if (item.statusOrPending() == ItemStatus::Ready) {
                ++found->ready;
                continue;
            }
            const QString word = shownWord(item);
            auto open = std::find_if(found->open.begin(), found->open.end(),
                                     [&word](const QPair<QString, int> &entry) { return entry.first == word; });
            if (open == found->open.end())
                found->open.append({word, 1});
            else
                ++open->second;
        }
    }
    return progress;
}

bool allReady(const OrderList &ticket)
{
    if (!OwedItems::ticketOwes(ticket) || !ticket.sectionData)
        return false;
    bool anyOwed = false;
    for (const SectionData &section : *ticket.sectionData) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (!OwedItems::isOwed(item))
                continue;
            // One owed item that isn't ready settles the answer for the whole ticket, so the
            // remaining sections need no look.
            if (item.statusOrPending() != ItemStatus::Ready)
                return false;
            anyOwed = true;
        }
    }
    // Without this a ticket whose items are all cancelled would pass as ready, since no item in it
    // speaks against it.
    return anyOwed;
}

QString openItemsText(const QList<StationProgress> &progress)
{
    QStringList stations;
    for (const StationProgress &station : progress) {
        if (station.open.isEmpty())
            continue;
        QStringList counts;
        // The count goes in first: being a number it brings no place marker, so a "%1" inside the
        // status word can't be replaced by it.
        for (const auto &[word, count] : station.open)
            counts << QCoreApplication::translate("ExpoRules", "%1 %2", "count and status word")
                          .arg(count)
                          .arg(WireWords::shown(word));
        // Both values go in by one call, so a "%2" in a station's name stays as text. Stations
        // with nothing open were passed over above and leave no stray separator.
        stations << QCoreApplication::translate("ExpoRules", "%1: %2", "station and its open items")
                        .arg(station.station, counts.join(QStringLiteral(", ")));
    }
    return stations.join(QStringLiteral("; "));
}

bool hasWorkFor(const OrderList &ticket, const QString &station, const QList<ExpoStation> &stations)
{
    if (!OwedItems::ticketOwes(ticket) || !ticket.sectionData)
        return false;
    for (const SectionData &section : *ticket.sectionData) {
        // The name is compared with stationOf's result, so `station` may also be the own name of a
        // section that no station covers, as stationNames offers it.
        if (stationOf(section, stations) != station || !section.itemList)
            continue;
        for (const ItemList &item : *section.itemList) {
            if (OwedItems::isOwed(item))
                return true;
        }
    }
    return false;
}

TicketList boardOrder(const TicketList &tickets, const QList<ExpoStation> &stations, const QString &station)
{
    // Two lists filled in one pass keep each group in the given order: with B and D all ready, A,
    // B, C, D becomes B, D, A, C. The result shares the ticket objects with `tickets`.
    TicketList ready;
    TicketList rest;
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        // An empty station name means no narrowing, so tickets that owe nothing stay in too, among
        // the rest.
        if (!station.isEmpty() && !hasWorkFor(*ticket, station, stations))
            continue;
        (allReady(*ticket) ? ready : rest).append(ticket);
    }
    return ready + rest;
}

QStringList stationNames(const TicketList &tickets, const QList<ExpoStation> &stations)
{
    QStringList names;
    for (const ExpoStation &station : stations) {
        if (!names.contains(station.name))
            names.append(station.name);
    }
    // A shop's sections are few, its tickets many: each kind of section is looked up once.
    QSet<QString> seen;
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        if (!ticket->sectionData)
            continue;
        for (const SectionData &section : *ticket->sectionData) {
            // The key holds the two section fields stationOf reads; if stationOf comes to read
            // another, it must join the key. The separator keeps ids "1" with name "2x" apart from
            // ids "12" with name "x".
            const QString kind =
                section.sectionCategoryIds.value_or(QString()) + QChar(0x1f) + section.sectionName.value_or(QString());
            if (seen.contains(kind))
                continue;
            seen.insert(kind);
            const QString name = stationOf(section, stations);
            // Nothing here asks whether the ticket still owes, so a finished or cancelled ticket
            // brings its section names as well.
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

} // namespace ExpoRules
