#include "custom_widgets/elided_label.h"
#include "custom_widgets/masonry_layout.h"
#include "custom_widgets/typeface.h"

#include <QFontMetrics>
#include <QTest>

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
};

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
    QCOMPARE(!lines.isEmpty() && lines.last().endsWith(QChar(0x2026)), elided);
    QCOMPARE(label.heightForWidth(width), qMax(1, expectedLines) * metrics.lineSpacing());
}

void TestCardLayout::masonryPlacesIntoShortestColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("expectedColumns");

    QTest::newRow("equal heights fill left to right") << 2 << QList<int>{50, 50, 50, 50} << QList<int>{0, 1, 0, 1};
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
    board.resize(600, layout->heightForWidth(600));
    layout->setGeometry(board.rect());
    QCOMPARE(layout->columnsOfItems(), expectedColumns);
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
    layout->setColumnCount(4);
    QVERIFY(layout->heightForWidth(1200) < wide);
}

QTEST_MAIN(TestCardLayout)
#include "tst_card_layout.moc"
