// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/toast_banner.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "fault_kinds.h"
#include "login_window.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "stall_watch.h"
#include "temp_home.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <memory>

// The sign-in requests (login, terminal list) answered badly in every way the demo
// back office can, through the real login screen: the screen says what it says,
// goes where the program sends it, and the next good answer signs in.
class TestSignInFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void signInFaults_data();
    void signInFaults();

private:
    void openLogin();
    void closeWindow();
    LoginScreen *loginScreen() const { return qobject_cast<LoginScreen *>(stack()->rootPage()); }
    PageStack *stack() const { return m_login->window->pageStack(); }
    void typeAndLogin();
    QStringList toastTexts() const;
    bool hasHeldRequest() const;

    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<LoginWindow> m_login;
    StallWatch m_stall;
    qint64 m_longestStall = 0;
};

namespace {
const QString kEmail = QStringLiteral("kitchen@copperpot.test");
const QString kPassword = QStringLiteral("CopperPot#2026");
} // namespace

void TestSignInFaults::initTestCase()
{
    QCOMPARE(Typeface::load(), QString());
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

void TestSignInFaults::cleanupTestCase()
{
    qInfo("longest UI-thread stall over all rows: %lld ms", m_longestStall);
    m_demo.reset();
}

void TestSignInFaults::init()
{
    QVERIFY(m_demo->reset());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(login error|Error:|Request failed|shared prefs error)")));
    openLogin();
}

void TestSignInFaults::cleanup()
{
    m_stall.stop();
    m_demo->clearFaults();
    closeWindow();
}

void TestSignInFaults::openLogin()
{
    closeWindow();
    m_home = std::make_unique<TempHome>();
    m_login = openLoginWindow(*m_home, QSize(1280, 800), m_demo->addresses());
    QVERIFY(m_login);
}

void TestSignInFaults::closeWindow()
{
    // The window and its pages, then the parts: the next sign-in starts afresh.
    m_login.reset();
    m_home.reset();
}

void TestSignInFaults::typeAndLogin()
{
    LoginScreen *screen = loginScreen();
    screen->emailField()->clear();
    screen->passwordField()->clear();
    QTest::keyClicks(screen->emailField(), kEmail);
    QTest::keyClicks(screen->passwordField(), kPassword);
    QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
}

QStringList TestSignInFaults::toastTexts() const
{
    QStringList texts;
    for (ToastBanner *toast : stack()->findChildren<ToastBanner *>())
        texts << toast->text();
    return texts;
}

bool TestSignInFaults::hasHeldRequest() const
{
    for (const QJsonValue &entry : m_demo->requests()) {
        if (entry[QStringLiteral("fault")].toString() == QLatin1String("never"))
            return true;
    }
    return false;
}

void TestSignInFaults::signInFaults_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<FaultKind>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("page"); // where the sign-in ends: LoginScreen or SelectTerminalPage

    for (const FaultKind &kind : faultKinds()) {
        QString loginLine;
        QString terminalsLine;
        if (!kind.carriedOut && !kind.never) {
            loginLine = QStringLiteral("^login error : the server answered with status %1$").arg(kind.name);
            terminalsLine = QStringLiteral("^Request failed with status: %1\\.$").arg(kind.name);
        } else if (kind.name == QLatin1String("malformed")) {
            loginLine = QStringLiteral("^login error : the answer is not valid JSON \\(.+\\)$");
            terminalsLine = QStringLiteral("^Error: .+$"); // the JSON parser's words
        } else if (kind.name == QLatin1String("wrong-type")) {
            loginLine = QStringLiteral("^login error : \"success\" is not a boolean$");
            terminalsLine = QStringLiteral("^Error: \"data\" is not a list$");
        } else if (kind.name == QLatin1String("empty body")) {
            loginLine = QStringLiteral("^login error : the answer is not a JSON object$");
            terminalsLine = QStringLiteral("^Error: .+$");
        }
        // Held without an answer, a request goes again by itself once its connection
        // drops, and the sign-in goes on as if nothing had happened.
        QTest::addRow("login, %s", qPrintable(kind.name))
            << "login" << kind << loginLine << (kind.never ? "SelectTerminalPage" : "LoginScreen");
        // Without a terminal list the sign-in can't go on: which stations' tickets
        // this screen shows is not known.
        QTest::addRow("terminal list, %s", qPrintable(kind.name))
            << "terminals" << kind << terminalsLine << (kind.never ? "SelectTerminalPage" : "LoginScreen");
    }
}

void TestSignInFaults::signInFaults()
{
    QFETCH(QString, endpoint);
    QFETCH(FaultKind, kind);
    QFETCH(QString, line);
    QFETCH(QString, page);

    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
    QVERIFY(m_demo->addFault(faultFor(kind, endpoint, QString())));
    m_stall.start();
    typeAndLogin();
    QVERIFY(loginScreen()->isLoading());
    if (kind.never) {
        // No answer: the spinner turns, the screen stays, nothing is stored.
        QTRY_VERIFY(hasHeldRequest());
        QVERIFY(loginScreen()->isLoading());
        QCOMPARE(stack()->count(), 1);
        QVERIFY(m_demo->clearFaults());
    }
    if (page == QLatin1String("SelectTerminalPage")) {
        QTRY_COMPARE(stack()->count(), 2);
        auto *terminals = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
        QVERIFY(terminals);
        QTRY_VERIFY(!terminals->showsProgress());
        // The shop's four terminals and the expo after them.
        QCOMPARE(terminals->terminalList()->count(), 5);
        // The first request was held, the one sent again was answered.
        const QString path = endpoint == QLatin1String("login")
                                 ? QStringLiteral("/api/UserMaster/AdminUserPOSLogin")
                                 : QStringLiteral("/api/KdsTerminalsSetting/GetAllTerminalListKDSForShop");
        const QJsonArray sent = m_demo->requests({{QStringLiteral("path"), path}});
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent.first()[QStringLiteral("fault")].toString(), QStringLiteral("never"));
    } else if (endpoint == QLatin1String("terminals")) {
        QTRY_VERIFY(!loginScreen()->isLoading());
        QCOMPARE(stack()->count(), 1);
        // The reason, in words; the login itself was accepted.
        QCOMPARE(toastTexts().size(), 1);
        QVERIFY(toastTexts().first().endsWith(QStringLiteral("Please try again.")));
        QCOMPARE(m_login->root->shop().shopId(), QStringLiteral("42"));
        QVERIFY(!LoginPreferences::readBool(LoginPreferences::isLoginKey));
        QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey, QStringLiteral("absent")),
                 QStringLiteral("absent"));
    } else {
        QTRY_VERIFY(!loginScreen()->isLoading());
        QCOMPARE(stack()->count(), 1);
        QVERIFY(toastTexts().isEmpty());
        QCOMPARE(m_login->root->shop().shopId(), QString());
        QVERIFY(!QFile::exists(LoginPreferences::filePath()));
        // The typed fields stay for another try.
        QCOMPARE(loginScreen()->emailField()->text(), kEmail);
        QCOMPARE(loginScreen()->passwordField()->text(), kPassword);
    }
    m_stall.stop();

    // The back office answers again: the same sign-in reaches the terminal list.
    QVERIFY(m_demo->clearFaults());
    openLogin();
    typeAndLogin();
    QTRY_COMPARE(stack()->count(), 2);
    auto *terminals = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
    QVERIFY(terminals);
    QTRY_VERIFY(!terminals->showsProgress());
    // The shop's four terminals and the expo after them.
    QCOMPARE(terminals->terminalList()->count(), 5);

    qInfo("%s: longest UI-thread stall %lld ms", QTest::currentDataTag(), m_stall.longestStallMs());
    m_longestStall = qMax(m_longestStall, m_stall.longestStallMs());
    QVERIFY(m_stall.longestStallMs() < StallWatch::limitMs);
}

QTEST_MAIN(TestSignInFaults)
#include "tst_sign_in_faults.moc"
