// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "process_lines.h"
#include "settings/login_preferences.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"
#include "ticket/expo_rules.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// The real program restarted on a remembered expo login, against the demo back office:
// an order with Grill and Cold Kitchen items goes from "Grill 0/2" to "All ready" as
// the stations mark their items, and a station's remembered login, stored before the
// expo existed, still opens that station's board.
class TestExpoProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheStationsToAllReady();
    void anOldStationLoginStillOpensItsStation();
};

namespace {

const QString kShop = QStringLiteral("42");
const QRegularExpression kLive(QStringLiteral("^live link: Live$"));

// Starts from this process's own environment as it is at the call, so the child keeps what is set
// there. Each insert replaces an inherited value of the same name, so the program talks to `demo`
// whatever the shell had set. The offscreen platform lets it run without a display.
QProcessEnvironment environmentFor(const DemoBackOffice &demo)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), demo.backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), demo.notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), demo.liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The login state a sign-in on `terminalName` leaves.
void rememberLogin(const QString &terminalName, const QString &categoryIds, const std::optional<QString> &stations)
{
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, terminalName, true);
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, categoryIds, true);
    // Without a value the key is not written at all, which is not the same as storing an empty
    // text.
    if (stations)
        LoginPreferences::writeText(LoginPreferences::expoStationsKey, *stations, true);
}

// What a station sends, straight to the back office, then its notification: the item
// takes `code`.
bool stationMarks(const DemoBackOffice &demo, const QJsonObject &ticket, const QString &itemId, int code)
{
    // The mark is stored before the event goes out, so a program that reads the order again on
    // hearing the event finds the new code.
    if (!demo.markItem(kShop, ticket, itemId, code))
        return false;
    // A result of 0 fails the mark as well. Callers therefore wait for the live link before their
    // first mark.
    return demo.emitLive(kShop, QStringLiteral("update-order"),
                         QJsonObject{{"shopId", kShop}, {"orderId", ticket[QStringLiteral("order_id")]}})
           > 0;
}

// Takes the items of every section with this name, in the ticket's order. An unknown name or a
// missing array gives an empty list, so callers check the size before taking an element.
QStringList itemIdsOf(const QJsonObject &ticket, const QString &sectionName)
{
    QStringList ids;
    for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
        if (section[QStringLiteral("section_name")].toString() == sectionName) {
            for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray())
                ids << item[QStringLiteral("item_id")].toString();
        }
    }
    return ids;
}

// Both texts are escaped to match literally, and the anchors refuse a longer line: "Grill 2/2"
// alone would not match "Grill 2/2, Cold Kitchen 0/1".
QRegularExpression progressOf(const QString &kotId, const QString &progress)
{
    return QRegularExpression(QStringLiteral("^expo board: %1 %2$")
                                  .arg(QRegularExpression::escape(kotId), QRegularExpression::escape(progress)));
}

} // namespace

void TestExpoProgram::followsTheStationsToAllReady()
{
    // Declared first, so destroyed last: when a check fails and returns early, the QProcess
    // destructor kills the program before the back office and the home go.
    TempHome home;
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    // The first line awaited from the program names the stations in this order. Bar and Pastry get
    // no items below, so they are missing from the progress lines and do not hold back "All
    // ready".
    const QList<ExpoStation> stations{
        {"Grill", "1,2,3"}, {"Cold Kitchen", "4,5,6"}, {"Bar", "7,8,9"}, {"Pastry", "10,11,12"}};
    rememberLogin(QStringLiteral("Expo \u2014 all stations"), QString(), ExpoRules::stationsText(stations));

    QProcess program;
    program.setProcessEnvironment(environmentFor(demo));
    ProcessLines said(program);
    program.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    QVERIFY2(said.waitFor(QRegularExpression(QStringLiteral("^expo board: stations Grill, Cold Kitchen, Bar, Pastry$")))
                 .hasMatch(),
             qPrintable(said.all()));
    // The order is made only once the link is live, since the steps after it rely on events
    // reaching the program.
    QVERIFY2(said.waitFor(kLive).hasMatch(), qPrintable(said.all()));

    // Two Grill items and a Cold Kitchen one.
    const QJsonObject created =
        demo.createOrder({{"shop_id", kShop},
                          {"order_type", "Take Away"},
                          {"tickets", 1},
                          {"items", QJsonArray{QJsonObject{{"item_id", "101"}}, QJsonObject{{"item_id", "102"}},
                                               QJsonObject{{"item_id", "131"}}}}});
    // A copy from the moment of creation: later marks do not change it, and only its ids are used.
    const QJsonObject ticket = created[QStringLiteral("tickets")].toArray().first().toObject();
    const QString kotId = ticket[QStringLiteral("kot_id")].toString();
    QVERIFY2(said.waitFor(progressOf(kotId, QStringLiteral("Grill 0/2, Cold Kitchen 0/1"))).hasMatch(),
             qPrintable(said.all()));

    const QStringList grill = itemIdsOf(ticket, QStringLiteral("Grill"));
    const QStringList cold = itemIdsOf(ticket, QStringLiteral("Cold Kitchen"));
    QCOMPARE(grill.size(), 2);
    QCOMPARE(cold.size(), 1);
    // Each mark sends its own event, so a line with "Grill 1/2" may come first; the wait below is
    // for both items.
    for (const QString &itemId : grill)
        QVERIFY(stationMarks(demo, ticket, itemId, 2));
    QVERIFY2(said.waitFor(progressOf(kotId, QStringLiteral("Grill 2/2, Cold Kitchen 0/1"))).hasMatch(),
             qPrintable(said.all()));
    QVERIFY(stationMarks(demo, ticket, cold.first(), 2));
    QVERIFY2(said.waitFor(progressOf(kotId, QStringLiteral("All ready"))).hasMatch(), qPrintable(said.all()));

    // Handed over elsewhere (the back office's own word): it leaves the expo too.
    for (const QString &itemId : grill + cold)
        QVERIFY(stationMarks(demo, ticket, itemId, 3));
    QVERIFY2(said.waitFor(progressOf(kotId, QStringLiteral("gone"))).hasMatch(), qPrintable(said.all()));

    program.terminate();
    // terminate() only asks the program to close, so it gets up to 20 seconds, and the exit code
    // then shows that it ended in order.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

void TestExpoProgram::anOldStationLoginStillOpensItsStation()
{
    TempHome home;
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    // As a sign-in left it before there was an expo: no key of the expo's at all.
    rememberLogin(QStringLiteral("Grill"), QStringLiteral("1,2,3"), std::nullopt);

    QProcess program;
    program.setProcessEnvironment(environmentFor(demo));
    ProcessLines said(program);
    program.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    // The categories are the ones stored with the login, which shows that the station's own board
    // was opened.
    QVERIFY2(said.waitFor(QRegularExpression(QStringLiteral("^Terminal Categorys : 1,2,3$"))).hasMatch(),
             qPrintable(said.all()));
    QVERIFY2(said.waitFor(kLive).hasMatch(), qPrintable(said.all()));
    // Checked once the link is live, when the start is over; an earlier look could pass merely
    // because nothing had been said yet.
    QVERIFY(!said.all().contains(QStringLiteral("expo board")));

    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    // Looked at again after the exit, to cover what was said since the first look and while
    // closing.
    QVERIFY(!said.all().contains(QStringLiteral("expo board")));
}

// The identity is set before the tests run because this process writes the login that the started
// program has to find.
int main(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestExpoProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_expo_program.moc"
