// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/pickup_board.h"
#include "custom_widgets/typeface.h"
#include "fake_clock.h"
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "screen/pickup/pickup_window.h"
#include "settings/shop_context.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

// The guests' pick-up window, painted offscreen at a kitchen's largest and smallest
// panels: numbers large enough for the room, each column showing what the board holds,
// and a small note in a corner while the link is in trouble.
class TestPickupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's own typeface, as the program loads it.
    void initTestCase() { QCOMPARE(Typeface::load(), QString()); }
    void numbersReadFromAcrossTheRoom_data();
    void numbersReadFromAcrossTheRoom();
    void reconnectingIsSaidOverTheNumbers();
};

namespace {

std::shared_ptr<OrderList> ticket(const QString &orderId, const QString &status)
{
    return std::make_shared<OrderList>(OrderList::fromJson(
        QJsonObject{{QStringLiteral("order_id"), orderId},
                    {QStringLiteral("kot_id"), QStringLiteral("KOT-") + orderId},
                    {QStringLiteral("order_type"), QStringLiteral("home delivery")},
                    {QStringLiteral("sectionData"),
                     QJsonArray{QJsonObject{{QStringLiteral("itemList"),
                                             QJsonArray{QJsonObject{{QStringLiteral("item_id"), QStringLiteral("1")},
                                                                    {QStringLiteral("item_status"), status}}}}}}}}));
}

// Pixels of `image` within `area` brighter than the columns' backgrounds: the numbers' ink.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            if (qGray(image.pixel(x, y)) > 160)
                ++ink;
        }
    }
    return ink;
}

const QSet<OrderKind> kKinds{OrderKind::TakeAway, OrderKind::HomeDelivery};

} // namespace

void TestPickupWindow::numbersReadFromAcrossTheRoom_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ThemeName>("theme");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << ThemeName::Light;
    QTest::newRow("1024x600") << QSize(1024, 600) << ThemeName::Light;
    // Black and white: the kitchen's high-contrast theme reaches the guests' screen too.
    QTest::newRow("1024x600, high contrast") << QSize(1024, 600) << ThemeName::HighContrast;
}

void TestPickupWindow::numbersReadFromAcrossTheRoom()
{
    QFETCH(QSize, size);
    QFETCH(ThemeName, theme);
    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    LiveLinkStatus link;
    PickupWindow window(board, link, true);
    window.setTheme(ThemePalette::of(theme));
    window.resize(size);
    QCOMPARE(window.cursor().shape(), Qt::BlankCursor);
    QVERIFY2(window.numberPixelSize() >= qCeil(size.height() * 0.06),
             qPrintable(QString::number(window.numberPixelSize())));

    // Below the headings, each column's ink is its numbers.
    const int top = size.height() / 5;
    const QRect preparingArea(0, top, size.width() / 2 - 1, size.height() - top - size.height() / 10);
    const QRect readyArea(size.width() / 2, top, size.width() / 2 - 1, preparingArea.height());
    QImage empty = window.grab().toImage();
    QCOMPARE(empty.pixelColor(2, 2), ThemePalette::of(theme).pickupPreparing.fill);
    QCOMPARE(inkIn(empty, preparingArea), 0);
    QCOMPARE(inkIn(empty, readyArea), 0);

    board.take({ticket("1047", "Pending"), ticket("1048", "Pending")});
    QImage preparing = window.grab().toImage();
    QVERIFY(inkIn(preparing, preparingArea) > 0);
    QCOMPARE(inkIn(preparing, readyArea), 0);

    board.take({ticket("1047", "Ready"), ticket("1048", "Pending")});
    QImage oneReady = window.grab().toImage();
    QVERIFY(inkIn(oneReady, readyArea) > 0);
    QVERIFY(inkIn(oneReady, preparingArea) < inkIn(preparing, preparingArea));

    // A number is as tall as its type: at least 6 % of the screen, in the ready column.
    int firstRow = -1;
    int lastRow = -1;
    for (int y = readyArea.top(); y <= readyArea.bottom(); ++y) {
        bool inked = false;
        for (int x = readyArea.left(); x <= readyArea.right() && !inked; ++x)
            inked = qGray(oneReady.pixel(x, y)) > 160;
        if (inked) {
            if (firstRow < 0)
                firstRow = y;
            lastRow = y;
        }
    }
    QVERIFY(firstRow >= 0);
    QVERIFY2(lastRow - firstRow + 1 >= size.height() * 0.06, qPrintable(QString::number(lastRow - firstRow + 1)));

    board.take({});
    QImage gone = window.grab().toImage();
    QCOMPARE(inkIn(gone, preparingArea), 0);
    QCOMPARE(inkIn(gone, readyArea), 0);
}

void TestPickupWindow::reconnectingIsSaidOverTheNumbers()
{
    // A live server's address where nobody listens.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    FakeClock clock;
    PickupBoard board(clock, 10, kKinds);
    board.take({ticket("1047", "Ready")});
    LiveLinkStatus link;
    ShopContext shop(QStringLiteral("42"));
    LiveChannel channel(address, shop, nullptr);
    link.watch(&channel);
    PickupWindow window(board, link, true);
    window.resize(1024, 600);
    QCOMPARE(window.linkNote(), QString());
    channel.open();
    QTRY_COMPARE_WITH_TIMEOUT(window.linkNote(), QStringLiteral("Reconnecting…"), 10000);
    // The numbers it has stay on show.
    QCOMPARE(board.ready().size(), 1);
    const QImage image = window.grab().toImage();
    QVERIFY(inkIn(image, QRect(512, 120, 511, 400)) > 0);
}

QTEST_MAIN(TestPickupWindow)
#include "tst_pickup_window.moc"
