// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_backoffice.h"
#include "process_lines.h"
#include "settings/login_preferences.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <functional>

// The real program as the guests' pick-up screen, a second copy beside the kitchen
// board of the same computer, against the demo back office, on a full HD screen and
// on the smallest panel: an order shows under Preparing, then under Ready once every
// item of its tickets is, and not at all once it is handed over; a lost live link is
// caught up once it is back. It writes nothing, and it neither counts as a kitchen
// board nor keeps one from starting.
class TestPickupProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsAnOrderFromPreparingToGone_data();
    void callsAnOrderFromPreparingToGone();
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");

// What the pick-up copy shows, as it says it: the order numbers in each column.
struct Shown
{
    QStringList preparing;
    QStringList ready;
};

const QRegularExpression
    kShownLine(QStringLiteral("^pick-up screen: preparing \\[([^\\]]*)\\] ready \\[([^\\]]*)\\]$"));

// Waits until the pick-up copy says it shows something `wanted` agrees with.
bool waitUntilShown(ProcessLines &said, const std::function<bool(const Shown &)> &wanted)
{
    while (true) {
        const QRegularExpressionMatch match = said.waitFor(kShownLine);
        if (!match.hasMatch())
            return false;
        const Shown shown{match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                          match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
        if (wanted(shown))
            return true;
    }
}

// Every file under `folder`, with a hash of what it holds.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly)
                               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                               : QByteArray("unreadable"));
    }
    return files;
}

// A status the kitchen sends, straight to the back office: item `itemId` of the ticket
// (none: the whole ticket) takes code 1, 2 or 3.
bool sendStatus(const DemoBackOffice &demo, const QString &kotId, const QString &orderId, const QString &itemId,
                int code)
{
    QNetworkAccessManager network;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("shop_id"), kShop);
    query.addQueryItem(QStringLiteral("kot_id"), kotId);
    query.addQueryItem(QStringLiteral("order_id"), orderId);
    query.addQueryItem(QStringLiteral("item_id"), itemId);
    query.addQueryItem(QStringLiteral("item_status"), QString::number(code));
    QUrl url(demo.backOfficeUrl() + kUpdatePath);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = network.post(request, QByteArray());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        qWarning("status %d: %s", status, reply->readAll().constData());
    delete reply;
    const bool ok = status == 200;
    return ok;
}

// The items of `ticket` the kitchen still owes (a cancelled one takes no status).
QStringList itemIdsOf(const QJsonObject &ticket)
{
    QStringList ids;
    for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
        for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray()) {
            if (item[QStringLiteral("item_status")].toString() != QLatin1String("Cancelled"))
                ids.append(item[QStringLiteral("item_id")].toString());
        }
    }
    return ids;
}

const QRegularExpression kAlreadyRunning(QStringLiteral("already running"));
const QRegularExpression kBoardLive(QStringLiteral("^live link: Live$"));

} // namespace

void TestPickupProgram::callsAnOrderFromPreparingToGone_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("boardRunning");
    QTest::newRow("1920x1080 beside a running kitchen board") << QSize(1920, 1080) << true;
    QTest::newRow("1024x600 beside the kitchen board's remembered login") << QSize(1024, 600) << false;
}

void TestPickupProgram::callsAnOrderFromPreparingToGone()
{
    QFETCH(QSize, screen);
    QFETCH(bool, boardRunning);

    TempHome home;
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    // The kitchen board's remembered login, as its sign-in leaves it.
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, QStringLiteral("Grill"), true);
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("1,2,3"), true);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), demo.backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), demo.notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), demo.liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess board;
    board.setProcessEnvironment(environment);
    ProcessLines boardSaid(board);
    if (boardRunning) {
        board.start(QStringLiteral(KDS_EXECUTABLE), {});
        QVERIFY(board.waitForStarted());
        QVERIFY2(boardSaid.waitFor(kBoardLive).hasMatch(), qPrintable(boardSaid.all()));
    }
    const QMap<QString, QByteArray> before = filesUnder(home.path());
    const QString settingsFolder = home.path() + QStringLiteral("/.config");
    const QMap<QString, QByteArray> settingsBefore = filesUnder(settingsFolder);

    // The pick-up copy on a screen of the row's size (the offscreen platform's own).
    QTemporaryDir screens;
    const QString screensFile = screens.filePath(QStringLiteral("screens.json"));
    QVERIFY(writeTextFile(screensFile, QStringLiteral(R"({"screens":[{"name":"guests","x":0,"y":0,"width":%1,)"
                                                      R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                                           .arg(screen.width())
                                           .arg(screen.height())
                                           .toUtf8()));
    QProcessEnvironment pickupEnvironment = environment;
    pickupEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screensFile);
    QProcess pickup;
    pickup.setProcessEnvironment(pickupEnvironment);
    ProcessLines said(pickup);
    pickup.start(QStringLiteral(KDS_EXECUTABLE),
                 {QStringLiteral("--pickup-screen"), QStringLiteral("--screen"), QStringLiteral("0")});
    QVERIFY(pickup.waitForStarted());

    // Full screen, with numbers that read across the room.
    const QRegularExpressionMatch opened = said.waitFor(
        QRegularExpression(QStringLiteral("^pick-up screen: (\\d+)x(\\d+) on screen 0, order numbers (\\d+) px$")));
    QVERIFY2(opened.hasMatch(), qPrintable(said.all()));
    QCOMPARE(QSize(opened.captured(1).toInt(), opened.captured(2).toInt()), screen);
    QVERIFY2(opened.captured(3).toInt() >= screen.height() * 0.06, qPrintable(opened.captured(0)));
    QVERIFY2(waitUntilShown(said, [](const Shown &) { return true; }), qPrintable(said.all()));

    // A take-away order of two tickets comes: being prepared.
    const QJsonObject created = demo.createOrder({{QStringLiteral("shop_id"), kShop},
                                                  {QStringLiteral("order_type"), QStringLiteral("Take Away")},
                                                  {QStringLiteral("tickets"), 2}});
    const QString orderId = created[QStringLiteral("order_id")].toString();
    const QJsonArray tickets = created[QStringLiteral("tickets")].toArray();
    QCOMPARE(tickets.size(), 2);
    QVERIFY2(waitUntilShown(said, [&](const Shown &shown) { return shown.preparing.contains(orderId); }),
             qPrintable(said.all()));

    // Every item of both tickets ready: called under Ready.
    for (const QJsonValue &ticket : tickets) {
        for (const QString &itemId : itemIdsOf(ticket.toObject()))
            QVERIFY(sendStatus(demo, ticket[QStringLiteral("kot_id")].toString(), orderId, itemId, 2));
    }
    demo.emitLive(kShop, QStringLiteral("update-order"), QJsonObject{{QStringLiteral("orderId"), orderId}});
    QVERIFY2(waitUntilShown(said,
                            [&](const Shown &shown) {
                                return shown.ready.contains(orderId) && !shown.preparing.contains(orderId);
                            }),
             qPrintable(said.all()));

    // Both tickets handed over: gone from the screen.
    for (const QJsonValue &ticket : tickets)
        QVERIFY(sendStatus(demo, ticket[QStringLiteral("kot_id")].toString(), orderId, QString(), 3));
    demo.emitLive(kShop, QStringLiteral("update-order"), QJsonObject{{QStringLiteral("orderId"), orderId}});
    QVERIFY2(waitUntilShown(said,
                            [&](const Shown &shown) {
                                return !shown.ready.contains(orderId) && !shown.preparing.contains(orderId);
                            }),
             qPrintable(said.all()));

    // The live link lost: an order made meanwhile is caught up once it is back.
    QVERIFY(demo.stopLive());
    QVERIFY2(said.waitFor(QRegularExpression(QStringLiteral("^live link: (Reconnecting|Offline)"))).hasMatch(),
             qPrintable(said.all()));
    const QString later =
        demo.createOrder({{QStringLiteral("shop_id"), kShop},
                          {QStringLiteral("order_type"), QStringLiteral("home delivery")}})[QStringLiteral("order_id")]
            .toString();
    QVERIFY(demo.startLive());
    QVERIFY2(waitUntilShown(said, [&](const Shown &shown) { return shown.preparing.contains(later); }),
             qPrintable(said.all()));

    if (boardRunning) {
        // The board keeps its lists in its data folder meanwhile; the settings are as they were.
        QCOMPARE(filesUnder(settingsFolder), settingsBefore);
        // The kitchen board still holds its place: a second board is refused, as always.
        QVERIFY(board.state() == QProcess::Running);
        QProcess second;
        second.setProcessEnvironment(environment);
        ProcessLines secondSaid(second);
        second.start(QStringLiteral(KDS_EXECUTABLE), {});
        QVERIFY(second.waitForStarted());
        QVERIFY2(secondSaid.waitFor(kAlreadyRunning).hasMatch(), qPrintable(secondSaid.all()));
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 3);
    } else {
        // Nothing of the pick-up copy's on the disk: not in the data folder, not in the settings.
        QCOMPARE(filesUnder(home.path()), before);
        // And a kitchen board starts beside it.
        board.start(QStringLiteral(KDS_EXECUTABLE), {});
        QVERIFY(board.waitForStarted());
        QVERIFY2(boardSaid.waitFor(kBoardLive).hasMatch(), qPrintable(boardSaid.all()));
        QVERIFY(!boardSaid.all().contains(kAlreadyRunning));
    }

    pickup.terminate();
    QVERIFY(pickup.waitForFinished(20000));
    QCOMPARE(pickup.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pickup.exitCode(), 0);
    board.terminate();
    QVERIFY(board.waitForFinished(20000));
}

int main(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestPickupProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pickup_program.moc"
