// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

// The card the kitchen's keys work on, and the item inside it: known by the ticket's
// key (see CardFingerprint::ticketKey), never by a record or a place on the board, so
// that it survives every new list.
//
// The board hands each new list of keys here, in reading order, after its cards are
// laid out: the first card is selected as soon as there are cards; the selection
// follows its ticket; when the ticket leaves it goes to the card that followed it,
// else the one before it. The item selection starts empty, is cleared when the card
// selection moves to another ticket and shrinks with its card's items.
class BoardSelection : public QObject
{
    Q_OBJECT

public:
    // How many items of a card can be selected (its status selectors).
    using ItemCount = std::function<int(const QString &key)>;

    explicit BoardSelection(QObject *parent = nullptr);

    // A new list; `itemCount` bounds the item selection of a ticket that stays (none
    // keeps it as it is). An empty list clears the selection.
    void setKeys(const QStringList &keys, const ItemCount &itemCount = {});
    const QStringList &keys() const { return m_keys; }

    // The selected ticket, or empty.
    const QString &key() const { return m_key; }
    // Its place in the list, or -1.
    int card() const;
    // The selected item (the n-th selectable item of the card), or -1.
    int item() const { return m_item; }

    // Selects the card at `card` of the list; the item selection stays only when it is
    // the same ticket. Nothing outside the list.
    void selectCard(int card);
    // Selects an item of the selected card (-1: none). Nothing without a card.
    void selectItem(int item);

Q_SIGNALS:
    // The card or the item changed; `previousKey` was selected before.
    void changed(const QString &previousKey);

private:
    // By value: callers pass the selection's own key.
    void set(QString key, int item);

    QStringList m_keys;
    QString m_key;
    int m_item = -1;
};
