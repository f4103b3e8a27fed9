// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/home_controller.h"
#include "controller/outbox.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "screen/boards/kot_tab.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"
#include "test_pages.h"
#include "test_root.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// A service worked with keys alone, as from a bump bar, on the demo back office: an
// order comes in, the cook selects its ticket, marks items and finishes it, with and
// without the question, or takes the finish back; the back office must then hold
// exactly what was done.
class TestKeyboardServiceDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void serviceWithKeysOnly_data();
    void serviceWithKeysOnly();

private:
    TicketBoard *board() const { return qobject_cast<KotTab *>(m_screen->board())->board(); }
    QString selectedKot() const;
    // Presses the keys one after the other; true when the finish question showed
    // after any of them.
    bool press(const QString &keys);
    QJsonObject stored(const QString &kotId, const QString &list = QStringLiteral("all")) const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<AppRoot> m_root;
    std::unique_ptr<PageFactory> m_pages;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_screen = nullptr;
};

namespace {

const QString kShop = QStringLiteral("42");

} // namespace

void TestKeyboardServiceDemo::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_home = std::make_unique<TempHome>();
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    // Signed in earlier: the home screen opens straight on the live board.
    m_root = makeTestRoot(m_demo->addresses(), kShop);
    m_pages = std::make_unique<PageFactory>(pageParts(*m_root));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
    m_screen = m_pages->homePage();
    m_window = std::make_unique<MainWindow>(m_screen, m_root->kitchen());
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_demo->waitForLiveConnections(kShop, 1));
    QTRY_VERIFY(BoardProbe::cardCount(board()) > 0);
}

void TestKeyboardServiceDemo::cleanup()
{
    // Nothing a row did is left waiting for the next one.
    while (m_window->pageStack()->count() > 1)
        m_window->pageStack()->popTop(std::nullopt);
    QTRY_COMPARE_WITH_TIMEOUT(m_root->outbox().size(), 0, 15000);
}

void TestKeyboardServiceDemo::cleanupTestCase()
{
    m_window.reset();
    m_pages.reset();
    m_root.reset();
    m_demo.reset();
    m_home.reset();
}

QString TestKeyboardServiceDemo::selectedKot() const
{
    const int card = board()->view()->selectedCard();
    return card < 0 ? QString() : board()->view()->model().ticketAt(card)->kotId.value_or(QString());
}

bool TestKeyboardServiceDemo::press(const QString &keys)
{
    bool asked = false;
    for (const QString &name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeyCombination key = QKeySequence::fromString(name, QKeySequence::PortableText)[0];
        QTest::keyClick(m_window->windowHandle(), key.key(), key.keyboardModifiers());
        // The selector's choice reaches the board on the next turn of the event loop.
        QCoreApplication::processEvents();
        const auto *dialog = m_window->findChild<ConfirmDialog *>();
        asked = asked || (dialog && dialog->isVisible());
    }
    return asked;
}

QJsonObject TestKeyboardServiceDemo::stored(const QString &kotId, const QString &list) const
{
    for (const QJsonValue &ticket : m_demo->tickets(kShop, list)) {
        if (ticket[QStringLiteral("kot_id")].toString() == kotId)
            return ticket.toObject();
    }
    return {};
}

void TestKeyboardServiceDemo::serviceWithKeysOnly_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("undoSeconds");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("finished");         // the back office lists it as served
    QTest::addColumn<QStringList>("itemsLeft"); // the card's item statuses, when it stays

    QTest::newRow("button readies, button finishes") << "Return Return" << 0 << false << true << QStringList{};
    QTest::newRow("items one by one, then finish") << "+ S + S Space" << 0 << false << true << QStringList{};
    QTest::newRow("one item ready, Y finishes") << "+ S Return Y" << 0 << true << true << QStringList{};
    QTest::newRow("one item ready, Return finishes") << "+ S Return Return" << 0 << true << true << QStringList{};
    QTest::newRow("N keeps the ticket") << "+ S Return N" << 0 << true << false << QStringList{"Ready", "Pending"};
    QTest::newRow("Esc keeps the ticket") << "- S Return Esc" << 0 << true << false << QStringList{"Pending", "Ready"};
    QTest::newRow("an item to its final word leaves the card")
        << "+ S S" << 0 << false << false << QStringList{"Pending"};
    QTest::newRow("finish taken back") << "Return Return U" << 5 << false << false << QStringList{"Ready", "Ready"};
}

void TestKeyboardServiceDemo::serviceWithKeysOnly()
{
    QFETCH(QString, keys);
    QFETCH(int, undoSeconds);
    QFETCH(bool, asked);
    QFETCH(bool, finished);
    QFETCH(QStringList, itemsLeft);
    m_root->kitchen().setUndoSeconds(undoSeconds);

    // The till sends a take-away order with two grill dishes.
    const QJsonObject created =
        m_demo->createOrder({{"shop_id", kShop},
                             {"order_type", "take away"},
                             {"tickets", 1},
                             {"items", QJsonArray{QJsonObject{{"item_id", "101"}}, QJsonObject{{"item_id", "111"}}}}});
    QCOMPARE(created.value("notified_sockets").toInt(), 1);
    const QString kotId = created.value("kot_ids").toArray().first().toString();
    QTRY_VERIFY(BoardProbe::cardOf(board(), kotId) >= 0);

    // Its card is found with the arrow keys.
    for (int step = 0; step < 200 && selectedKot() != kotId; ++step)
        press(BoardProbe::cardOf(board(), kotId) > board()->view()->selectedCard() ? "Right" : "Left");
    QCOMPARE(selectedKot(), kotId);

    QCOMPARE(press(keys), asked);
    QVERIFY(!m_window->findChild<ConfirmDialog *>() || !m_window->findChild<ConfirmDialog *>()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(m_root->outbox().size(), 0, 15000);

    if (finished) {
        QTRY_COMPARE(BoardProbe::cardOf(board(), kotId), -1);
        QTRY_VERIFY(!stored(kotId, QStringLiteral("served")).isEmpty());
        for (const QJsonValue &item : stored(kotId)["sectionData"][0]["itemList"].toArray())
            QCOMPARE(item["item_status"].toString(), QStringLiteral("Picked Up"));
        return;
    }
    const int card = BoardProbe::cardOf(board(), kotId);
    QVERIFY(card >= 0);
    QTRY_COMPARE(BoardProbe::itemStatuses(board(), BoardProbe::cardOf(board(), kotId)), itemsLeft);
    QVERIFY(stored(kotId, QStringLiteral("served")).isEmpty());
    // The back office holds what the card shows.
    QStringList inBackOffice;
    for (const QJsonValue &item : stored(kotId)["sectionData"][0]["itemList"].toArray()) {
        if (item["item_status"].toString() != QLatin1String("Picked Up"))
            inBackOffice << item["item_status"].toString();
    }
    QCOMPARE(inBackOffice, itemsLeft);
}

QTEST_MAIN(TestKeyboardServiceDemo)
#include "tst_keyboard_service_demo.moc"
