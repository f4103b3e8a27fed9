// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_look.h"
#include "board_probe.h"
#include "custom_widgets/typeface.h"
#include "screen/boards/status_selector.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "startup/app_translations.h"
#include "temp_home.h"
#include "ticket_json.h"

#include <QSignalSpy>
#include <QTest>

// A live board in each language, as the program starts it: the kitchen setting picks
// the translations and the cards' time format; the cook reads the translated status
// words, and a choice made in them reaches the back office's rules as the same status.
class TestBoardInLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cardsSpeakTheKitchensLanguage_data();
    void cardsSpeakTheKitchensLanguage();
};

void TestBoardInLanguage::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
}

void TestBoardInLanguage::cardsSpeakTheKitchensLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("choices");

    // English is the words and formats the screens always had.
    QTest::newRow("en") << QByteArray("en") << "2:05 PM"
                        << "Table: 3" << QStringList{"Ready", "Pending"} << "Complete"
                        << QStringList{"Pending", "Ready", "Served"};
    QTest::newRow("de") << QByteArray("de") << "14:05"
                        << "Tisch: 3" << QStringList{"Fertig", "Offen"} << "Komplett"
                        << QStringList{"Offen", "Fertig", "Serviert"};
    QTest::newRow("es") << QByteArray("es") << "14:05"
                        << "Mesa: 3" << QStringList{"Listo", "Pendiente"} << "Completo"
                        << QStringList{"Pendiente", "Listo", "Servido"};
    QTest::newRow("fr") << QByteArray("fr") << "14:05"
                        << "Table : 3" << QStringList{"Prêt", "En attente"} << "Complet"
                        << QStringList{"En attente", "Prêt", "Servi"};
}

void TestBoardInLanguage::cardsSpeakTheKitchensLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QString, startTime);
    QFETCH(QString, table);
    QFETCH(QStringList, statuses);
    QFETCH(QString, button);
    QFETCH(QStringList, choices);

    TempHome home;
    const QString file = home.configPath(QStringLiteral("Ravelmoor/kitchen.ini"));
    QVERIFY(writeTextFile(file, "[General]\nlanguage=" + language + "\n"));
    // A system in another language: the setting decides.
    const KitchenSettings kitchen(file, nullptr, QLocale(QLocale::Dutch));
    QCOMPARE(kitchen.languageInUse(), QString::fromLatin1(language));
    const AppTranslations translations(kitchen.languageInUse());
    QCOMPARE(translations.problem(), QString());

    TicketBoard board(CardLook::live(), kitchen);
    board.resize(1000, 700);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QJsonObject json = TicketJson::numbered(1)
                                 .orderType(QStringLiteral("dine in"))
                                 .tableNo(QStringLiteral("3"))
                                 .startTime(QStringLiteral("03/02/2026 14:05:00"))
                                 .section(TicketJson::Section(QStringLiteral("Grill"))
                                              .item(TicketJson::Item(QStringLiteral("1"))
                                                        .name(QStringLiteral("Burger"))
                                                        .quantity("1")
                                                        .status(QStringLiteral("Ready")))
                                              .item(TicketJson::Item(QStringLiteral("2"))
                                                        .name(QStringLiteral("Fries"))
                                                        .quantity("1")
                                                        .status(QStringLiteral("Pending"))));
    auto ticket = std::make_shared<OrderList>(OrderList::fromJson(json));
    // As the live feed settles it for a ticket with a ready item.
    ticket->stage = TicketStage::Complete;
    board.showTickets({ticket});
    QTRY_COMPARE(BoardProbe::cardCount(&board), 1);

    QCOMPARE(BoardProbe::textOf(&board, 0, CardPart::HeadingTime), startTime);
    QCOMPARE(BoardProbe::textOf(&board, 0, CardPart::OrderTypeText), table);
    QCOMPARE(BoardProbe::itemStatuses(&board, 0), statuses);
    QCOMPARE(BoardProbe::buttonText(&board, 0), button);

    // The pending item's selector offers the words in this language; the one chosen is
    // the status the rules know.
    QPointer<StatusSelector> selector = BoardProbe::openSelector(&board, 0, 1);
    QVERIFY(selector);
    QCOMPARE(BoardProbe::choicesOf(selector), choices);
    selector->hidePopup();
    QSignalSpy chosen(&board, &TicketBoard::itemStatusChosen);
    QVERIFY(BoardProbe::choose(&board, 0, 1, choices.at(1)));
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(2).value<ItemStatus>(), ItemStatus::Ready);
}

QTEST_MAIN(TestBoardInLanguage)
#include "tst_board_in_language.moc"
