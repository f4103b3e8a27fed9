// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class ItemList;

// The lines a card shows under an item: each well-formed "group:value" choice as
// "group: value", then each customisation. The card and the all-day counts read an
// item's notes the same way through this.
struct DetailLine
{
    QString text;
    bool customisation = false;

    bool operator==(const DetailLine &) const = default;

    static QList<DetailLine> of(const ItemList &item);
};
