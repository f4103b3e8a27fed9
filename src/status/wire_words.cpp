// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/wire_words.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every word above that a cook reads, so that the translation tools find them.
constexpr const char *kShownWords[] = {
    QT_TRANSLATE_NOOP("WireWords", "Pending"),   QT_TRANSLATE_NOOP("WireWords", "Ready"),
    QT_TRANSLATE_NOOP("WireWords", "Served"),    QT_TRANSLATE_NOOP("WireWords", "Picked Up"),
    QT_TRANSLATE_NOOP("WireWords", "Delivered"), QT_TRANSLATE_NOOP("WireWords", "Cancelled"),
    QT_TRANSLATE_NOOP("WireWords", "Complete"),  QT_TRANSLATE_NOOP("WireWords", "Finish"),
};

} // namespace

namespace WireWords {

// Only words from kShownWords are translated. The context given here must stay the one they are
// marked with, or the lookup finds no translation and gives back the English word.
QString shown(const QString &word)
{
    for (const char *known : kShownWords) {
        if (word == QLatin1String(known))
            return QCoreApplication::translate("WireWords", known);
    }
    return word;
}

QStringList shown(const QStringList &words)
{
    QStringList texts;
    texts.reserve(words.size());
    for (const QString &word : words)
        texts.append(shown(word));
    return texts;
}

ItemStatus itemStatus(const std::optional<QString> &word)
{
    // Only a missing word means Pending. An empty one goes through the loop, matches nothing and
    // ends as Unknown.
    if (!word)
        return ItemStatus::Pending;
    // Reading goes through itemWord(), so each word is spelled once for both directions. A status
    // added to the enum must join this list too, or its own word would read as Unknown.
    for (ItemStatus status : {ItemStatus::Pending, ItemStatus::Ready, ItemStatus::Served, ItemStatus::PickedUp,
                              ItemStatus::Delivered, ItemStatus::Cancelled}) {
        if (*word == itemWord(status))
            return status;
    }
    return ItemStatus::Unknown;
}

QString itemWord(ItemStatus status)
{
    switch (status) {
    case ItemStatus::Pending: return u"Pending"_s;
    case ItemStatus::Ready: return u"Ready"_s;
    case ItemStatus::Served: return u"Served"_s;
    case ItemStatus::PickedUp: return u"Picked Up"_s;
    case ItemStatus::Delivered: return u"Delivered"_s;
    case ItemStatus::Cancelled: return u"Cancelled"_s;
    case ItemStatus::Unknown: break;
    }
    return {};
}

// The three final statuses share code 3, so a code alone can't be turned back into its word.
// Cancelled and Unknown get none, and a caller must check before using the value.
std::optional<int> itemCode(ItemStatus status)
{
    if (status == ItemStatus::Pending)
        return 1;
    if (status == ItemStatus::Ready)
        return 2;
    if (isFinal(status))
        return 3;
    return std::nullopt;
}

bool isFinal(ItemStatus status)
{
    return status == ItemStatus::Served || status == ItemStatus::PickedUp || status == ItemStatus::Delivered;
}

// Matches against stageWord(), as itemStatus() does with itemWord(); "complete" in lower case
// gives none.
std::optional<TicketStage> stage(const QString &word)
{
    for (TicketStage stage : {TicketStage::Pending, TicketStage::Complete, TicketStage::Finish}) {
        if (word == stageWord(stage))
            return stage;
    }
    return std::nullopt;
}

QString stageWord(TicketStage stage)
{
    switch (stage) {
    case TicketStage::Complete: return u"Complete"_s;
    case TicketStage::Finish: return u"Finish"_s;
    // Pending leaves the switch for the return below, so the function ends with a value on every
    // path; stageCode() does the same.
    case TicketStage::Pending: break;
    }
    return u"Pending"_s;
}

int stageCode(TicketStage stage)
{
    switch (stage) {
    case TicketStage::Complete: return 2;
    case TicketStage::Finish: return 3;
    case TicketStage::Pending: break;
    }
    return 1;
}

OrderKind orderKind(const std::optional<QString> &orderType)
{
    // A missing type becomes an empty text, which matches neither word and so gives Other.
    const QString type = orderType.value_or(QString()).toLower();
    if (type == "home delivery"_L1)
        return OrderKind::HomeDelivery;
    if (type == "take away"_L1)
        return OrderKind::TakeAway;
    return OrderKind::Other;
}

ItemStatus finalStatus(OrderKind kind)
{
    switch (kind) {
    case OrderKind::HomeDelivery: return ItemStatus::Delivered;
    case OrderKind::TakeAway: return ItemStatus::PickedUp;
    case OrderKind::Other: break;
    }
    return ItemStatus::Served;
}

// The choices run in kitchen order and end with the order's own final status. A pending take-away
// item gets Pending, Ready, Picked Up; once it is ready, only Ready and Picked Up. Cancelled and
// Unknown items get the full three as well.
QList<ItemStatus> choicesFor(ItemStatus status, OrderKind kind)
{
    QList<ItemStatus> choices;
    if (status != ItemStatus::Ready)
        choices << ItemStatus::Pending;
    choices << ItemStatus::Ready << finalStatus(kind);
    return choices;
}

// Gives one word per status, so a position in the result is the same position in the list passed
// in. Unknown would add an empty text.
QStringList itemWords(const QList<ItemStatus> &statuses)
{
    QStringList words;
    words.reserve(statuses.size());
    for (ItemStatus status : statuses)
        words << itemWord(status);
    return words;
}

bool isCancelledTicket(const std::optional<QString> &ticketStatus)
{
    // A missing status compares as an empty text and so is not cancelled.
    return ticketStatus.value_or(QString()).compare("Cancelled"_L1, Qt::CaseInsensitive) == 0;
}

} // namespace WireWords
