// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chained_json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

// Tickets as the back office sends them in its "order_list": ids, quantities and times
// as strings, statuses as words ("Pending", "Ready", "Cancelled" …). Only what a test
// sets is written, so a ticket can leave out any field the way a real answer may.
//
//   TicketJson::numbered(1).orderType("take away").section(
//       TicketJson::Section("Tandoor").categoryIds("3").item(
//           TicketJson::Item("11").name("Dal").quantity("1").status("Ready").categoryId("3")))
class TicketJson : public ChainedJson<TicketJson>
{
public:
    class Item : public ChainedJson<Item>
    {
    public:
        Item() = default;
        explicit Item(const QString &id) { set(QStringLiteral("item_id"), id); }

        Item &name(const QString &name) { return set(QStringLiteral("itemName"), name); }
        Item &quantity(const QString &quantity) { return set(QStringLiteral("quantity"), quantity); }
        Item &status(const QString &word) { return set(QStringLiteral("item_status"), word); }
        Item &categoryId(const QString &id) { return set(QStringLiteral("category_id"), id); }
    };

    class Section : public ChainedJson<Section>
    {
    public:
        Section() = default;
        explicit Section(const QString &name) { set(QStringLiteral("section_name"), name); }

        Section &id(const QString &id) { return set(QStringLiteral("section_id"), id); }
        Section &categoryIds(const QString &ids) { return set(QStringLiteral("section_category_ids"), ids); }
        // Appends to the item list.
        Section &item(const QJsonObject &item)
        {
            QJsonArray list = json().value(QStringLiteral("itemList")).toArray();
            list.append(item);
            return items(list);
        }
        Section &items(const QJsonArray &items) { return set(QStringLiteral("itemList"), items); }
    };

    TicketJson() = default;
    explicit TicketJson(const QString &kotId) { this->kotId(kotId); }

    // Ticket "KOT-<number>" of order 100 + number, pending, for category 3, started at
    // a fixed time (so that two answers of the same list agree); no sections yet.
    static TicketJson numbered(int number)
    {
        return TicketJson(QStringLiteral("KOT-%1").arg(number))
            .orderId(QString::number(100 + number))
            .kotStatus(QStringLiteral("Pending"))
            .categoryIds(QStringLiteral("3"))
            .startTime(QStringLiteral("03/02/2026 12:00:00"));
    }

    TicketJson &kotId(const QString &id) { return set(QStringLiteral("kot_id"), id); }
    TicketJson &orderId(const QString &id) { return set(QStringLiteral("order_id"), id); }
    TicketJson &orderType(const QString &type) { return set(QStringLiteral("order_type"), type); }
    TicketJson &kotStatus(const QString &word) { return set(QStringLiteral("kot_status"), word); }
    TicketJson &categoryIds(const QString &ids) { return set(QStringLiteral("category_ids"), ids); }
    TicketJson &tableNo(const QString &table) { return set(QStringLiteral("table_no"), table); }
    TicketJson &userName(const QString &name) { return set(QStringLiteral("pos_user_name"), name); }
    // "MM/dd/yyyy HH:mm:ss", as the back office writes times.
    TicketJson &startTime(const QString &time) { return set(QStringLiteral("kot_start_time"), time); }
    TicketJson &endTime(const QString &time) { return set(QStringLiteral("kot_end_time"), time); }
    // Appends to the sections.
    TicketJson &section(const QJsonObject &section)
    {
        QJsonArray list = json().value(QStringLiteral("sectionData")).toArray();
        list.append(section);
        return sections(list);
    }
    TicketJson &sections(const QJsonArray &sections) { return set(QStringLiteral("sectionData"), sections); }
    // Sections "S1", "S2" … written as their items' statuses ("Ready,-": two items, the
    // second without a status), items numbered "1", "2" … across the sections; `dress`
    // adds what a test wants besides to each section and item.
    TicketJson &statusSections(const QStringList &statuses, const std::function<void(Section &)> &dressSection = {},
                               const std::function<void(Item &)> &dressItem = {})
    {
        int number = 0;
        for (qsizetype s = 0; s < statuses.size(); ++s) {
            Section section(QStringLiteral("S%1").arg(s + 1));
            for (const QString &status : statuses.at(s).split(QLatin1Char(','))) {
                Item item(QString::number(++number));
                if (status != QLatin1String("-"))
                    item.status(status);
                if (dressItem)
                    dressItem(item);
                section.item(item);
            }
            if (dressSection)
                dressSection(section);
            this->section(section);
        }
        return *this;
    }

    // A whole answer of the ticket lists, as the back office wraps them.
    static QByteArray answer(const QJsonArray &tickets)
    {
        return QJsonDocument(
                   QJsonObject{{QStringLiteral("success"), true},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("order_list"), tickets}}}})
            .toJson(QJsonDocument::Compact);
    }
};
