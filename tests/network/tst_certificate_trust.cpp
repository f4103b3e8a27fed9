// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/login_controller.h"
#include "live/live_channel.h"
#include "live/live_link_status.h"
#include "network/api_service.h"
#include "network/network_access.h"
#include "network/service_access.h"
#include "network/service_trust.h"
#include "network/success_feed.h"
#include "raw_engine_server.h"
#include "recording_http_server.h"
#include "settings/service_settings.h"
#include "settings/shop_context.h"
#include "startup/app_root.h"
#include "temp_home.h"
#include "test_certificates.h"
#include "ticket_json.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

// The back office, the notification service and the live server behind certificates of
// a private authority, made for the test: trusted when the client is given that
// authority, refused (with the host and the reason, nothing sent) when not, or when the
// certificate is for another host or has expired.
class TestCertificateTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void requests_data();
    void requests();
    void liveLink_data();
    void liveLink();
    void signInSaysSoInWords_data();
    void signInSaysSoInWords();
    void settingReachesEveryService();

private:
    NetworkAccess &network(bool trustsAuthority) { return trustsAuthority ? *m_trusting : *m_plain; }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TestCertificates> m_trusted;
    std::unique_ptr<TestCertificates> m_other;
    // Made once: taking in the system's authorities as well costs a moment.
    std::unique_ptr<NetworkAccess> m_trusting;
    std::unique_ptr<NetworkAccess> m_plain;
};

using CertificateCases::Kind;

namespace {

const QString kRefusalStart = QStringLiteral("the certificate of 127.0.0.1 is not trusted: ");

SocketIoOptions quickRetries()
{
    SocketIoOptions options;
    options.reconnectionDelay = 5;
    options.reconnectionDelayMax = 20;
    options.randomizationFactor = 0;
    return options;
}

} // namespace

void TestCertificateTrust::initTestCase()
{
    m_home = std::make_unique<TempHome>();
    m_trusted = std::make_unique<TestCertificates>();
    m_other = std::make_unique<TestCertificates>();
    QVERIFY2(m_trusted->error().isEmpty(), qPrintable(m_trusted->error()));
    QVERIFY2(m_other->error().isEmpty(), qPrintable(m_other->error()));
    m_trusting = std::make_unique<NetworkAccess>(ServiceTrust({m_trusted->authority()}));
    m_plain = std::make_unique<NetworkAccess>();
    QVERIFY(m_trusting->trust().hasExtraAuthorities());
    QVERIFY(!m_plain->trust().hasExtraAuthorities());
}

void TestCertificateTrust::cleanupTestCase()
{
    m_plain.reset();
    m_trusting.reset();
    m_other.reset();
    m_trusted.reset();
    m_home.reset();
}

void TestCertificateTrust::requests_data()
{
    CertificateCases::addColumns();
    CertificateCases::addRows();
}

void TestCertificateTrust::requests()
{
    QFETCH(Kind, issued);
    QFETCH(bool, trustsAuthority);
    QFETCH(QSslError::SslError, refusedFor);

    RecordingHttpServer server(CertificateCases::serverFor(issued, *m_trusted, *m_other));
    QVERIFY2(m_trusted->error().isEmpty() && m_other->error().isEmpty(),
             qPrintable(m_trusted->error() + m_other->error()));
    SuccessFeed successes;
    ApiService api(network(trustsAuthority).manager(), successes);
    std::optional<ApiResult> result;
    api.getData(server.baseUrl() + QStringLiteral("/api/ping"), [&](const ApiResult &answer) { result = answer; });
    QTRY_VERIFY(result);

    if (refusedFor == QSslError::NoError) {
        QVERIFY2(result->ok, qPrintable(result->error));
        QVERIFY(!result->certificateRefused);
        QCOMPARE(server.requests().size(), 1);
        return;
    }
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 0);
    QVERIFY(result->certificateRefused);
    QVERIFY2(result->error.startsWith(kRefusalStart), qPrintable(result->error));
    QVERIFY2(result->error.contains(QSslError(refusedFor).errorString()), qPrintable(result->error));
    // Nothing reached the server, and the request was not tried again on its own: the
    // one who sent it decides, as after any failure.
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(server.handshakesStarted(), 1);
}

void TestCertificateTrust::liveLink_data()
{
    CertificateCases::addColumns();
    CertificateCases::addRows();
}

void TestCertificateTrust::liveLink()
{
    QFETCH(Kind, issued);
    QFETCH(bool, trustsAuthority);
    QFETCH(QSslError::SslError, refusedFor);

    RawEngineServer server(CertificateCases::serverFor(issued, *m_trusted, *m_other));
    QVERIFY2(m_trusted->error().isEmpty() && m_other->error().isEmpty(),
             qPrintable(m_trusted->error() + m_other->error()));
    ShopContext shop(QStringLiteral("42"));
    LiveChannel channel(server.address(), shop, nullptr, quickRetries(), network(trustsAuthority).trust());
    // A clock that stands still: the link never turns Offline while the attempts go on.
    const QDateTime now = QDateTime::currentDateTime();
    LiveLinkStatus status([now] { return now; });
    status.watch(&channel);

    if (refusedFor == QSslError::NoError) {
        QTest::ignoreMessage(QtWarningMsg, "live link: Live");
        QSignalSpy connected(&channel, &LiveChannel::connected);
        channel.open();
        QVERIFY(connected.wait(10000));
        QCOMPARE(status.state(), LiveLinkStatus::State::Live);
        QCOMPARE(channel.certificateRefusal(), QString());
        return;
    }

    // One line for the change of state that names the host and why, however many
    // attempts fail the same way after it.
    const QString reason = QSslError(refusedFor).errorString();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^live link: Reconnecting \\(%1.*%2.*\\)$")
                                                              .arg(QRegularExpression::escape(kRefusalStart),
                                                                   QRegularExpression::escape(reason))));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^live link: ")));
    int attempts = 0;
    connect(&channel, &LiveChannel::stateChanged, this,
            [&attempts](SocketIoClient::State state) { attempts += state == SocketIoClient::State::Connecting; });
    channel.open();
    QTRY_VERIFY_WITH_TIMEOUT(attempts >= 4, 10000);
    QCOMPARE(status.state(), LiveLinkStatus::State::Reconnecting);
    QVERIFY2(channel.certificateRefusal().startsWith(kRefusalStart), qPrintable(channel.certificateRefusal()));
    QVERIFY2(channel.certificateRefusal().contains(reason), qPrintable(channel.certificateRefusal()));
    QCOMPARE(server.connectionCount(), 0);
}

void TestCertificateTrust::signInSaysSoInWords_data()
{
    QTest::addColumn<bool>("terminalList"); // false: the sign-in itself
    QTest::addColumn<QString>("linePrefix");

    QTest::newRow("sign-in") << false << "login error : ";
    QTest::newRow("terminal list") << true << "Error: ";
}

void TestCertificateTrust::signInSaysSoInWords()
{
    QFETCH(bool, terminalList);
    QFETCH(QString, linePrefix);

    // A certificate of an authority this screen was not told about.
    RecordingHttpServer server(
        m_trusted->serverConfiguration(m_trusted->issue({QStringLiteral("127.0.0.1"), QStringLiteral("localhost")})));
    QVERIFY2(m_trusted->error().isEmpty(), qPrintable(m_trusted->error()));
    ServiceAddresses addresses;
    addresses.backOffice = server.baseUrl();
    SuccessFeed successes;
    ServiceAccess services(*m_plain, successes, RequestLimits(), addresses);
    ShopContext shop;
    LoginController controller(services, shop, nullptr);

    const QString reason = QSslError(QSslError::UnableToGetLocalIssuerCertificate).errorString();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1%2.*%3")
                                                              .arg(QRegularExpression::escape(linePrefix),
                                                                   QRegularExpression::escape(kRefusalStart),
                                                                   QRegularExpression::escape(reason))));
    QStringList toasts;
    bool finished = false;
    if (terminalList) {
        controller.getTerminalList([&](const LoginController::TerminalListAnswer &answer) {
            QVERIFY(!answer.answered);
            toasts.append(answer.failure);
            finished = true;
        });
    } else {
        LoginController::ScreenSteps screen;
        screen.showFailure = [&](const QString &message) { toasts.append(message); };
        screen.openHome = [] { QFAIL("no home screen without a sign-in"); };
        screen.openTerminalSelection = [] { QFAIL("no terminal screen without a sign-in"); };
        controller.login(screen, QStringLiteral("kitchen@copperpot.test"), QStringLiteral("CopperPot#2026"), false,
                         [&] { finished = true; });
    }
    QTRY_VERIFY(finished);
    // Not "did not answer, try again": trying again can't help.
    QCOMPARE(toasts, QStringList{LoginController::certificateNotTrustedText});
    // The password never left for a server that could not show who it is.
    QVERIFY(server.requests().isEmpty());
}

void TestCertificateTrust::settingReachesEveryService()
{
    // The setting as a user gives it, and the program's parts as start-up makes them:
    // both the back office's requests and the live link trust the authority.
    const QStringList loopback{QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    RecordingHttpServer backOffice(m_trusted->serverConfiguration(m_trusted->issue(loopback)));
    RawEngineServer live(m_trusted->serverConfiguration(m_trusted->issue(loopback)));
    QVERIFY2(m_trusted->error().isEmpty(), qPrintable(m_trusted->error()));
    RecordingHttpServer::Answer empty;
    empty.body = TicketJson::answer(QJsonArray());
    backOffice.setAnswer("/api/MenuMaster/GetPoskotForShop", empty);

    const ServiceSettings::Result settings =
        ServiceSettings::resolve(QString(), QProcessEnvironment(),
                                 {{QStringLiteral("backoffice-url"), backOffice.baseUrl()},
                                  {QStringLiteral("live-url"), live.address()},
                                  {QStringLiteral("ca-file"), m_trusted->authorityFile()}});
    QVERIFY2(settings.ok(), qPrintable(settings.error));
    AppRoot root(AppRoot::setupFrom(settings, StartupSequence::Outcome(), nullptr));
    root.shop().setShopId(QStringLiteral("42"));

    QTest::ignoreMessage(QtWarningMsg, "live link: Live");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(getSocketData error: |live link: Reconnecting)")));
    const LiveFeed::Demand demand = root.live().demand();
    // Live, and the list fetched over the same trust.
    QTRY_COMPARE_WITH_TIMEOUT(root.live().linkStatus()->state(), LiveLinkStatus::State::Live, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(root.live().linkStatus()->lastUpdate().isValid(), 10000);
    QCOMPARE(live.connectionCount(), 1);
    QVERIFY(!backOffice.requestsTo("/api/MenuMaster/GetPoskotForShop").isEmpty());
}

QTEST_GUILESS_MAIN(TestCertificateTrust)
#include "tst_certificate_trust.moc"
