// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/login_record_store.h"
#include "store_test_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Passwords against a real Secret Service (a private keyring started by
// with_secret_service.sh): they live there, never in the store's file, follow the
// account into the next process, and go when the account goes.
class TestLoginSecrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void passwordLivesInTheSecretStoreOnly();
    void deletingAnAccountRemovesItsPassword();
    void nextProcessGetsAccountsAndPasswords();

private:
    std::unique_ptr<LoginRecordStore> openStore();
    static QString secretOf(const QString &email);

    // Replaced before each test by init(), so no account file carries over. Entries in the keyring
    // are not cleared with it, and the tests therefore work with different e-mail addresses.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLoginSecrets::initTestCase()
{
    // An unset variable reads as an empty string and skips as well. A skip in initTestCase() skips
    // every test of the class, so nothing gets as far as writing a password.
    if (qEnvironmentVariable("KDS_PRIVATE_SECRET_SERVICE") != QLatin1String("1"))
        QSKIP("Needs the private keyring of with_secret_service.sh; run by hand it would use the user's own.");
}

void TestLoginSecrets::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which deletes that folder and
    // the store file in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The pattern matches whatever text a warning has. Qt drops it again when the test function
    // ends, which is why it is set here and not once in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Opens the store in the current m_dir, so a second call within a test finds what the first one
// wrote. On failure it returns null, and the warning printed before that fails the test with the
// reason.
std::unique_ptr<LoginRecordStore> TestLoginSecrets::openStore()
{
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(m_dir->path(), LoginRecordStore::rememberedLoginsName);
    if (!opened.store)
        qWarning("opening failed: %s", qPrintable(opened.error));
    // The store is a member of a local result, which a plain return would try to copy; a
    // unique_ptr can only be moved.
    return std::move(opened.store);
}

// What the secret store holds for `email`, asked independently of any store;
// "<none>" when it holds nothing.
QString TestLoginSecrets::secretOf(const QString &email)
{
    LoginSecrets secrets;
    const LoginSecrets::Result result = waitFor(secrets.read(email));
    // Checked before notFound, so that a failing service isn't taken for a missing password: the
    // "<error: ...>" text equals none of the values the tests expect.
    if (!result.error.isEmpty())
        return QStringLiteral("<error: %1>").arg(result.error);
    return result.notFound ? QStringLiteral("<none>") : result.password;
}

void TestLoginSecrets::passwordLivesInTheSecretStoreOnly()
{
    const QString email = QStringLiteral("cook@a.com");
    const QString password = QStringLiteral("hunter2-kitchen");
    {
        // The braces end this store's life before the file is read and opened again below.
        auto store = openStore();
        const WriteResult result = waitFor(store->rememberAccount(email, password));
        QVERIFY(result.ok());
        QCOMPARE(result.secretError, QString());
        // The password is read by two routes: straight from the secret service, then through the
        // store's own account.
        QCOMPARE(secretOf(email), password);
        QCOMPARE(waitFor(store->fetchPassword(store->accounts().at(0))).password, password);

        // An account remembered without a password has no entry: nothing to fill in,
        // and nothing to report.
        QVERIFY(waitFor(store->rememberAccount(QStringLiteral("bare@a.com"), QString())).ok());
        const LoginSecrets::Result bare = waitFor(store->fetchPassword(store->accounts().at(1)));
        QVERIFY(bare.notFound);
        QCOMPARE(bare.password, QString());
    }
    const QByteArray file = fileBytes(m_dir->path() + QStringLiteral("/offlinesaveadminlogindata.store"));
    QVERIFY(!file.contains(password.toUtf8()));
    // The expected bytes are made from key 0 and the e-mail alone, the same frame twice over.
    // startsWith() leaves open what follows, where the account without a password has its place.
    QVERIFY(file.startsWith(accountFrame(0, email) + accountFrame(0, email)));

    // The file has just been shown not to hold the password, so this store can only get it from
    // the secret service.
    auto reopened = openStore();
    QCOMPARE(waitFor(reopened->fetchPassword(reopened->accounts().at(0))).password, password);
}

void TestLoginSecrets::deletingAnAccountRemovesItsPassword()
{
    auto store = openStore();
    // Two stored accounts may share an e-mail when added directly (only remembering
    // checks); they share its password entry too.
    const auto first = SaveLoginData::create(QStringLiteral("shared@a.com"), QStringLiteral("pw-shared"));
    // Same e-mail and password as the first, but a separate account with its own key.
    const auto second = SaveLoginData::create(QStringLiteral("shared@a.com"), QStringLiteral("pw-shared"));
    QVERIFY(waitFor(store->add(first)).ok());
    QVERIFY(waitFor(store->add(second)).ok());
    QVERIFY(waitFor(store->rememberAccount(QStringLiteral("other@a.com"), QStringLiteral("pw-other"))).ok());

    // key() is dereferenced, so this relies on add() having given the account its key. One account
    // with this e-mail remains, and the password must stay for it.
    QVERIFY(waitFor(store->deleteKey(*first->key())).ok());
    QCOMPARE(secretOf(QStringLiteral("shared@a.com")), QStringLiteral("pw-shared"));

    const WriteResult last = waitFor(store->deleteAt(0));
    QVERIFY(last.ok());
    QCOMPARE(last.key, second->key());
    QCOMPARE(last.secretError, QString());
    QCOMPARE(secretOf(QStringLiteral("shared@a.com")), QStringLiteral("<none>"));
    QCOMPARE(secretOf(QStringLiteral("other@a.com")), QStringLiteral("pw-other"));
}

void TestLoginSecrets::nextProcessGetsAccountsAndPasswords()
{
    // Each call is a process of its own that has ended by the time its exit code is returned, so
    // no two of them have the store open together.
    auto helper = [](const QStringList &arguments) {
        const HelperRun run = runHelper(QStringLiteral(STORE_HELPER), arguments);
        return std::tuple(run.exitCode, run.out, run.err);
    };

    // After the folder come pairs of e-mail and password. The helper's error output serves as the
    // failure message.
    const auto [rememberCode, rememberOut, rememberErr] =
        helper({QStringLiteral("remember"), m_dir->path(), QStringLiteral("first@a.com"), QStringLiteral("pw-1"),
                QStringLiteral("second@a.com"), QStringLiteral("pw-2")});
    QVERIFY2(rememberCode == 0, qPrintable(rememberErr));

    const auto [listCode, listOut, listErr] = helper({QStringLiteral("list"), m_dir->path()});
    QVERIFY2(listCode == 0, qPrintable(listErr));
    // One line per account, in the order remembered: e-mail, tab, password.
    QCOMPARE(listOut, QStringLiteral("first@a.com\tpw-1\nsecond@a.com\tpw-2\n"));

    // And this process, too, reads what the helper left.
    auto store = openStore();
    QCOMPARE(store->accounts().size(), 2);
    // Keys count from 0, so the second account has key 1.
    QCOMPARE(store->accounts().at(1)->key(), StoreKey::integer(1));
    QCOMPARE(waitFor(store->fetchPassword(store->accounts().at(1))).password, QStringLiteral("pw-2"));
}

// No window is needed here, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestLoginSecrets)
#include "tst_login_secrets.moc"
