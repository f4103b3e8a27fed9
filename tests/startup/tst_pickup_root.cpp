// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_clock.h"
#include "recording_chime_player.h"
#include "recording_http_server.h"
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "startup/pickup_root.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"
#include "ticket_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// The pick-up screen's parts follow the kitchen board's stored login state: a sign-in
// on the board brings that shop's orders, another shop starts afresh, a logout clears
// the screen.
class TestPickupRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheBoardsLogin();
    void readySoundPlaysOncePerNewlyReadyList();
    void ordersReadyAtASignInAreNoNews();
    void orderTypesOfNoKnownKindShowTheDefaultOnes();
    void followsTheKitchensTheme();
};

namespace {

QByteArray listOf(const QString &orderId, const QString &status = QStringLiteral("Pending"))
{
    return TicketJson::answer(
        {QJsonObject(TicketJson(QStringLiteral("KOT-1"))
                         .orderId(orderId)
                         .orderType(QStringLiteral("take away"))
                         .section(TicketJson::Section(QStringLiteral("Grill"))
                                      .item(TicketJson::Item(QStringLiteral("11")).status(status))))});
}

void storeLogin(bool signedIn, const QString &shopId)
{
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, signedIn, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, shopId, true);
}

// The pick-up screen's parts against `backOffice`, on `clock`. No live server: the
// lists come by fetching.
PickupRoot::Setup setupFor(const RecordingHttpServer &backOffice, FakeClock &clock)
{
    ServiceSettings::Result services;
    services.addresses.backOffice = backOffice.baseUrl();
    services.addresses.live = QStringLiteral("http://127.0.0.1:9");
    PickupRoot::Setup setup = PickupRoot::setupFrom(services);
    setup.clock = &clock;
    return setup;
}

} // namespace

void TestPickupRoot::followsTheBoardsLogin()
{
    TempHome home;
    RecordingHttpServer backOffice;
    QVERIFY(backOffice.isListening());
    backOffice.setScript([](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        // Each shop has an order of its own.
        answer.body =
            listOf(request.target.endsWith("shop_id=HB-07") ? QStringLiteral("5014") : QStringLiteral("1047"));
        return answer;
    });
    storeLogin(false, QString());

    FakeClock clock;
    PickupRoot::Setup setup = setupFor(backOffice, clock);
    PickupRoot root(std::move(setup));
    QVERIFY(!root.signedIn());
    QSignalSpy signedIn(&root, &PickupRoot::signedInChanged);
    root.start();
    QCoreApplication::processEvents();
    QVERIFY(backOffice.requests().isEmpty());

    storeLogin(true, QStringLiteral("42"));
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(signedIn.size(), 1);
    QCOMPARE(signedIn.at(0).at(0).toBool(), true);
    QTRY_COMPARE(root.board().preparing(), QStringList{"1047"});
    QVERIFY(backOffice.requests().constLast().target.endsWith("shop_id=42"));

    // The same state again changes nothing.
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(signedIn.size(), 1);

    // The board signed in to another shop: its orders only.
    storeLogin(true, QStringLiteral("HB-07"));
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(signedIn.size(), 2);
    QCOMPARE(root.shopId(), QStringLiteral("HB-07"));
    QVERIFY(root.board().preparing().isEmpty());
    QTRY_COMPARE(root.board().preparing(), QStringList{"5014"});

    // Logged out: nothing is called, nothing more is asked.
    storeLogin(false, QString());
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(signedIn.size(), 3);
    QCOMPARE(signedIn.at(2).at(0).toBool(), false);
    QVERIFY(root.board().preparing().isEmpty());
    const qsizetype asked = backOffice.requests().size();
    clock.advance(10 * 60 * 1000);
    QCoreApplication::processEvents();
    QCOMPARE(backOffice.requests().size(), asked);
}

void TestPickupRoot::readySoundPlaysOncePerNewlyReadyList()
{
    TempHome home;
    RecordingHttpServer backOffice;
    QVERIFY(backOffice.isListening());
    QByteArray list = listOf(QStringLiteral("1047"));
    backOffice.setScript([&list](const RecordingHttpServer::Request &) {
        RecordingHttpServer::Answer answer;
        answer.body = list;
        return answer;
    });
    storeLogin(true, QStringLiteral("42"));

    FakeClock clock;
    PickupRoot::Setup setup = setupFor(backOffice, clock);
    QList<qreal> plays;
    setup.readySound = std::make_unique<RecordingChimePlayer>(&plays);
    PickupRoot root(std::move(setup));
    root.start();
    QTRY_COMPARE(root.board().preparing(), QStringList{"1047"});

    list = listOf(QStringLiteral("1047"), QStringLiteral("Ready"));
    clock.advance(1000);
    root.feed().fetchSoon();
    QTRY_COMPARE(root.board().ready().size(), 1);
    QCOMPARE(plays, QList<qreal>{PickupRoot::readyVolume});
    // The same list again: no news, no sound.
    clock.advance(1000);
    root.feed().fetchSoon();
    QSignalSpy settled(&root.feed(), &PickupFeed::fetchSettled);
    QVERIFY(settled.wait());
    QCOMPARE(plays.size(), 1);
}

// Orders already ready when the board signs in (the screen started first, as it does
// at boot) were not just made ready: no sound, no blinking. The same after another shop.
void TestPickupRoot::ordersReadyAtASignInAreNoNews()
{
    TempHome home;
    RecordingHttpServer backOffice;
    QVERIFY(backOffice.isListening());
    backOffice.setScript([](const RecordingHttpServer::Request &request) {
        RecordingHttpServer::Answer answer;
        answer.body = listOf(request.target.endsWith("shop_id=HB-07") ? QStringLiteral("5014") : QStringLiteral("1047"),
                             QStringLiteral("Ready"));
        return answer;
    });
    storeLogin(false, QString());

    FakeClock clock;
    PickupRoot::Setup setup = setupFor(backOffice, clock);
    QList<qreal> plays;
    setup.readySound = std::make_unique<RecordingChimePlayer>(&plays);
    PickupRoot root(std::move(setup));
    root.start();

    storeLogin(true, QStringLiteral("42"));
    clock.advance(PickupRoot::loginCheckMs);
    QTRY_COMPARE(root.board().ready(), (QList<PickupBoard::Called>{{QStringLiteral("1047"), false}}));
    storeLogin(true, QStringLiteral("HB-07"));
    clock.advance(PickupRoot::loginCheckMs);
    QTRY_COMPARE(root.board().ready(), (QList<PickupBoard::Called>{{QStringLiteral("5014"), false}}));
    QCOMPARE(plays, QList<qreal>());
}

// A hand-written list that names no order type the screen knows would show nothing,
// ever: it is taken as the default list instead.
void TestPickupRoot::orderTypesOfNoKnownKindShowTheDefaultOnes()
{
    TempHome home;
    const QString kitchenFile = KitchenSettings::defaultFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(kitchenFile).absolutePath()));
    QFile file(kitchenFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\npickupOrderTypes=takeaway\n");
    file.close();
    RecordingHttpServer backOffice;
    QVERIFY(backOffice.isListening());
    backOffice.setScript([](const RecordingHttpServer::Request &) {
        RecordingHttpServer::Answer answer;
        answer.body = listOf(QStringLiteral("1047"));
        return answer;
    });
    storeLogin(true, QStringLiteral("42"));

    FakeClock clock;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("pickupOrderTypes names no order type it knows: takeaway")));
    PickupRoot::Setup setup = setupFor(backOffice, clock);
    PickupRoot root(std::move(setup));
    root.start();
    QTRY_COMPARE(root.board().preparing(), QStringList{"1047"});
}

// The kitchen switches its theme on the board while the guests' screen runs: the screen
// follows within one login check and leaves the settings file as it found it.
void TestPickupRoot::followsTheKitchensTheme()
{
    TempHome home;
    RecordingHttpServer backOffice;
    QVERIFY(backOffice.isListening());
    storeLogin(false, QString());
    const QString kitchenFile = KitchenSettings::defaultFilePath();
    const auto writeTheme = [&kitchenFile](const QString &word) {
        QSettings file(kitchenFile, QSettings::IniFormat);
        file.setValue(KitchenSettings::themeKey, word);
    };
    const auto contents = [&kitchenFile] {
        QFile file(kitchenFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    writeTheme(QStringLiteral("dark"));

    FakeClock clock;
    PickupRoot root(setupFor(backOffice, clock));
    QCOMPARE(root.theme(), ThemeName::Dark);
    QSignalSpy changed(&root, &PickupRoot::themeChanged);
    root.start();

    writeTheme(QStringLiteral("high-contrast"));
    const QByteArray written = contents();
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<ThemeName>(), ThemeName::HighContrast);
    QCOMPARE(root.theme(), ThemeName::HighContrast);
    QCOMPARE(contents(), written);

    // The same theme again is no change; a word no theme has keeps what is shown.
    clock.advance(PickupRoot::loginCheckMs);
    writeTheme(QStringLiteral("purple"));
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(root.theme(), ThemeName::HighContrast);

    // The setting taken out: the default theme.
    QSettings(kitchenFile, QSettings::IniFormat).remove(KitchenSettings::themeKey);
    clock.advance(PickupRoot::loginCheckMs);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(root.theme(), ThemeName::Light);
}

int main(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestPickupRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pickup_root.moc"
