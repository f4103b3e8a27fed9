// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "controller/outbox.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "health/health_probe.h"
#include "health/health_server.h"
#include "login_window.h"
#include "screen/sign_in/login_screen.h"
#include "temp_home.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>

// The health answers of a kitchen at work: signed in to the demo back office with a
// known account, on the live board, with a change for a ticket waiting in the outbox.
// The monitoring may be anyone on the kitchen's network: neither answer may carry the
// account, the password, the ticket or the back office's address.
class TestHealthDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void nothingPrivateInEitherAnswer();

private:
    // Fetches `url` and waits for the answer. `status` gets the HTTP status, or 0 when nothing
    // finished within ten seconds, so a comparison with 200 also catches a timeout.
    QByteArray get(const QString &url, int *status);

    std::unique_ptr<DemoBackOffice> m_demo;
};

namespace {
// These serve twice: some to sign in and send the change, and all of them as texts to look for in
// the answers. The user and shop names are used for the search alone, so they have to match the
// demo's account; otherwise their search would pass without proving anything.
const QString kEmail = QStringLiteral("chef@harbourbistro.test");
const QString kPassword = QStringLiteral("Harbour-Galley-7");
const QString kUserName = QStringLiteral("Lena Marsh");
const QString kShopName = QStringLiteral("Harbour Bistro");
const QString kShopId = QStringLiteral("HB-07");
const QString kUpdatePath = QStringLiteral("/api/MenuMaster/updatePoskotOrder");
} // namespace

void TestHealthDemo::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestHealthDemo::cleanupTestCase()
{
    m_demo.reset();
}

QByteArray TestHealthDemo::get(const QString &url, int *status)
{
    // Declared before the reply, so that the reply is deleted first; the manager owns its replies
    // and would otherwise delete it a second time.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    // The reply finishes through the event loop, so a spy made after the request still catches it.
    // Waiting on the spy runs that loop, which lets a server in this same thread answer.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    *status = finished.wait(10000) ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    return reply->readAll();
}

void TestHealthDemo::nothingPrivateInEitherAnswer()
{
    TempHome home;
    std::unique_ptr<LoginWindow> login = openLoginWindow(home, QSize(1280, 800), m_demo->addresses());
    QVERIFY(login);
    PageStack *stack = login->window->pageStack();
    auto *screen = qobject_cast<LoginScreen *>(stack->rootPage());
    QVERIFY(screen);
    QTest::keyClicks(screen->emailField(), kEmail);
    QTest::keyClicks(screen->passwordField(), kPassword);
    // No secret store here: the account is not remembered.
    if (screen->rememberMeBox()->isChecked())
        QTest::mouseClick(screen->rememberMeBox(), Qt::LeftButton, {},
                          QPoint(8, screen->rememberMeBox()->height() / 2));
    QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
    // The login page stays as the root and the home page lies on top of it.
    QTRY_COMPARE(stack->count(), 2);
    QCOMPARE(stack->currentPage()->objectName(), QStringLiteral("HomeScreen"));

    AppRoot &root = *login->root;
    LiveFeed &live = root.live();
    // The state has to be live before the change is made, as the answer is later compared with
    // "live" and a 200.
    QTRY_COMPARE_WITH_TIMEOUT(live.linkStatus()->state(), LiveLinkStatus::State::Live, 20000);
    QTRY_VERIFY(!live.tickets().isEmpty());

    // A change for a ticket, held by the back office, so that it waits in the outbox.
    QVERIFY(m_demo->addFault({{"endpoint", "update-order"}, {"kind", "never"}, {"count", 1000}}));
    const std::shared_ptr<OrderList> ticket = live.tickets().constFirst();
    // The ticket's parts are optional, so they are checked before the first section and item are
    // taken.
    QVERIFY(ticket->sectionData && !ticket->sectionData->isEmpty());
    const SectionData &section = ticket->sectionData->constFirst();
    QVERIFY(section.itemList && !section.itemList->isEmpty());
    const ItemList &item = section.itemList->constFirst();
    const QString itemName = item.itemName.value_or(QString());
    // A very short name could turn up in an answer by chance and fail the search below.
    QVERIFY(itemName.size() >= 4);
    root.changes().updateStatus(*ticket->kotId, *item.itemId, ItemStatus::Ready, kShopId, *ticket->orderId, 0,
                                itemName);
    // The request has reached the back office and stays unanswered, so the change is sent but not
    // delivered and the outbox still holds it.
    QCOMPARE(m_demo->waitForRequests({{"path", kUpdatePath}}, 1, 10000).size(), 1);
    QCOMPARE(root.outbox().size(), qsizetype(1));

    // The root's own parts, as start-up gives them to the server with the setting on.
    HealthProbe probe(*live.linkStatus(), root.outbox(), root.clock(), QStringLiteral(KDS_VERSION));
    HealthServer server(probe);
    // Port 0 lets the system choose a free one; baseUrl() then tells which.
    QVERIFY2(server.listen(QHostAddress::LocalHost, 0), qPrintable(server.error()));

    int healthStatus = 0;
    const QByteArray health = get(server.baseUrl() + QStringLiteral("/health"), &healthStatus);
    QCOMPARE(healthStatus, 200);
    const QJsonObject figures = QJsonDocument::fromJson(health).object();
    // Shows that the answer describes this kitchen at work. Without it, an empty answer would pass
    // the privacy search as well.
    QCOMPARE(figures[QStringLiteral("liveLink")][QStringLiteral("state")].toString(), QStringLiteral("live"));
    QCOMPARE(figures[QStringLiteral("outbox")][QStringLiteral("changes")].toInt(), 1);
    int metricsStatus = 0;
    const QByteArray metrics = get(server.baseUrl() + QStringLiteral("/metrics"), &metricsStatus);
    QCOMPARE(metricsStatus, 200);
    // The newline in front makes this match a sample line, not the same words inside a help text.
    QVERIFY(metrics.contains("\nkds_outbox_changes 1\n"));

    const QString backOffice = m_demo->backOfficeUrl();
    // Parts and other spellings are listed too: the email percent-encoded, as a URL would carry
    // it, its part before the @, and the back office's host without the rest of its address.
    const QStringList privateTexts{
        kEmail,
        QString::fromLatin1(QUrl::toPercentEncoding(kEmail)),
        kEmail.section(QLatin1Char('@'), 0, 0),
        kPassword,
        kUserName,
        kShopName,
        kShopId,
        itemName,
        *ticket->kotId,
        backOffice,
        QUrl(backOffice).host(),
        kUpdatePath,
    };
    // An empty text is found in any answer, so a value that came out empty fails here instead of
    // being skipped.
    for (const QString &text : privateTexts) {
        QVERIFY2(!health.contains(text.toUtf8()), qPrintable(QStringLiteral("/health holds \"%1\"").arg(text)));
        QVERIFY2(!metrics.contains(text.toUtf8()), qPrintable(QStringLiteral("/metrics holds \"%1\"").arg(text)));
    }
}

QTEST_MAIN(TestHealthDemo)
#include "tst_health_demo.moc"
