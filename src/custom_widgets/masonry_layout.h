#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a fixed number of equal columns: each item, in order, goes
// into the column whose filled height is the smallest so far (the leftmost of equal
// ones) and takes that column's full width. Its height follows its width.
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
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // Places every item for `rect`'s width; moves them only when `apply` is true.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_columnCount = 2;
    mutable QList<int> m_placedColumns;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};
