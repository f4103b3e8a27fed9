#include "custom_widgets/masonry_layout.h"

#include <QWidget>
#include <algorithm>

MasonryLayout::MasonryLayout(QWidget *parent)
    : QLayout(parent)
{
    setSpacing(12);
}

MasonryLayout::~MasonryLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void MasonryLayout::setColumnCount(int columns)
{
    columns = qMax(1, columns);
    if (columns == m_columnCount)
        return;
    m_columnCount = columns;
    invalidate();
}

void MasonryLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

void MasonryLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    m_items.insert(qBound(0, index, int(m_items.size())), new QWidgetItem(widget));
    invalidate();
}

int MasonryLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *MasonryLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *MasonryLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize MasonryLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = 320 * m_columnCount;
    return {width, heightForWidth(width + margins.left() + margins.right())};
}

QSize MasonryLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + m_columnCount, margins.top() + margins.bottom()};
}

int MasonryLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        m_cachedHeight = arrange(QRect(0, 0, width, 0), false);
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

void MasonryLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void MasonryLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int MasonryLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = qMax(0, spacing());
    const int columnWidth = qMax(1, (area.width() - gap * (m_columnCount - 1)) / m_columnCount);
    QList<int> filled(m_columnCount, 0);
    m_placedColumns.clear();
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            m_placedColumns << -1;
            continue;
        }
        const int column = int(std::min_element(filled.cbegin(), filled.cend()) - filled.cbegin());
        const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
        if (apply) {
            item->setGeometry(QRect(area.x() + column * (columnWidth + gap), area.y() + filled[column], columnWidth,
                                    height));
        }
        filled[column] += height + gap;
        m_placedColumns << column;
    }
    const int tallest = *std::max_element(filled.cbegin(), filled.cend());
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + qMax(0, tallest - gap);
}
