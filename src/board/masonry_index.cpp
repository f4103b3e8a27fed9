// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/masonry_index.h"

#include <algorithm>

// Lays cards into columns and finds them again by rectangle. reset() fixes the geometry and must
// come before place(), which needs at least one column. Tops are stored without the margins;
// rectOf(), contentHeight(), nextTop() and cardsIn() convert between them and board coordinates.
// Each column's fill is derived from its last card, so truncate() can rebuild it.
void MasonryIndex::reset(int width, int columns, int spacing, QMargins margins)
{
    m_margins = margins;
    m_spacing = qMax(0, spacing);
    const int count = qMax(1, columns);
    // Gaps lie only between columns, and the division rounds down: width 1000, three columns,
    // spacing 12 and side margins of 12 give (1000 - 24 - 24) / 3 = 317, with one pixel left over.
    m_columnWidth = qMax(1, (width - margins.left() - margins.right() - m_spacing * (count - 1)) / count);
    m_cards.clear();
    m_columns = QList<Column>(count);
}

int MasonryIndex::shortestColumn() const
{
    int shortest = 0;
    for (int column = 1; column < m_columns.size(); ++column) {
        // Strictly less, so the leftmost of equal columns wins.
        if (m_columns.at(column).filled < m_columns.at(shortest).filled)
            shortest = column;
    }
    return shortest;
}

QRect MasonryIndex::place(int height)
{
    const int column = shortestColumn();
    Column &target = m_columns[column];
    const Placed placed{column, target.filled, qMax(0, height)};
    target.cards.append(int(m_cards.size()));
    target.filled += placed.height + m_spacing;
    m_cards.append(placed);
    return rectOf(int(m_cards.size()) - 1);
}

void MasonryIndex::truncate(int count)
{
    if (count >= m_cards.size())
        return;
    count = qMax(0, count);
    for (Column &column : m_columns) {
        // A column's cards ascend, so those to drop are at its end.
        while (!column.cards.isEmpty() && column.cards.last() >= count)
            column.cards.removeLast();
        column.filled = 0;
        if (!column.cards.isEmpty()) {
            const Placed &last = m_cards.at(column.cards.last());
            column.filled = last.top + last.height + m_spacing;
        }
    }
    m_cards.resize(count);
}

QRect MasonryIndex::rectOf(int index) const
{
    const Placed &placed = m_cards.at(index);
    return {m_margins.left() + placed.column * (m_columnWidth + m_spacing), m_margins.top() + placed.top, m_columnWidth,
            placed.height};
}

int MasonryIndex::contentHeight() const
{
    int tallest = 0;
    for (const Column &column : m_columns)
        tallest = qMax(tallest, column.filled);
    // Takes off the gap counted after the last card; with nothing placed the clamp keeps this from
    // going negative.
    return m_margins.top() + m_margins.bottom() + qMax(0, tallest - m_spacing);
}

int MasonryIndex::nextTop() const
{
    return m_margins.top() + m_columns.at(shortestColumn()).filled;
}

QList<int> MasonryIndex::cardsIn(const QRect &area) const
{
    QList<int> found;
    const int top = area.top() - m_margins.top();
    const int bottom = area.bottom() - m_margins.top();
    for (int column = 0; column < m_columns.size(); ++column) {
        const int left = m_margins.left() + column * (m_columnWidth + m_spacing);
        if (left > area.right() || left + m_columnWidth - 1 < area.left())
            continue;
        // Bottom edges never decrease down a column, which is what the binary search relies on.
        const QList<int> &cards = m_columns.at(column).cards;
        // The first card whose bottom edge reaches the area's top.
        auto it = std::partition_point(cards.cbegin(), cards.cend(), [this, top](int index) {
            const Placed &placed = m_cards.at(index);
            return placed.top + placed.height - 1 < top;
        });
        for (; it != cards.cend() && m_cards.at(*it).top <= bottom; ++it) {
            // A card without height covers no pixels, though it still took a gap in its column.
            if (m_cards.at(*it).height > 0)
                found.append(*it);
        }
    }
    // Indexes ascend only within each column, so the merged result needs sorting into list order.
    std::sort(found.begin(), found.end());
    return found;
}
