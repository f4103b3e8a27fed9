// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/all_day_counts.h"

#include "board/card_layout.h"
#include "board/detail_lines.h"
#include "status/wire_words.h"

#include <QHash>
#include <QtNumeric>
#include <algorithm>
#include <limits>

namespace {

// A whole count, as the card reads it; nothing when the text is not one.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    bool ok = false;
    const qint64 value = text.value_or(QStringLiteral("0")).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// What is left to make of one line; 0 when nothing is (or it can't be told).
qint64 remainingOf(const ItemList &item)
{
    const ItemStatus status = item.statusOrPending();
    if (status == ItemStatus::Cancelled || WireWords::isFinal(status))
        return 0;
    const auto ordered = wholeNumber(item.quantity);
    if (!ordered)
        return 0;
    // A cancelled quantity that is not a whole number shows no cancelled part on the
    // card either; a negative one cancels nothing rather than adding plates.
    const qint64 cancelled = qMax<qint64>(0, wholeNumber(item.cancelQuantity).value_or(0));
    qint64 remaining = 0;
    if (qSubOverflow(*ordered, cancelled, &remaining))
        return 0;
    return qMax<qint64>(0, remaining);
}

// Sums stay at the largest count rather than wrapping on absurd quantities.
void addTo(qint64 &sum, qint64 amount)
{
    if (qAddOverflow(sum, amount, &sum))
        sum = std::numeric_limits<qint64>::max();
}

bool namedBefore(const QString &left, const QString &right)
{
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}

struct Tally
{
    AllDayCounts::Dish dish;
    QHash<QString, qint64> variants;
    // First-seen order, so that equal counts keep a stable order before sorting.
    QStringList variantOrder;
};

} // namespace

QString AllDayCounts::variantOf(const std::optional<QString> &sizeName, const std::optional<QString> &choiceDetails)
{
    QStringList values;
    // The same pieces the card shows as choice lines: "group:value", one colon.
    for (const QString &piece : choiceDetails.value_or(QString()).split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        const QString value = parts.at(1).trimmed();
        if (!value.isEmpty())
            values.append(value);
    }
    // The size usually comes as a choice too ("Size:Large"); once is enough.
    const QString size = sizeName.value_or(QString()).trimmed();
    if (!size.isEmpty() && !values.contains(size))
        values.prepend(size);
    return values.join(QStringLiteral(" \u00B7 "));
}

QList<AllDayCounts::Dish> AllDayCounts::of(const TicketList &tickets, const CategoryFilter &filter,
                                           const HighlightWords &highlights)
{
    const CardLook look = CardLook::live();
    QHash<QString, Tally> tallies;
    QStringList dishOrder;
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        if (!ticket || !ticket->sectionData || !CardLayout::isShown(look, filter, *ticket))
            continue;
        for (const SectionData &section : *ticket->sectionData) {
            if (!section.itemList)
                continue;
            for (const ItemList &item : *section.itemList) {
                if (!filter.matchesItem(item.categoryId))
                    continue;
                const qint64 remaining = remainingOf(item);
                if (remaining <= 0)
                    continue;
                QString name = item.itemName.value_or(QString()).trimmed();
                if (name.isEmpty())
                    name = unnamedDish;
                auto found = tallies.find(name);
                if (found == tallies.end()) {
                    found = tallies.insert(name, Tally{Dish{name, 0, {}}, {}, {}});
                    dishOrder.append(name);
                }
                Tally &tally = *found;
                addTo(tally.dish.quantity, remaining);
                if (!tally.dish.highlighted && !highlights.isEmpty()) {
                    const QList<DetailLine> lines = DetailLine::of(item);
                    tally.dish.highlighted = std::any_of(lines.cbegin(), lines.cend(), [&](const DetailLine &line) {
                        return highlights.marks(line.text);
                    });
                }
                const QString variant = variantOf(item.sizeName, item.choiceDetails);
                const QString label = variant.isEmpty() ? standardVariant : variant;
                if (!tally.variants.contains(label))
                    tally.variantOrder.append(label);
                addTo(tally.variants[label], remaining);
            }
        }
    }

    QList<Dish> dishes;
    dishes.reserve(dishOrder.size());
    for (const QString &name : std::as_const(dishOrder)) {
        Tally &tally = tallies[name];
        // Lines without a choice are a variant of their own only beside real ones.
        const bool onlyStandard = tally.variantOrder == QStringList{standardVariant};
        if (!onlyStandard) {
            for (const QString &label : std::as_const(tally.variantOrder))
                tally.dish.variants.append(Variant{label, tally.variants.value(label)});
            std::stable_sort(tally.dish.variants.begin(), tally.dish.variants.end(),
                             [](const Variant &left, const Variant &right) {
                                 if (left.quantity != right.quantity)
                                     return left.quantity > right.quantity;
                                 return namedBefore(left.label, right.label);
                             });
        }
        dishes.append(tally.dish);
    }
    std::stable_sort(dishes.begin(), dishes.end(), [](const Dish &left, const Dish &right) {
        if (left.quantity != right.quantity)
            return left.quantity > right.quantity;
        return namedBefore(left.name, right.name);
    });
    return dishes;
}

QString AllDayCounts::lineOf(const Dish &dish)
{
    QString line = (dish.highlighted ? QStringLiteral("\u26A0 ") : QString()) + dish.name + QLatin1Char(' ')
                   + QString::number(dish.quantity);
    if (dish.variants.isEmpty())
        return line;
    QStringList parts;
    for (const Variant &variant : dish.variants)
        parts.append(variant.label + QLatin1Char(' ') + QString::number(variant.quantity));
    return line + QStringLiteral(" \u2014 ") + parts.join(QStringLiteral(", "));
}
