// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_actions.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "demo_backoffice.h"
#include "settings/login_preferences.h"
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <cstring>

// A restart while the back office is away: the real program, signed in, fetches its
// board; the back office stops and the program is killed. Started again, it opens on
// the board it had (its console line names it), and a finish made then waits in the
// outbox and reaches the back office once it is back on its ports.
class TestOfflineStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptBoardAndAFinishSurviveARestart();
};

namespace {

const QString kShop = QStringLiteral("42");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
const char kFinishArgument[] = "--finish-first";

// The finishing copy, started like the program on its data folder while the back
// office is away: once the live board shows its kept list, the first ticket is
// finished as a tap on its button does, and it says which on stdout; then it runs
// until it is stopped.
int finishFirst(int argc, char **argv)
{
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    const ServiceSettings::Result settings =
        ServiceSettings::resolve(QString(), QProcessEnvironment::systemEnvironment(), {});
    StartupSequence::Outcome outcome = StartupSequence::run();
    if (!settings.ok() || !outcome.fatalError.isEmpty() || !outcome.isLogin)
        return 3;
    AppRoot root(AppRoot::setupFrom(settings, std::move(outcome), nullptr));
    LiveFeed &live = root.live();
    const LiveFeed::Demand shown = live.demand();
    bool finished = false;
    QObject::connect(&live, &LiveFeed::keptListChanged, &application, [&] {
        if (finished || !live.keptListFetchedAtMs() || live.tickets().isEmpty())
            return;
        finished = true;
        const std::shared_ptr<OrderList> ticket = live.tickets().first();
        const QString text = QStringLiteral("finished %1 %2\n")
                                 .arg(ticket->kotId.value_or(QString()), ticket->orderId.value_or(QString()));
        root.actions().finish(ticket);
        std::fputs(qPrintable(text), stdout);
        std::fflush(stdout);
    });
    live.refresh();
    return QCoreApplication::exec();
}

// Reads what `process` says on stderr until `pattern` matches a line; all it said.
QString waitForLine(QProcess &process, const QRegularExpression &pattern, QRegularExpressionMatch *match,
                    int timeoutMs = 30000)
{
    QString said;
    process.setReadChannel(QProcess::StandardError);
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        said += QString::fromLocal8Bit(process.readAllStandardError());
        *match = pattern.match(said);
        if (match->hasMatch() || process.state() != QProcess::Running || deadline.hasExpired())
            break;
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return said;
}

} // namespace

void TestOfflineStart::keptBoardAndAFinishSurviveARestart()
{
    TempHome home;
    DemoBackOffice demo;
    QVERIFY2(demo.isRunning(), qPrintable(demo.errorString()));
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, kShop, true);
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, QStringLiteral("Grill"), true);
    // A finish goes out at once, without the grace to take it back.
    QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/kitchen.ini")), "[General]\nundoSeconds=0\n"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KDS_BACKOFFICE_URL"), demo.backOfficeUrl());
    environment.insert(QStringLiteral("KDS_NOTIFY_URL"), demo.notifyUrl());
    environment.insert(QStringLiteral("KDS_LIVE_URL"), demo.liveUrl());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The board as the back office has it: one ticket per order.
    QSet<QString> orders;
    for (const QJsonValue &ticket : demo.tickets(kShop, QStringLiteral("open")))
        orders.insert(ticket[QStringLiteral("order_id")].toString());
    QVERIFY(!orders.isEmpty());

    // The first run fetches the board, which is kept; then the back office goes and
    // the program is killed.
    const QString kept = home.documentsPath() + QStringLiteral("/RavelmoorKDS/kept-lists/live.list");
    const QDateTime before = QDateTime::currentDateTime();
    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(kept), 30000);
    const QDateTime after = QDateTime::currentDateTime();
    demo.stop();
    first.kill();
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    // Started again without the back office: the kept board is on show.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KDS_EXECUTABLE), {});
    QVERIFY(second.waitForStarted());
    const QRegularExpression shown(
        QStringLiteral("^Offline: showing the live board as it was at (\\S+ \\d\\d:\\d\\d) \\((\\d+) tickets\\)$"),
        QRegularExpression::MultilineOption);
    QRegularExpressionMatch match;
    const QString said = waitForLine(second, shown, &match);
    QVERIFY2(match.hasMatch(), qPrintable(said));
    QCOMPARE(match.captured(2).toInt(), orders.size());
    const QDateTime fetchedAt = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm"));
    QVERIFY2(fetchedAt >= before.addSecs(-60) && fetchedAt <= after, qPrintable(match.captured(1)));
    second.terminate();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);

    // A finish made on the kept board waits, and reaches the back office once it is back.
    QProcess finishing;
    finishing.setProcessEnvironment(environment);
    finishing.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    finishing.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFinishArgument)});
    QVERIFY(finishing.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(finishing.canReadLine() || finishing.state() != QProcess::Running, 30000);
    const QStringList finished = QString::fromLocal8Bit(finishing.readLine()).trimmed().split(QLatin1Char(' '));
    QCOMPARE(finished.size(), 3);
    QCOMPARE(finished.at(0), QStringLiteral("finished"));
    const QString kotId = finished.at(1);
    QVERIFY2(orders.contains(finished.at(2)), qPrintable(finished.join(QLatin1Char(' '))));

    QVERIFY2(demo.startAgain(), qPrintable(demo.errorString()));
    const QString finish = QStringLiteral("kot_id=%1&order_id=%2&item_id=&item_status=3&").arg(kotId, finished.at(2));
    const QJsonArray arrived = demo.waitForRequests({{"path", kUpdatePath}, {"contains", finish}}, 1, 60000);
    QCOMPARE(arrived.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QJsonValue &ticket : demo.tickets(kShop, QStringLiteral("served"))) {
                if (ticket[QStringLiteral("kot_id")].toString() == kotId)
                    return true;
            }
            return false;
        }(),
        10000);
    finishing.terminate();
    QVERIFY(finishing.waitForFinished(20000));
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kFinishArgument) == 0)
        return finishFirst(argc, argv);
    StartupSequence::registerPlatformServices();
    StartupSequence::setApplicationIdentity();
    QCoreApplication application(argc, argv);
    TestOfflineStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_offline_start.moc"
