// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/category_filter.h"
#include "model/order_list.h"
#include "ticket/highlight_words.h"

#include <QList>
#include <QString>

// How much of each dish the tickets on the live board still ask for, for the
// panel beside it: what a cook would otherwise add up across the cards.
//
// A dish is an item name; its count adds up, over the tickets the board shows and
// the items on them it shows (the terminal's categories), the ordered quantity less
// the cancelled one, for items not yet at their final word nor cancelled. Lines
// whose remainder is not above zero, or whose quantity is not a whole number, add
// nothing.
//
// The choices change the dish (a large salad, a rare steak): the size and every
// well-formed "group:value" choice, by value, in the order given, make the item's
// variant ("Large · Prawns"). Customisations ("No onion") are notes for one plate
// and stay on the cards. A dish with any variant lists them all under it, lines
// without a choice as "Standard".
//
// A dish is marked when a line it counts has a choice or customisation that holds one
// of the kitchen's highlight words: somewhere on the board a plate of it needs care.
class AllDayCounts
{
public:
    struct Variant
    {
        QString label;
        qint64 quantity = 0;
        bool operator==(const Variant &) const = default;
    };
    struct Dish
    {
        QString name;
        qint64 quantity = 0;
        // Empty when no line of the dish had a choice.
        QList<Variant> variants;
        bool highlighted = false;
        bool operator==(const Dish &) const = default;
    };

    static inline const QString standardVariant = QStringLiteral("Standard");
    static inline const QString unnamedDish = QStringLiteral("--");

    // Largest first; equal counts by name, ignoring case. Variants likewise.
    static QList<Dish> of(const TicketList &tickets, const CategoryFilter &filter,
                          const HighlightWords &highlights = HighlightWords());

    // "Smash Burger 5 — Large 3, Regular 2", or "Fries 4" without variants; a marked
    // dish starts with the warning sign ("⚠ Pad Thai 2").
    static QString lineOf(const Dish &dish);
    // The variant of one item line ("" without any choice).
    static QString variantOf(const std::optional<QString> &sizeName, const std::optional<QString> &choiceDetails);
};
