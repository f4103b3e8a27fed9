// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/masonry_layout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

// Measuring and placing share one routine, arrange(), which heightForWidth() runs without moving
// anything and setGeometry() runs to move the items. Two caches keep it cheap: the total height
// for the last width asked about, dropped by invalidate(), and the heights of single widgets,
// dropped by release(), forgetHeight() and the event filter. addItem() installs that filter and
// release() removes it, so an item that leaves the list for good has to pass through release().
MasonryLayout::MasonryLayout(QWidget *parent)
    : QLayout(parent)
{
    setSpacing(12);
}

MasonryLayout::~MasonryLayout()
{
    // Going through takeAt() also removes the event filter and the kept height. The items are
    // deleted here, not the widgets they hold.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void MasonryLayout::setColumnCount(int columns)
{
    // At least one column, because columnWidthFor() divides by the count and arrange() needs a
    // column to pick.
    columns = qMax(1, columns);
    if (columns == m_columnCount)
        return;
    m_columnCount = columns;
    invalidate();
}

void MasonryLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    if (QWidget *widget = item->widget())
        widget->installEventFilter(this);
    invalidate();
}

void MasonryLayout::insertWidget(int index, QWidget *widget)
{
    // addWidget makes Qt's own widget item, which keeps the widget's size hints
    // between layouts.
    addWidget(widget);
    // The new item was appended last by addItem(). With 3 items already in, index 1 moves it from
    // 3 to 1, a negative index puts it first and index 9 leaves it last.
    m_items.move(m_items.size() - 1, qBound(0, index, int(m_items.size()) - 1));
}

void MasonryLayout::setWidgetOrder(const QList<QWidget *> &widgets)
{
    QHash<QWidget *, QLayoutItem *> present;
    QList<QLayoutItem *> leftover;
    // The first item of a widget can be reused; further items of the same widget, and items
    // without a widget, are dropped.
    for (QLayoutItem *item : std::as_const(m_items)) {
        if (item->widget() && !present.contains(item->widget()))
            present.insert(item->widget(), item);
        else
            leftover.append(item);
    }
    m_items.clear();
    QList<QLayoutItem *> ordered;
    ordered.reserve(widgets.size());
    for (QWidget *widget : widgets) {
        // take() empties the slot, so what remains in `present` afterwards is what has to go. With
        // A, B, C in and C, A, D wanted, C and A are reused, D gets a new item through
        // addWidget(), which also installs its filter, and B is left over.
        QLayoutItem *item = present.take(widget);
        if (!item) {
            addWidget(widget);
            item = m_items.takeLast();
        }
        ordered.append(item);
    }
    leftover += present.values();
    for (QLayoutItem *item : std::as_const(leftover)) {
        // Before the delete, since release() reads the widget from the item.
        release(item);
        delete item;
    }
    m_items = ordered;
    invalidate();
}

void MasonryLayout::forgetHeight(const QWidget *widget)
{
    if (m_heights.remove(widget))
        invalidate();
}

int MasonryLayout::columnWidth() const
{
    return geometry().width() > 0 ? columnWidthFor(geometry()) : 0;
}

int MasonryLayout::columnWidthFor(const QRect &rect) const
{
    const int gap = qMax(0, spacing());
    // With no margins, a width of 620, a gap of 12 and 2 columns give (620 - 12) / 2 = 304. The
    // division drops the remainder, which stays free at the right; the lower bound of 1 keeps a
    // very narrow rectangle from giving zero or less.
    return qMax(1, (rect.marginsRemoved(contentsMargins()).width() - gap * (m_columnCount - 1)) / m_columnCount);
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
    // Null past the end is what stops the destructor's loop.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    release(item);
    invalidate();
    return item;
}

void MasonryLayout::release(QLayoutItem *item)
{
    if (QWidget *widget = item->widget()) {
        widget->removeEventFilter(this);
        m_heights.remove(widget);
    }
}

bool MasonryLayout::eventFilter(QObject *watched, QEvent *event)
{
    // addItem() installs this filter on widgets only, which is what makes the cast below valid.
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The widget's own layout tells its parent's layout only "something changed";
        // this says which one, so only its height is measured again.
        m_heights.remove(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return QLayout::eventFilter(watched, event);
}

QSize MasonryLayout::sizeHint() const
{
    // Qt takes a hint's height at the hint's width. Once laid out, the hint is the
    // width the grid has: measuring every item at a width it is never shown at would
    // cost as much as a whole layout.
    const QMargins margins = contentsMargins();
    // Before the first layout 320 pixels a column stand in for the width, gaps not counted: 640
    // plus margins for 2 columns.
    const int width = geometry().width() > 0 ? geometry().width()
                                             : 320 * m_columnCount + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize MasonryLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    // The items' own minimum sizes are left out, so the layout can be squeezed narrower than they
    // ask for.
    return {margins.left() + margins.right() + m_columnCount, margins.top() + margins.bottom()};
}

int MasonryLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        // The rectangle's height of 0 does no harm, as arrange() works from the width alone.
        m_cachedHeight = arrange(QRect(0, 0, width, 0), false);
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

void MasonryLayout::setGeometry(const QRect &rect)
{
    // Stores the rectangle that columnWidth() and sizeHint() read back through geometry().
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void MasonryLayout::invalidate()
{
    // No real width is -1, so the next heightForWidth() arranges again. The kept widget heights
    // stay, which makes that pass cheap.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int MasonryLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = qMax(0, spacing());
    const int columnWidth = columnWidthFor(rect);
    QList<int> filled(m_columnCount, 0);
    // A pass that only measures rewrites this list too.
    m_placedColumns.clear();
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            // An empty item, such as one with a hidden widget, takes no room and no gap; the -1
            // keeps this list in step with m_items.
            m_placedColumns << -1;
            continue;
        }
        // min_element() returns the first of equal values, hence the leftmost column. In 2 columns
        // with a gap of 12, heights 100, 40 and 50 go to column 0 (filled to 112), column 1
        // (filled to 52) and column 1 again, at y = 52, filling it to 114.
        const int column = int(std::min_element(filled.cbegin(), filled.cend()) - filled.cbegin());
        const int height = itemHeight(item, columnWidth);
        if (apply) {
            const QRect place(area.x() + column * (columnWidth + gap), area.y() + filled[column], columnWidth, height);
            if (item->geometry() != place)
                item->setGeometry(place);
        }
        filled[column] += height + gap;
        m_placedColumns << column;
    }
    const int tallest = *std::max_element(filled.cbegin(), filled.cend());
    const QMargins margins = contentsMargins();
    // Each column counts a gap after its last item, so one is taken off again: 114 - 12 = 102 in
    // the example above. Without visible items `tallest` is 0, and qMax keeps the result from
    // going negative.
    return margins.top() + margins.bottom() + qMax(0, tallest - gap);
}

int MasonryLayout::itemHeight(QLayoutItem *item, int width) const
{
    const QWidget *widget = item->widget();
    if (widget) {
        const auto kept = m_heights.constFind(widget);
        if (kept != m_heights.cend()) {
            for (int i = 0; i < 2; ++i) {
                if (kept->width[i] == width)
                    return kept->height[i];
            }
        }
    }
    // A height that does not depend on the width is asked for each time and not kept.
    if (!item->hasHeightForWidth())
        return item->sizeHint().height();
    const int height = item->heightForWidth(width);
    if (widget) {
        KeptHeight &kept = m_heights[widget];
        // The newest width moves to the front and the older one drops out. Two widths asked for in
        // turn, such as 620 and 604, thus both stay kept, until a third pushes one out.
        kept.width[1] = kept.width[0];
        kept.height[1] = kept.height[0];
        kept.width[0] = width;
        kept.height[0] = height;
    }
    return height;
}
