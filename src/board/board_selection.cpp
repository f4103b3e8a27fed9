// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_selection.h"

#include <QSet>
#include <utility>

// Remembers the selected card as a ticket key plus an item number, and looks up its place in the
// list when asked. setKeys, selectCard and selectItem work out the pair that should be selected
// and hand it to set(), the one place that changes the pair and signals. Asking for the pair
// already selected does nothing.
BoardSelection::BoardSelection(QObject *parent)
    : QObject(parent)
{
}

int BoardSelection::card() const
{
    return m_key.isEmpty() ? -1 : int(m_keys.indexOf(m_key));
}

void BoardSelection::setKeys(const QStringList &keys, const ItemCount &itemCount)
{
    const QStringList oldKeys = std::exchange(m_keys, keys);
    if (keys.isEmpty()) {
        set({}, -1);
        return;
    }
    if (!m_key.isEmpty() && keys.contains(m_key)) {
        // The same card; its items may have changed.
        set(m_key, itemCount ? qMin(m_item, itemCount(m_key) - 1) : m_item);
        return;
    }
    const qsizetype was = m_key.isEmpty() ? -1 : oldKeys.indexOf(m_key);
    QString next;
    if (was >= 0) {
        // The ticket left: the card that followed it, else the one before it.
        const QSet<QString> present(keys.cbegin(), keys.cend());
        // With A B C D before, B selected, and B and C gone, this finds D; with D gone too, the
        // second loop finds A.
        for (qsizetype index = was + 1; index < oldKeys.size() && next.isEmpty(); ++index) {
            if (present.contains(oldKeys.at(index)))
                next = oldKeys.at(index);
        }
        for (qsizetype index = was - 1; index >= 0 && next.isEmpty(); --index) {
            if (present.contains(oldKeys.at(index)))
                next = oldKeys.at(index);
        }
    }
    set(next.isEmpty() ? keys.first() : next, -1);
}

void BoardSelection::selectCard(int card)
{
    if (card < 0 || card >= m_keys.size())
        return;
    const QString &key = m_keys.at(card);
    set(key, key == m_key ? m_item : -1);
}

void BoardSelection::selectItem(int item)
{
    if (!m_key.isEmpty())
        set(m_key, qMax(-1, item));
}

void BoardSelection::set(QString key, int item)
{
    if (key == m_key && item == m_item)
        return;
    const QString before = std::exchange(m_key, std::move(key));
    // Stored before the signal, so that a slot reading key() or item() sees the new selection.
    m_item = item;
    Q_EMIT changed(before);
}
