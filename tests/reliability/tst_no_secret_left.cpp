// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/live_feed.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "login_window.h"
#include "screen/main_window.h"
#include "screen/sign_in/login_screen.h"
#include "screen/sign_in/remembered_accounts_sheet.h"
#include "screen/sign_in/select_terminal_page.h"
#include "settings/service_addresses.h"
#include "temp_home.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>

// A working day with "Remember Me" on and the back office misbehaving now and then,
// after which no password may be found in any file the program wrote, nor in any
// console line: not as typed, not percent-encoded as in the login address, not in
// base64. The passwords belong in the system's secret store only (a private keyring,
// see tests/offline_store/with_secret_service.sh).
class TestNoSecretLeft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rememberedSessionLeavesNoPassword();

private:
    void openLogin();
    void closeWindow();
    LoginScreen *loginScreen() const { return qobject_cast<LoginScreen *>(stack()->rootPage()); }
    PageStack *stack() const { return m_login->window->pageStack(); }
    void typeAndLogin(const QString &email, const QString &password);
    bool hasHeldRequest() const;

    std::unique_ptr<DemoBackOffice> m_demo;
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<LoginWindow> m_login;
    // HOME as it stood before the TempHome was made, kept so that the keyring's own files can be
    // searched at the end.
    QString m_outerHome;
};

namespace {

struct Account
{
    QString email;
    QString password;
};
// The second password carries blanks, "&", "=" and "+", which the encodings treat differently, so
// its escaped forms differ from one another. The first has just "#" to escape.
const Account kAccounts[] = {
    {QStringLiteral("kitchen@copperpot.test"), QStringLiteral("CopperPot#2026")},
    {QStringLiteral("nightshift@copperpot.test"), QStringLiteral("Tea & Toast=4+2")},
};

// Every console line of the run, whatever its level.
QMutex g_linesLock;
QStringList g_lines;
QtMessageHandler g_previousHandler = nullptr;

// Records the text, then hands the message on. The hand-over matters: QtTest's own handler sits
// behind this one and matches the ignoreMessage() expectations. The inner block gives the lock
// back first, so it is not held while the other handler runs. Messages may come from any thread,
// hence the lock.
void captureLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&g_linesLock);
        g_lines.append(message);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The shapes a password could take in a file or a line.
QList<QByteArray> secretForms(const QString &password)
{
    // For "Tea & Toast=4+2" the first four forms are the text itself, "Tea%20%26%20Toast%3D4%2B2",
    // "Tea+%26+Toast%3D4%2B2" and "Tea%20&%20Toast=4+2". The fifth is the raw UTF-16 of the
    // QString, two bytes a character in the machine's byte order, as a dump of the string would
    // show it.
    const QByteArray utf8 = password.toUtf8();
    const QByteArray encoded = QUrl::toPercentEncoding(password);
    QByteArray formEncoded = encoded;
    formEncoded.replace("%20", "+");
    QByteArray blanksOnly = utf8;
    blanksOnly.replace(" ", "%20");
    QList<QByteArray> forms{utf8, encoded, formEncoded, blanksOnly,
                            QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2)};
    // Padding depends on the length: the 14 bytes of "CopperPot#2026" end in one "=", so the form
    // without it is a second one, while the 15 bytes of the other password need none.
    for (const auto options : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        forms << utf8.toBase64(options) << utf8.toBase64(options | QByteArray::OmitTrailingEquals);
    }
    // Nine candidates shrink to five for the first password and six for the second, which saves
    // searching every file for the same bytes twice.
    QList<QByteArray> distinct;
    for (const QByteArray &form : std::as_const(forms)) {
        if (!distinct.contains(form))
            distinct << form;
    }
    return distinct;
}

} // namespace

void TestNoSecretLeft::initTestCase()
{
    if (qEnvironmentVariable("KDS_PRIVATE_SECRET_SERVICE") != QLatin1String("1"))
        QSKIP("Needs the private keyring of with_secret_service.sh; run by hand it would use the user's own.");
    // The wrapper's throwaway HOME holds the keyring; the program's own files go to a
    // TempHome below it. Both are searched.
    m_outerHome = qEnvironmentVariable("HOME");
    // Installed before the fonts, the back office and the first window, so that what they print
    // while starting is recorded too.
    g_previousHandler = qInstallMessageHandler(captureLine);
    QCOMPARE(Typeface::load(), QString());
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
    m_home = std::make_unique<TempHome>();
}

// QtTest calls this after a skipped initTestCase() as well, when the pointers are still empty. The
// handler is put back last, so lines printed during the teardown still pass through captureLine().
void TestNoSecretLeft::cleanupTestCase()
{
    closeWindow();
    m_demo.reset();
    m_home.reset();
    qInstallMessageHandler(g_previousHandler);
}

void TestNoSecretLeft::openLogin()
{
    closeWindow();
    m_login = openLoginWindow(*m_home, QSize(1280, 800), m_demo->addresses());
    QVERIFY(m_login);
}

void TestNoSecretLeft::closeWindow()
{
    // The window and its pages, then the parts, the remembered-login store with them.
    m_login.reset();
}

void TestNoSecretLeft::typeAndLogin(const QString &email, const QString &password)
{
    LoginScreen *screen = loginScreen();
    // A second attempt in the same window would otherwise type behind what the first one left in
    // the fields.
    screen->emailField()->clear();
    screen->passwordField()->clear();
    QTest::keyClicks(screen->emailField(), email);
    QTest::keyClicks(screen->passwordField(), password);
    // A click toggles the box, so it is clicked only when unchecked; on the second attempt it may
    // still be on from the first. The point 8 pixels from the left edge lands on the indicator
    // side rather than in the middle of the widget.
    if (!screen->rememberMeBox()->isChecked())
        QTest::mouseClick(screen->rememberMeBox(), Qt::LeftButton, {},
                          QPoint(8, screen->rememberMeBox()->height() / 2));
    QVERIFY(screen->rememberMeBox()->isChecked());
    // Only starts the login. The caller waits for the answer, and must have added its fault and
    // its expected warning before calling.
    QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
}

// Looks through the back office's request log for one taken by the "never" fault. The log is
// emptied at the end of each pass, so a match belongs to the current account.
bool TestNoSecretLeft::hasHeldRequest() const
{
    for (const QJsonValue &entry : m_demo->requests()) {
        if (entry[QStringLiteral("fault")].toString() == QLatin1String("never"))
            return true;
    }
    return false;
}

void TestNoSecretLeft::rememberedSessionLeavesNoPassword()
{
    for (const Account &account : kAccounts) {
        openLogin();
        // A failed answer and a broken one, each with the password typed and "Remember Me" on.
        QVERIFY(m_demo->addFault({{"endpoint", "login"}, {"kind", "status"}, {"status", 500}}));
        QTest::ignoreMessage(QtWarningMsg, "login error : the server answered with status 500");
        typeAndLogin(account.email, account.password);
        QTRY_VERIFY(!loginScreen()->isLoading());
        QVERIFY(m_demo->addFault({{"endpoint", "login"}, {"kind", "malformed"}}));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^login error : the answer is not valid")));
        typeAndLogin(account.email, account.password);
        QTRY_VERIFY(!loginScreen()->isLoading());
        QCOMPARE(stack()->count(), 1);

        // Then one held without an answer until its connection drops: sent again, it
        // is accepted, and the account remembered with its password in the keyring.
        LoginRecordStore *store = m_login->root->rememberedLogins();
        QVERIFY(store);
        const qsizetype remembered = store->accounts().size();
        QVERIFY(m_demo->addFault({{"endpoint", "login"}, {"kind", "never"}}));
        typeAndLogin(account.email, account.password);
        QTRY_VERIFY(hasHeldRequest());
        QVERIFY(m_demo->clearFaults());
        QTRY_COMPARE(stack()->count(), 2);
        QTRY_COMPARE(store->accounts().size(), remembered + 1);
        auto *terminals = qobject_cast<SelectTerminalPage *>(stack()->currentPage());
        QVERIFY(terminals);
        QTRY_VERIFY(!terminals->showsProgress());

        // A working spell on the board with a failing live list and a failing update.
        QListWidget *list = terminals->terminalList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTRY_VERIFY(terminals->loginButton()->isEnabled());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^selected Terminal ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^selected Terminal ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Terminal Categorys : ")));
        QTest::mouseClick(terminals->loginButton(), Qt::LeftButton);
        QCOMPARE(stack()->currentPage()->objectName(), QStringLiteral("HomeScreen"));
        LiveFeed *live = &m_login->root->live();
        QSignalSpy settled(live, &LiveFeed::fetchSettled);
        QVERIFY(m_demo->waitForLiveConnections(QStringLiteral("42"), 1, 1));
        QVERIFY(m_demo->addFault({{"endpoint", "live-orders"}, {"kind", "status"}, {"status", 500}}));
        QTest::ignoreMessage(QtWarningMsg, "getSocketData error: the server answered with status 500");
        QCOMPARE(m_demo->emitLive(QStringLiteral("42"), QStringLiteral("new-order")), 1);
        QTRY_VERIFY(!settled.isEmpty());
        QVERIFY(m_demo->addFault({{"endpoint", "notify"}, {"kind", "status"}, {"status", 503}}));
        QTest::ignoreMessage(QtWarningMsg, "erroe : the server answered with status 503");
        QTRY_VERIFY(!live->tickets().isEmpty());
        const std::shared_ptr<OrderList> ticket = live->tickets().constFirst();
        m_login->root->changes().updateKotStatus(*ticket->kotId, TicketStage::Complete, QStringLiteral("42"),
                                                 *ticket->orderId);
        QTRY_COMPARE(m_demo->requests({{"path", "/api/v1/order"}}).size(), 1);
        QTRY_VERIFY(!m_demo->requests({{"path", "/api/v1/order"}})[0][QStringLiteral("status")].isNull());
        QVERIFY(m_demo->clearFaults());
        QVERIFY(m_demo->clearRequests());
    }

    // A new start fills the password in from the keyring, through the accounts sheet.
    openLogin();
    QCOMPARE(m_login->root->rememberedLogins()->accounts().size(), 2);
    QTest::mouseClick(loginScreen()->emailField(), Qt::LeftButton);
    auto *sheet = stack()->findChild<RememberedAccountsSheet *>();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("accountCard1")), Qt::LeftButton, {}, QPoint(20, 10));
    QTRY_COMPARE(loginScreen()->passwordField()->text(), kAccounts[1].password);
    closeWindow();

    // Nothing written holds a password in any shape.
    QStringList roots{m_home->path()};
    if (!m_outerHome.isEmpty() && m_outerHome != m_home->path())
        roots << m_outerHome;
    int files = 0;
    for (const QString &root : roots) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue; // sockets and the like
            ++files;
            const QByteArray bytes = file.readAll();
            for (const Account &account : kAccounts) {
                for (const QByteArray &form : secretForms(account.password))
                    QVERIFY2(!bytes.contains(form), qPrintable(QStringLiteral("%1 holds %2").arg(path, form)));
            }
        }
    }
    // At least the preference file and the store's files were looked at.
    QVERIFY(files >= 3);

    QMutexLocker locker(&g_linesLock);
    QVERIFY(g_lines.size() >= 8);
    for (const QString &line : std::as_const(g_lines)) {
        for (const Account &account : kAccounts) {
            for (const QByteArray &form : secretForms(account.password))
                QVERIFY2(!line.toUtf8().contains(form), qPrintable(QStringLiteral("console line holds %1").arg(form)));
        }
    }
}

QTEST_MAIN(TestNoSecretLeft)
#include "tst_no_secret_left.moc"
