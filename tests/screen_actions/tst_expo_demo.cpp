// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_probe.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "live/live_link_status.h"
#include "login_window.h"
#include "model/ticket_key.h"
#include "recording_chime_player.h"
#include "screen/boards/board_view.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/kitchen_settings.h"
#include "temp_home.h"
#include "window_activation.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

// The expo terminal on the demo back office, with the real widgets: an order's
// station progress follows what the stations mark, an all-ready order comes to the
// front with its own sound and goes out with its button or the keys, one that is not
// ready is asked about by what is still open, and the station chips narrow the board.
class TestExpoDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void followsTheStationsToAllReadyAndSendsItOut();
    void finishingWhatIsNotReadyAsksFirst();
    void stationChipsNarrowTheBoard();

private:
    PageStack *stack() const { return m_login->window->pageStack(); }
    ExpoTab *expo() const;
    TicketBoard *board() const { return expo()->board(); }
    // A dine-in order of one ticket: two Grill items and one Cold Kitchen item.
    QJsonObject createOrder() const;
    // What a station does: the item takes `code` at the back office, which tells the
    // shop's screens the order changed.
    bool stationMarks(const QJsonObject &ticket, const QString &itemId, int code) const;
    QStringList tabsOf(const QString &kotId) const;
    // Whether the back office has the ticket in `list` ("open", "served" …).
    bool listed(const QString &kotId, const QString &list) const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<LoginWindow> m_login;
    QList<qreal> m_allReadyPlays;
};

namespace {

const QString kShop = QStringLiteral("42");

QStringList itemIdsOf(const QJsonObject &ticket, const QString &sectionName)
{
    QStringList ids;
    for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
        if (section[QStringLiteral("section_name")].toString() != sectionName)
            continue;
        for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
            ids << item[QStringLiteral("item_id")].toString();
    }
    return ids;
}

} // namespace

void TestExpoDemo::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_home = std::make_unique<TempHome>();
    DemoBackOffice::Options options;
    m_demo = std::make_unique<DemoBackOffice>(options);
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_login = openLoginWindow(*m_home, QSize(1600, 900), m_demo->addresses());
    QVERIFY(m_login);
    m_login->root->kitchen().setUndoSeconds(0);
    m_login->root->kitchen().setChimeEnabled(true);
    m_login->root->chime().setAllReadyPlayer(std::make_unique<RecordingChimePlayer>(&m_allReadyPlays));

    // Signed in as the shop's kitchen, on the last choice of the terminal list.
    auto *login = qobject_cast<LoginScreen *>(stack()->rootPage());
    QVERIFY(login);
    QTest::keyClicks(login->emailField(), QStringLiteral("kitchen@copperpot.test"));
    QTest::keyClicks(login->passwordField(), QStringLiteral("CopperPot#2026"));
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    QTRY_COMPARE(stack()->count(), 2);
    auto *terminals = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(terminals);
    QTRY_VERIFY(!terminals->showsProgress());
    QListWidget *list = terminals->terminalList();
    QListWidgetItem *expoEntry = list->item(list->count() - 1);
    QCOMPARE(expoEntry->text(), SelectTerminalPage::expoTerminalName());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(expoEntry).center());
    QTRY_VERIFY(terminals->loginButton()->isEnabled());
    QTest::mouseClick(terminals->loginButton(), Qt::LeftButton);
    QVERIFY(expo());
    QCOMPARE(qobject_cast<HomeScreen *>(stack()->currentPage())->terminalName(),
             SelectTerminalPage::expoTerminalName());
    QTRY_VERIFY(BoardProbe::cardCount(board()) >= 2);
    // Live: the stations' marks reach the expo over the link.
    QTRY_COMPARE(m_login->root->live().linkStatus()->state(), LiveLinkStatus::State::Live);
}

void TestExpoDemo::cleanupTestCase()
{
    m_login.reset();
    m_demo.reset();
    m_home.reset();
}

ExpoTab *TestExpoDemo::expo() const
{
    auto *home = qobject_cast<HomeScreen *>(stack()->currentPage());
    return home ? qobject_cast<ExpoTab *>(home->board()) : nullptr;
}

QJsonObject TestExpoDemo::createOrder() const
{
    const QJsonObject created =
        m_demo->createOrder({{"shop_id", kShop},
                             {"order_type", "Dine In"},
                             {"table_no", "9"},
                             {"tickets", 1},
                             {"items", QJsonArray{QJsonObject{{"item_id", "101"}, {"quantity", 1}},
                                                  QJsonObject{{"item_id", "102"}, {"quantity", 2}},
                                                  QJsonObject{{"item_id", "131"}, {"quantity", 1}}}}});
    return created[QStringLiteral("tickets")].toArray().first().toObject();
}

bool TestExpoDemo::stationMarks(const QJsonObject &ticket, const QString &itemId, int code) const
{
    if (!m_demo->markItem(kShop, ticket, itemId, code))
        return false;
    // The station's own notification, as its outbox sends it after each change.
    return m_demo->emitLive(kShop, QStringLiteral("update-order"),
                            QJsonObject{{"shopId", kShop}, {"orderId", ticket[QStringLiteral("order_id")]}})
           > 0;
}

QStringList TestExpoDemo::tabsOf(const QString &kotId) const
{
    const int card = BoardProbe::cardOf(board(), kotId);
    QStringList tabs;
    if (card < 0)
        return tabs;
    for (const CardRun &run : BoardProbe::runs(board(), card, {CardPart::SectionName}))
        tabs << run.text;
    return tabs;
}

bool TestExpoDemo::listed(const QString &kotId, const QString &list) const
{
    const QJsonArray stored = m_demo->tickets(kShop, list);
    return std::any_of(stored.begin(), stored.end(),
                       [&kotId](const QJsonValue &ticket) { return ticket[QStringLiteral("kot_id")] == kotId; });
}

void TestExpoDemo::followsTheStationsToAllReadyAndSendsItOut()
{
    const QJsonObject ticket = createOrder();
    const QString kotId = ticket[QStringLiteral("kot_id")].toString();
    QTRY_COMPARE(tabsOf(kotId), (QStringList{"Grill 0/2", "Cold Kitchen 0/1"}));
    const int card = BoardProbe::cardOf(board(), kotId);
    // The items' statuses are marks the expo reads: no selector to change them.
    QCOMPARE(BoardProbe::runs(board(), card, {CardPart::StatusSelector}).size(), 0);
    QCOMPARE(BoardProbe::runs(board(), card, {CardPart::StatusBox}).size(), 3);
    QCOMPARE(BoardProbe::runs(board(), card, {CardPart::ReadyBanner}).size(), 0);
    QCOMPARE(BoardProbe::buttonText(board(), card), QStringLiteral("Served"));

    const QStringList grill = itemIdsOf(ticket, QStringLiteral("Grill"));
    const QStringList cold = itemIdsOf(ticket, QStringLiteral("Cold Kitchen"));
    QCOMPARE(grill.size(), 2);
    QCOMPARE(cold.size(), 1);
    QVERIFY(stationMarks(ticket, grill.at(0), 2));
    QTRY_COMPARE(tabsOf(kotId), (QStringList{"Grill 1/2", "Cold Kitchen 0/1"}));
    QVERIFY(stationMarks(ticket, grill.at(1), 2));
    QTRY_COMPARE(tabsOf(kotId), (QStringList{"Grill 2/2", "Cold Kitchen 0/1"}));
    QVERIFY(m_allReadyPlays.isEmpty());

    // The last station's mark: all ready, in front of every ticket that is not, with
    // the second sound.
    QVERIFY(stationMarks(ticket, cold.at(0), 2));
    QTRY_COMPARE(tabsOf(kotId), (QStringList{"Grill 2/2", "Cold Kitchen 1/1"}));
    const int ready = BoardProbe::cardOf(board(), kotId);
    QCOMPARE(BoardProbe::textOf(board(), ready, CardPart::ReadyBanner), QStringLiteral("All ready"));
    for (int other = 0; other < ready; ++other)
        QVERIFY(ExpoRules::allReady(*BoardProbe::ticketAt(board(), other)));
    QTRY_COMPARE(m_allReadyPlays.size(), 1);

    // Sent out with its button: the back office has it served, and no board lists it.
    BoardProbe::tap(board(), ready);
    QTRY_COMPARE(BoardProbe::cardOf(board(), kotId), -1);
    QTRY_VERIFY(listed(kotId, QStringLiteral("served")));
    QVERIFY(!listed(kotId, QStringLiteral("open")));
    // Finishing is no news for the sound.
    QCOMPARE(m_allReadyPlays.size(), 1);
}

void TestExpoDemo::finishingWhatIsNotReadyAsksFirst()
{
    const QJsonObject ticket = createOrder();
    const QString kotId = ticket[QStringLiteral("kot_id")].toString();
    QVERIFY(stationMarks(ticket, itemIdsOf(ticket, QStringLiteral("Cold Kitchen")).first(), 2));
    QTRY_COMPARE(tabsOf(kotId), (QStringList{"Grill 0/2", "Cold Kitchen 1/1"}));

    // The press key on the selected card asks, naming what is still open; "No" keeps it.
    QVERIFY(activateForKeys(m_login->window.get()));
    BoardView *view = BoardProbe::view(board());
    const QString key = TicketKey::of(kotId, ticket[QStringLiteral("order_id")].toString());
    // From the first card, whatever was selected before, along the board to it.
    for (int step = 0; step <= BoardProbe::cardCount(board()); ++step)
        QTest::keyClick(m_login->window.get(), Qt::Key_Left);
    for (int step = 0; step <= BoardProbe::cardCount(board()) && view->selectedKey() != key; ++step)
        QTest::keyClick(m_login->window.get(), Qt::Key_Right);
    QCOMPARE(view->selectedKey(), key);

    // The item keys and a tap on an item's mark change nothing: statuses are the stations'.
    const QStringList before = BoardProbe::itemStatuses(board(), BoardProbe::cardOf(board(), kotId));
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(m_login->window.get(), Qt::Key_Plus);
        QTest::keyClick(m_login->window.get(), Qt::Key_S);
    }
    const int shown = BoardProbe::cardOf(board(), kotId);
    BoardProbe::click(board(), shown, BoardProbe::runs(board(), shown, {CardPart::StatusBox}).first());
    QCOMPARE(m_login->root->outbox().size(), 0);
    QCOMPARE(BoardProbe::itemStatuses(board(), BoardProbe::cardOf(board(), kotId)), before);
    QVERIFY(!m_login->window->findChild<ConfirmDialog *>());

    QTest::keyClick(m_login->window.get(), Qt::Key_Space);
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = m_login->window->findChild<ConfirmDialog *>()));
    QVERIFY2(dialog->questionLabel()->text().contains(QStringLiteral("Grill: 2 Pending")),
             qPrintable(dialog->questionLabel()->text()));
    QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_login->window->findChild<ConfirmDialog *>());
    QVERIFY(BoardProbe::cardOf(board(), kotId) >= 0);

    // Asked again by its button, "Yes" sends it out as it is.
    BoardProbe::tap(board(), BoardProbe::cardOf(board(), kotId));
    QTRY_VERIFY((dialog = m_login->window->findChild<ConfirmDialog *>()));
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    QTRY_COMPARE(BoardProbe::cardOf(board(), kotId), -1);
    QTRY_VERIFY(listed(kotId, QStringLiteral("served")));
    QVERIFY(!listed(kotId, QStringLiteral("open")));
}

void TestExpoDemo::stationChipsNarrowTheBoard()
{
    const QJsonObject ticket = createOrder();
    const QString kotId = ticket[QStringLiteral("kot_id")].toString();
    QTRY_VERIFY(BoardProbe::cardOf(board(), kotId) >= 0);

    QStringList chipTexts;
    for (QAbstractButton *chip : expo()->chips())
        chipTexts << chip->text();
    QCOMPARE(chipTexts.mid(0, 5), (QStringList{"All stations", "Grill", "Cold Kitchen", "Bar", "Pastry"}));
    QVERIFY(expo()->chips().first()->isChecked());

    const auto chipFor = [this](const QString &station) -> QAbstractButton * {
        for (QAbstractButton *chip : expo()->chips()) {
            if (chip->property("station").toString() == station)
                return chip;
        }
        return nullptr;
    };
    const int everything = BoardProbe::cardCount(board());
    for (const QString &station : {QStringLiteral("Grill"), QStringLiteral("Cold Kitchen"), QStringLiteral("Bar")}) {
        QTest::mouseClick(chipFor(station), Qt::LeftButton);
        QCOMPARE(expo()->chosenStation(), station);
        QVERIFY(chipFor(station)->isChecked());
        QVERIFY(!expo()->chips().first()->isChecked());
        // Every ticket shown has work for the station, and no ticket with work is missing.
        int withWork = 0;
        for (const auto &listed : m_login->root->live().tickets())
            withWork += ExpoRules::hasWorkFor(*listed, station, expo()->stations()) ? 1 : 0;
        QCOMPARE(BoardProbe::cardCount(board()), withWork);
        for (int card = 0; card < BoardProbe::cardCount(board()); ++card)
            QVERIFY(ExpoRules::hasWorkFor(*BoardProbe::ticketAt(board(), card), station, expo()->stations()));
        QCOMPARE(BoardProbe::cardOf(board(), kotId) >= 0, station != QLatin1String("Bar"));
    }
    QTest::mouseClick(expo()->chips().first(), Qt::LeftButton);
    QCOMPARE(expo()->chosenStation(), QString());
    QCOMPARE(BoardProbe::cardCount(board()), everything);
}

QTEST_MAIN(TestExpoDemo)
#include "tst_expo_demo.moc"
