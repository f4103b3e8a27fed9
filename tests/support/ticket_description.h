// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "status/wire_words.h"

#include <QStringList>

// A ticket in one line, for comparing rules' results in tables:
// "<stage>[ stopped]|S1:1=Ready,2=-;S2:…" ("-": no status).
inline QString describe(const OrderList &ticket)
{
    QStringList sections;
    // A ticket without a section list reads the same as one with an empty list: nothing follows
    // the bar.
    for (const SectionData &section : ticket.sectionData.value_or(QList<SectionData>())) {
        QStringList items;
        // An item without an id still gets its place, as "=Ready".
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>()))
            items << item.itemId.value_or(QString()) + QLatin1Char('=')
                         + item.statusWord().value_or(QStringLiteral("-"));
        sections << section.sectionName.value_or(QString()) + QLatin1Char(':') + items.join(QLatin1Char(','));
    }
    // A stopped ticket whose section S1 holds item 1 ready and item 2 without a status ends in "
    // stopped|S1:1=Ready,2=-".
    return WireWords::stageWord(ticket.stage) + (ticket.isTimerStopped ? QStringLiteral(" stopped") : QString())
           + QLatin1Char('|') + sections.join(QLatin1Char(';'));
}
