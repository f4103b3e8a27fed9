// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "demo_backoffice.h"
#include "settings/login_preferences.h"
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <cstring>

// A cook's change survives the program being killed with SIGKILL while the change
// is on its way: a signed-in copy of the program bumps an item and is killed while
// the back office holds the request unanswered; the real executable, started again
// on the same data folder, sends the change, and the back office gets it.
class TestOutboxCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bumpSurvivesSigkill();
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const char kBumpArgument[] = "--bump";

// The bumping copy: signed in with the shop, started like the program, it makes
// one item ready and then runs until it is killed.
int bump(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const ServiceSettings::Result settings =
        ServiceSettings::resolve(QString(), QProcessEnvironment::systemEnvironment(), {});
    if (!settings.ok() || arguments.size() != 5)
        return 2;
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop);
    StartupSequence::Outcome outcome = StartupSequence::run();
    if (!outcome.fatalError.isEmpty() || !outcome.isLogin)
        return 3;
    AppRoot root(AppRoot::setupFrom(settings, std::move(outcome), nullptr));
    root.changes().updateStatus(arguments.at(2), arguments.at(4), ItemStatus::Ready, root.shop().shopId(),
                                arguments.at(3));
    return QCoreApplication::exec();
}

QJsonObject itemOf(const QJsonObject &ticket, const QString &itemId)
{
    for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
        for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray()) {
            if (item[QStringLiteral("item_id")].toString() == itemId)
                return item.toObject();
        }
    }
    return {};
}

} // namespace

void TestOutboxCrash::bumpSurvivesSigkill()
{
    TempHome home;
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), demo.backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), demo.notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), demo.liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // A pending item of an open ticket.
    QString kotId, orderId, itemId;
    for (const QJsonValue &ticket : demo.tickets(kShop, QStringLiteral("open"))) {
        for (const QJsonValue &section : ticket[QStringLiteral("sectionData")].toArray()) {
            for (const QJsonValue &item : section[QStringLiteral("itemList")].toArray()) {
                if (itemId.isEmpty() && item[QStringLiteral("item_status")].toString() == QLatin1String("Pending")) {
                    kotId = ticket[QStringLiteral("kot_id")].toString();
                    orderId = ticket[QStringLiteral("order_id")].toString();
                    itemId = item[QStringLiteral("item_id")].toString();
                }
            }
        }
    }
    QVERIFY(!itemId.isEmpty());
    auto storedItem = [&] {
        for (const QJsonValue &ticket : demo.tickets(kShop)) {
            if (ticket[QStringLiteral("kot_id")].toString() == kotId)
                return itemOf(ticket.toObject(), itemId);
        }
        return QJsonObject();
    };
    const QString itemFilter = QStringLiteral("item_id=%1&").arg(itemId);

    // The bump goes out, the back office holds it unanswered, and the copy is killed.
    QVERIFY(demo.addFault({{"endpoint", "update-order"}, {"kind", "never"}, {"count", 1000}}));
    QProcess bumping;
    bumping.setProcessEnvironment(environment);
    bumping.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bumping.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kBumpArgument), kotId, orderId, itemId});
    QVERIFY(bumping.waitForStarted());
    const QJsonArray held = demo.waitForRequests({{"path", kUpdatePath}, {"contains", itemFilter}}, 1, 20000);
    QCOMPARE(held.size(), 1);
    QCOMPARE(held[0][QStringLiteral("fault")].toString(), QStringLiteral("never"));
    bumping.kill();
    QVERIFY(bumping.waitForFinished());
    QCOMPARE(bumping.exitStatus(), QProcess::CrashExit);
    QVERIFY(demo.clearFaults());
    QCOMPARE(storedItem()[QStringLiteral("item_status")].toString(), QStringLiteral("Pending"));

    // Started again, the program sends what the killed one left behind.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(program.waitForStarted());
    const QJsonArray resent = demo.waitForRequests({{"path", kUpdatePath}, {"contains", itemFilter}}, 2, 30000);
    QCOMPARE(resent.size(), 2);
    QCOMPARE(resent[1][QStringLiteral("url")], held[0][QStringLiteral("url")]);
    QTRY_COMPARE_WITH_TIMEOUT(storedItem()[QStringLiteral("item_status")].toString(), QStringLiteral("Ready"), 10000);
    const QJsonArray told = demo.waitForRequests({{"path", QStringLiteral("/api/v1/order")}}, 1, 10000);
    QCOMPARE(told.size(), 1);
    QVERIFY(told[0][QStringLiteral("body")].toString().contains(QStringLiteral("\"orderId\":\"%1\"").arg(orderId)));
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kBumpArgument) == 0)
        return bump(argc, argv);
    QCoreApplication application(argc, argv);
    TestOutboxCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outbox_crash.moc"
