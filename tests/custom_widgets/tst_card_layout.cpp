// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/elided_label.h"
#include "custom_widgets/masonry_layout.h"
#include "custom_widgets/typeface.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

// Checks how a label breaks its text into a limited number of lines, and how a masonry layout
// spreads tiles over columns, sizes them and keeps their order. QTest runs each slot ending in
// _data first, then calls its partner once per row, where QFETCH reads the columns back by name.
// The font is loaded before the first test because line counts depend on glyph widths. Each
// masonry test builds its own board and layout, so no state passes between them.
class TestCardLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void elidedLabelLines_data();
    void elidedLabelLines();
    void masonryPlacesIntoShortestColumn_data();
    void masonryPlacesIntoShortestColumn();
    void masonryHeightFollowsWidth();
    void masonryFollowsAChangedItem_data();
    void masonryFollowsAChangedItem();
    void masonryReordersWithoutNewItems();
};

// QTest skips the other slots when this one fails, so a font that does not load is reported here
// and not as wrong line counts.
void TestCardLayout::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestCardLayout::elidedLabelLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("widthInChars"); // width in average characters
    QTest::addColumn<int>("expectedLines");
    QTest::addColumn<bool>("elided");

    QTest::newRow("short") << "Grill" << 2 << 30 << 1 << false;
    QTest::newRow("wraps within the limit") << "Chicken tikka masala with extra rice" << 4 << 12 << 3 << false;
    QTest::newRow("cut at two lines") << "Spicy paneer wrap with mint chutney and pickled onions on the side" << 2
                                      << 14 << 2 << true;
    // The 80 characters offer no place to wrap, so at about ten a line the word itself has to be
    // split and then cut after the second line.
    QTest::newRow("one long word") << QString(80, QLatin1Char('x')) << 2 << 10 << 2 << true;
    QTest::newRow("line breaks count") << "one\ntwo\nthree" << 2 << 30 << 2 << true;
    QTest::newRow("empty") << "" << 2 << 10 << 0 << false;
}

void TestCardLayout::elidedLabelLines()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(int, widthInChars);
    QFETCH(int, expectedLines);
    QFETCH(bool, elided);

    ElidedLabel label(text, maxLines);
    const QFontMetrics metrics(label.font());
    const int width = widthInChars * metrics.averageCharWidth();
    const QStringList lines = label.linesForWidth(width);
    QCOMPARE(lines.size(), expectedLines);
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    // last() must not be called on an empty list, so the row without text is caught first and
    // counts as not elided.
    QCOMPARE(!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)), elided);
    // The height has to agree with the line count: three lines give three line spacings, while
    // zero lines still take up one.
    QCOMPARE(label.heightForWidth(width), qMax(1, expectedLines) * metrics.lineSpacing());
}

void TestCardLayout::masonryPlacesIntoShortestColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("expectedColumns");

    QTest::newRow("equal heights fill left to right") << 2 << QList<int>{50, 50, 50, 50} << QList<int>{0, 1, 0, 1};
    // With the gap of 12 the next free spots are 112 and 62, then 112 and 104 after the tile of
    // 30, so the tile of 80 goes to column 1 as well.
    QTest::newRow("tall first tile") << 2 << QList<int>{100, 50, 30, 80} << QList<int>{0, 1, 1, 1};
    QTest::newRow("leftmost of equal columns") << 3 << QList<int>{40, 60, 40, 10, 10}
                                               << QList<int>{0, 1, 2, 0, 2};
    QTest::newRow("one column") << 1 << QList<int>{10, 20, 30} << QList<int>{0, 0, 0};
}

void TestCardLayout::masonryPlacesIntoShortestColumn()
{
    QFETCH(int, columns);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, expectedColumns);

    QWidget board;
    auto *layout = new MasonryLayout(&board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->setColumnCount(columns);
    QList<QWidget *> tiles;
    for (int height : heights) {
        auto *tile = new QWidget;
        tile->setFixedHeight(height);
        layout->addWidget(tile);
        tiles << tile;
    }
    // The board is never shown, so no layout pass comes by itself; setGeometry() has to place the
    // tiles before their columns and positions are read.
    board.resize(600, layout->heightForWidth(600));
    layout->setGeometry(board.rect());
    QCOMPARE(layout->columnsOfItems(), expectedColumns);
    // Two columns give (600 - 12) / 2 = 294, so the second starts at 306. The column counts in the
    // rows divide evenly, so rounding plays no part.
    const int columnWidth = (600 - 12 * (columns - 1)) / columns;
    for (int i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles[i]->width(), columnWidth);
        QCOMPARE(tiles[i]->x(), expectedColumns[i] * (columnWidth + 12));
    }
}

void TestCardLayout::masonryHeightFollowsWidth()
{
    QWidget board;
    auto *layout = new MasonryLayout(&board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (int i = 0; i < 4; ++i)
        layout->addWidget(new ElidedLabel(QStringLiteral("Butter chicken with garlic naan and raita"), 4));
    layout->setColumnCount(2);
    const int wide = layout->heightForWidth(1200);
    const int narrow = layout->heightForWidth(200);
    QVERIFY(narrow > wide);
    // The same width is asked for again, so a height remembered by width alone would fail here.
    // Four columns put the tiles side by side, where two columns stack them in pairs with a gap of
    // 10.
    layout->setColumnCount(4);
    QVERIFY(layout->heightForWidth(1200) < wide);
}

void TestCardLayout::masonryFollowsAChangedItem_data()
{
    QTest::addColumn<bool>("whileHidden");
    QTest::newRow("changed on screen") << false;
    QTest::newRow("changed while the board is hidden") << true;
}

// Heights are kept between layouts, so a tile whose text grows must be measured again
// and push the tile under it down, not overlap it.
void TestCardLayout::masonryFollowsAChangedItem()
{
    QFETCH(bool, whileHidden);

    QWidget board;
    auto *layout = new MasonryLayout(&board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setColumnCount(1);
    QList<QWidget *> tiles;
    QList<QLabel *> texts;
    for (int i = 0; i < 2; ++i) {
        auto *tile = new QWidget;
        auto *tileLayout = new QVBoxLayout(tile);
        auto *text = new QLabel(QStringLiteral("Dal makhani"));
        text->setWordWrap(true);
        tileLayout->addWidget(text);
        layout->addWidget(tile);
        tiles << tile;
        texts << text;
    }
    board.resize(200, 600);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // Layout requests arrive through the event loop, so the check is retried. With one column and
    // no spacing, the second tile starts exactly where the first ends.
    QTRY_COMPARE(tiles[1]->y(), tiles[0]->height());
    const int before = tiles[0]->height();

    if (whileHidden)
        board.hide();
    texts[0]->setText(QStringLiteral("Dal makhani, extra butter, no onion, two garlic naan, raita on the side"));
    if (whileHidden)
        board.show();
    QTRY_VERIFY(tiles[0]->height() > before);
    QTRY_COMPARE(tiles[1]->y(), tiles[0]->height());
    QCOMPARE(tiles[0]->height(), tiles[0]->heightForWidth(200));
}

void TestCardLayout::masonryReordersWithoutNewItems()
{
    QWidget board;
    auto *layout = new MasonryLayout(&board);
    QList<QWidget *> tiles;
    for (int i = 0; i < 3; ++i) {
        tiles << new QWidget;
        layout->addWidget(tiles.last());
    }
    // Items are remembered, not widgets, to prove that reordering keeps the item of a widget
    // already in the layout.
    QLayoutItem *first = layout->itemAt(0);
    QLayoutItem *last = layout->itemAt(2);
    auto *fresh = new QWidget(&board);

    layout->setWidgetOrder({tiles[2], fresh, tiles[0]});
    QCOMPARE(layout->count(), 3);
    QCOMPARE(layout->itemAt(0), last);
    QCOMPARE(layout->itemAt(1)->widget(), fresh);
    QCOMPARE(layout->itemAt(2), first);
    // A widget left out is only taken off the grid.
    QCOMPARE(tiles[1]->parentWidget(), &board);
    QCOMPARE(layout->indexOf(tiles[1]), -1);

    // The order becomes tiles[2], tiles[1], fresh, tiles[0], which moves the first item from index
    // 2 to 3.
    layout->insertWidget(1, tiles[1]);
    QCOMPARE(layout->indexOf(tiles[1]), 1);
    QCOMPARE(layout->itemAt(3), first);
}

QTEST_MAIN(TestCardLayout)
#include "tst_card_layout.moc"
