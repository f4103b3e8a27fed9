// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLayout>
#include <QList>

// Lays its items out in a fixed number of equal columns: each item, in order, goes
// into the column whose filled height is the smallest so far (the leftmost of equal
// ones) and takes that column's full width. Its height follows its width.
//
// A board holds hundreds of items of nested word-wrapped layouts, so each widget's
// height for the column width is kept until that widget changes (its own layout
// asks to be redone, it is shown again or its font or style changes) or
// forgetHeight() is called; a layout pass is then plain arithmetic.
class MasonryLayout : public QLayout
{
    Q_OBJECT

public:
    explicit MasonryLayout(QWidget *parent = nullptr);
    ~MasonryLayout() override;

    int columnCount() const { return m_columnCount; }
    void setColumnCount(int columns);

    // The column each item went to at the last layout, in item order.
    QList<int> columnsOfItems() const { return m_placedColumns; }

    void addItem(QLayoutItem *item) override;
    void insertWidget(int index, QWidget *widget);
    // Makes the items exactly `widgets`, in this order. Widgets already in keep their
    // items (and kept heights); items of widgets not listed are taken out and deleted,
    // the widgets themselves are left alone.
    void setWidgetOrder(const QList<QWidget *> &widgets);
    // Measures `widget` again at the next layout, for a change the layout cannot see.
    void forgetHeight(const QWidget *widget);
    // The width each item gets at the current geometry; 0 before the first layout.
    int columnWidth() const;

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Two widths: a scroll area asks for its width with and without its scroll bar.
    struct KeptHeight
    {
        int width[2] = {-1, -1};
        int height[2] = {0, 0};
    };

    // Places every item for `rect`'s width; moves them only when `apply` is true.
    int arrange(const QRect &rect, bool apply) const;
    int columnWidthFor(const QRect &rect) const;
    int itemHeight(QLayoutItem *item, int width) const;
    void release(QLayoutItem *item);

    QList<QLayoutItem *> m_items;
    int m_columnCount = 2;
    mutable QList<int> m_placedColumns;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
    mutable QHash<const QWidget *, KeptHeight> m_heights;
};
