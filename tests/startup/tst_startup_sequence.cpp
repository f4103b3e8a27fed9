// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/kitchen_changes.h"
#include "controller/outbox.h"
#include "offline_store/login_record_store.h"
#include "screen/page_factory.h"
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "startup/startup_sequence.h"
#include "stats/served_csv.h"
#include "temp_home.h"
#include "test_pages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sys/stat.h>

// Each case starts the program's start-up steps in a fresh temporary HOME, with a
// hand-written preference file, and checks the folder, the shop id and the root page,
// and the program's parts made from what start-up found, as the program makes them.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesRootPage_data();
    void choosesRootPage();
    void existingDataFolderIsNoError();
    void dataFolderThatCannotBeCreatedIsFatal();
    void storeThatCannotBeOpenedIsFatal_data();
    void storeThatCannotBeOpenedIsFatal();
    void createdFilesAreTheUsersOnly_data();
    void createdFilesAreTheUsersOnly();
    void rootSendsTheBoardsChangesThroughTheDataFoldersOutbox_data();
    void rootSendsTheBoardsChangesThroughTheDataFoldersOutbox();
};

namespace {

// Has no slash at its end: the outbox case adds one when it checks where a change's address
// starts.
const QString kClosedAddress = QStringLiteral("http://127.0.0.1:1");

// The services' settings as the command line gives them, every service at an
// address where nobody listens: a home screen starts its fetches at once, and they
// must go nowhere.
ServiceSettings::Result closedServices()
{
    const QMap<QString, QString> options = {{QStringLiteral("backoffice-url"), kClosedAddress},
                                            {QStringLiteral("notify-url"), kClosedAddress},
                                            {QStringLiteral("live-url"), kClosedAddress}};
    // A default-made QProcessEnvironment is empty, so variables set on the machine that runs the
    // test can't change the addresses.
    return ServiceSettings::resolve(QString(), QProcessEnvironment(), options);
}

// A file that can't be opened counts as not containing the bytes, so a caller can poll with this
// before the file has been created.
bool fileContains(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes);
}

} // namespace

void TestStartupSequence::choosesRootPage_data()
{
    QTest::addColumn<QByteArray>("preferences"); // empty: no file at all
    QTest::addColumn<QString>("expectedLine");   // besides the data folder line; empty for none
    QTest::addColumn<QString>("rootPage");
    QTest::addColumn<QString>("shopId");

    QTest::newRow("first run") << QByteArray() << QString() << "LoginScreen"
                               << "";
    QTest::newRow("logged in") << QByteArray("[General]\nisLogin=true\nshopId=42\n") << QString() << "HomeScreen"
                               << "42";
    // The login flag alone picks the home screen; a missing shop id only leaves the id empty.
    QTest::newRow("logged in, no shop id") << QByteArray("[General]\nisLogin=true\n") << QString() << "HomeScreen"
                                           << "";
    // The shop id is still read when the flag is false: the login screen shows, yet the outcome
    // carries 42.
    QTest::newRow("logged out") << QByteArray("[General]\nisLogin=false\nshopId=42\n") << QString() << "LoginScreen"
                                << "42";
    QTest::newRow("terminal never chosen") << QByteArray("[General]\nshopId=7\n") << QString() << "LoginScreen"
                                           << "7";
    // The file does hold shop 42, but the outcome's id is empty: the wrong-typed flag ends the
    // reading before the shop id is taken over. The flag then counts as false, hence the login
    // screen.
    QTest::newRow("wrong-typed isLogin")
        << QByteArray("[General]\nisLogin=yes\nshopId=42\n")
        << "shared prefs error: \"isLogin\" holds \"yes\", which is not a boolean (true or false)"
        << "LoginScreen"
        << "";
    // @ByteArray(42) is how QSettings writes a QByteArray in an INI file. The flag was read before
    // the error and stays true, so the home screen shows, with no shop id.
    QTest::newRow("wrong-typed shopId after isLogin")
        << QByteArray("[General]\nisLogin=true\nshopId=@ByteArray(42)\n")
        << "shared prefs error: \"shopId\" holds a QByteArray value, which is not text"
        << "HomeScreen"
        << "";
}

void TestStartupSequence::choosesRootPage()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QString, expectedLine);
    QFETCH(QString, rootPage);
    QFETCH(QString, shopId);

    TempHome home;
    // The preference file has to be in place before run() reads it. With an empty column none is
    // written, which is the first start.
    if (!preferences.isEmpty())
        QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini")), preferences));

    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    // This is a check too: Qt Test fails the case if an announced message never comes. It must be
    // announced before the call that prints it.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    if (!expectedLine.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(expectedLine));
    const ServiceSettings::Result services = closedServices();
    QCOMPARE(services.error, QString());

    // Not const, because the outcome is moved into the root further down. Whatever is checked on
    // the outcome itself has to come before that move.
    StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    QCOMPARE(outcome.dataFolder, dataFolder);
    QVERIFY(QFileInfo(dataFolder).isDir());
    // The remembered-login store is open, its file created empty on a first run.
    QVERIFY(outcome.rememberedLogins);
    QCOMPARE(outcome.rememberedLogins->length(), 0);
    QCOMPARE(QFileInfo(dataFolder + QStringLiteral("/offlinesaveadminlogindata.store")).size(), 0);
    QCOMPARE(outcome.shopId, shopId);

    AppRoot root(AppRoot::setupFrom(services, std::move(outcome), nullptr));
    QCOMPARE(root.shop().shopId(), shopId);
    PageFactory pages(pageParts(root));
    // The test owns the page. Being declared last, it is destroyed first, while the factory and
    // the root that its parts come from still exist.
    std::unique_ptr<QWidget> page(pages.rootPage(root.signedInAtStart()));
    QCOMPARE(page->objectName(), rootPage);
}

void TestStartupSequence::existingDataFolderIsNoError()
{
    TempHome home;
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    QVERIFY(QDir().mkpath(dataFolder));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    QCOMPARE(StartupSequence::run().fatalError, QString());
}

void TestStartupSequence::dataFolderThatCannotBeCreatedIsFatal()
{
    TempHome home;
    // A file where the documents folder should be: nothing can be created below it.
    QVERIFY(writeTextFile(home.documentsPath(), "not a folder"));
    // No data folder line is announced here, as the start fails before there is a folder to name.
    const StartupSequence::Outcome outcome = StartupSequence::run();
    // Only the start of the message is compared; the reason after the colon is left open.
    QVERIFY2(outcome.fatalError.startsWith(QStringLiteral("Cannot create the data folder ") + home.documentsPath()
                                           + QStringLiteral("/RavelmoorKDS: ")),
             qPrintable(outcome.fatalError));
    QVERIFY(!outcome.isLogin);
}

void TestStartupSequence::storeThatCannotBeOpenedIsFatal_data()
{
    // The two rows block the store in different ways: one through a second holder, the other
    // through a folder that has the name of the store's file.
    QTest::addColumn<bool>("heldByAnotherCopy"); // else the store's file is a folder
    QTest::addColumn<QString>("message");        // %1: the data folder

    QTest::newRow("another copy holds the store") << true << "Ravelmoor KDS is already running for this user.";
    // Opening a folder as a file for writing gives the system's "Is a directory", which ends the
    // message.
    QTest::newRow("the store's file can't be read")
        << false << "Cannot open the remembered-login store %1/offlinesaveadminlogindata.store: Is a directory";
}

void TestStartupSequence::storeThatCannotBeOpenedIsFatal()
{
    QFETCH(bool, heldByAnotherCopy);
    QFETCH(QString, message);

    TempHome home;
    // The file says signed in, so the check further down that isLogin is false shows that a failed
    // start doesn't pass the stored login on.
    QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini")), "[General]\nisLogin=true\n"));
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    // Declared outside the if so that the store opened there lives until the end of the case.
    // Inside the block it would be closed before run() and the start would succeed.
    LoginRecordStore::OpenResult otherCopy;
    if (heldByAnotherCopy) {
        otherCopy = LoginRecordStore::open(dataFolder, LoginRecordStore::rememberedLoginsName);
        QVERIFY(otherCopy.store);
    } else {
        QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/offlinesaveadminlogindata.store")));
    }
    // Each entry is listed with its size, hidden ones included, so a file that a failed start
    // adds, removes, cuts or lengthens shows up as a difference. The list is sorted because
    // QDirIterator promises no order.
    auto folderListing = [&dataFolder] {
        QStringList entries;
        QDirIterator it(dataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
        entries.sort();
        return entries;
    };
    // Taken after the obstacle is set up and before the start, so the later comparison covers only
    // what run() did.
    const QStringList before = folderListing();

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    const StartupSequence::Outcome outcome = StartupSequence::run();
    // The first row's message has no %1. QString::arg() would print a warning about that, while
    // replace() just leaves the text as it is.
    QCOMPARE(outcome.fatalError, QString(message).replace(QStringLiteral("%1"), dataFolder));
    QVERIFY(!outcome.isLogin);
    QVERIFY(!outcome.rememberedLogins);
    QCOMPARE(folderListing(), before);
}

void TestStartupSequence::createdFilesAreTheUsersOnly_data()
{
    QTest::addColumn<bool>("olderFolder"); // else a first start

    QTest::newRow("first start") << false;
    // An older version made the folder 0755 and its stores 0644; their cut tails are
    // copied aside by this one.
    QTest::newRow("folder of an older version, stores damaged") << true;
}

void TestStartupSequence::createdFilesAreTheUsersOnly()
{
    QFETCH(bool, olderFolder);

    TempHome home;
    // The address leads to no socket, so the case neither reads nor changes the secret store of
    // the user who runs it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"); // no secret store
    // The modes must come from the program, not from a strict umask.
    const mode_t savedMask = ::umask(0);
    // The umask belongs to the whole process, and a failing QVERIFY returns early. The guard puts
    // the old mask back on either way out, so later cases aren't run with a mask of 0.
    const auto restoreMask = qScopeGuard([savedMask] { ::umask(savedMask); });
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    QStringList planted;
    if (olderFolder) {
        QVERIFY(QDir().mkpath(dataFolder));
        // These flags add up to 0755. The case expects the start to tighten the existing folder to
        // 0700.
        QVERIFY(QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                      | QFile::ExeOther));
        for (const char *store : {"offlinesaveadminlogindata.store", "outbox.store"}) {
            planted << dataFolder + QLatin1Char('/') + QLatin1String(store);
            // The text is no valid store content, so each store is expected to copy it to a file
            // of its own name ending in ".damaged". The list of expected files counts on both
            // copies.
            QVERIFY(writeTextFile(planted.last(), "not a frame"));
        }
    }

    StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    // The program's parts, made from it: the outbox opens its file in the data folder.
    AppRoot root(AppRoot::setupFrom(closedServices(), std::move(outcome), nullptr));
    // Enough accounts for a compaction: the data file is then the one the compaction wrote.
    LoginRecordStore *store = root.rememberedLogins();
    QVERIFY(store);
    // Made before the first account is saved, so a compaction that finishes early is still
    // counted.
    QSignalSpy compactions(store, &LoginRecordStore::compactionFinished);
    QFuture<WriteResult> last;
    for (int i = 0; i < 61; ++i)
        last = store->rememberAccount(QStringLiteral("cook%1@a.com").arg(i), QString());
    QTRY_VERIFY_WITH_TIMEOUT(last.isFinished(), 20000);
    // The count must be exactly 1. A change to when the store compacts may need another number of
    // accounts here.
    QTRY_COMPARE_WITH_TIMEOUT(compactions.count(), 1, 20000);
    QCOMPARE(compactions.at(0).at(0).toString(), QString());
    // Makes the exports folder and a file in it, so that a subfolder and its content are checked
    // as well.
    const ServedCsv::Written csv = ServedCsv::write(root.dataFolder(), QDate(2026, 12, 14), "kot_id\r\n");
    QVERIFY2(csv.ok(), qPrintable(csv.error));

    // The whole content of the folder by name. A new file that the program keeps there has to be
    // added, or the case fails.
    QStringList expected = {QStringLiteral("exports"),
                            QStringLiteral("exports/served-2026-12-14.csv"),
                            QStringLiteral("offlinesaveadminlogindata.lock"),
                            QStringLiteral("offlinesaveadminlogindata.store"),
                            QStringLiteral("outbox.lock"),
                            QStringLiteral("outbox.store")};
    if (olderFolder)
        expected << QStringLiteral("offlinesaveadminlogindata.store.damaged") << QStringLiteral("outbox.store.damaged");
    expected.sort();
    const auto listing = [&dataFolder] {
        QStringList names;
        QDirIterator it(dataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(dataFolder).relativeFilePath(it.next());
        names.sort();
        return names;
    };
    // The outbox opens on its own thread.
    QTRY_COMPARE(listing(), expected);

    QStringList modes;
    // A failing QVERIFY leaves only this lambda, not the test function. The mode is then missing
    // from the list, and the comparison at the end fails as well.
    const auto modeOf = [&modes](const QString &path, const QString &name) {
        struct stat status;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        // The mask drops the file type and keeps the permission bits, printed as four octal
        // digits: a plain file with st_mode 0100600 becomes "0600".
        modes << QStringLiteral("%1 %2").arg(name).arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    };
    // The iterator visits only what is inside the folder, so the folder itself is entered by hand
    // in both lists.
    QStringList expectedModes = {QStringLiteral(". 0700")};
    modeOf(dataFolder, QStringLiteral("."));
    QDirIterator it(dataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(dataFolder).relativeFilePath(path);
        // What an older version left stays as it was; the folder around it keeps it.
        if (planted.contains(path) && name != QStringLiteral("offlinesaveadminlogindata.store"))
            continue;
        // The remembered-login store is checked even where it was planted, because the compaction
        // has written it anew. The planted outbox.store is passed over, but both ".damaged" copies
        // are new files and are checked.
        modeOf(path, name);
        expectedModes << QStringLiteral("%1 %2").arg(name, it.fileInfo().isDir() ? "0700" : "0600");
    }
    modes.sort();
    expectedModes.sort();
    QCOMPARE(modes, expectedModes);
}

// Both rows store shop 42 and differ only in the flag, so any difference in sending comes from the
// login state.
void TestStartupSequence::rootSendsTheBoardsChangesThroughTheDataFoldersOutbox_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<bool>("signedIn");

    QTest::newRow("signed in") << QByteArray("[General]\nisLogin=true\nshopId=42\n") << true;
    QTest::newRow("signed out") << QByteArray("[General]\nisLogin=false\nshopId=42\n") << false;
}

void TestStartupSequence::rootSendsTheBoardsChangesThroughTheDataFoldersOutbox()
{
    QFETCH(QByteArray, preferences);
    QFETCH(bool, signedIn);

    TempHome home;
    QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini")), preferences));
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    const ServiceSettings::Result services = closedServices();
    QCOMPARE(services.error, QString());
    AppRoot root(AppRoot::setupFrom(services, StartupSequence::run(), nullptr));

    // The stored login reaches the parts.
    QCOMPARE(root.shop().shopId(), QStringLiteral("42"));
    QCOMPARE(root.signedInAtStart(), signedIn);
    // The outbox loads its file on another thread, so the case waits for that before it looks at
    // the sending state.
    QTRY_VERIFY(root.outbox().isLoaded());
    QCOMPARE(root.outbox().isSending(), signedIn);

    // Signed in, it is sent once it is on the disk; nobody answers at the back
    // office's address, so it stays to be tried again.
    if (signedIn)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waits for the back office")));
    root.changes().updateStatus(QStringLiteral("KOT-1"), QStringLiteral("77"), ItemStatus::Ready, root.shop().shopId(),
                                QStringLiteral("101"));
    // The boards' changes go through the one outbox, the one with the data folder's file.
    QCOMPARE(root.outbox().size(), 1);
    // A copy, so the address and shop id stay usable while the outbox goes on changing its
    // entries.
    const OutboxRecord change = root.outbox().entries().first().record;
    QCOMPARE(change.shopId, QStringLiteral("42"));
    QVERIFY2(change.url.startsWith(kClosedAddress + QStringLiteral("/")), qPrintable(change.url));
    // Polled, because the write happens in the background. Finding the address in the file shows
    // that the change would outlast the program.
    QTRY_VERIFY(fileContains(dataFolder + QStringLiteral("/outbox.store"), change.url.toUtf8()));

    if (signedIn) {
        // Nobody listens at the closed address, so the first try fails and is counted. The wait
        // ends at one attempt.
        QTRY_COMPARE(root.outbox().entries().first().record.attempts, 1);
    } else {
        // Kept, untried, until a sign-in starts the sending.
        root.outbox().sendDue();
        // Sending was asked for outright, and still the change is neither under way nor counted as
        // tried.
        QCOMPARE(root.outbox().entries().first().sending, false);
        QCOMPARE(root.outbox().entries().first().record.attempts, 0);
    }
    // Neither a failed try nor a signed-out board may lose the change.
    QCOMPARE(root.outbox().size(), 1);
}

QTEST_MAIN(TestStartupSequence)
#include "tst_startup_sequence.moc"
