// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/typeface.h"
#include "demo_backoffice.h"
#include "offline_store/frame_codec.h"
#include "offline_store/login_record_store.h"
#include "screen/main_window.h"
#include "screen/page_factory.h"
#include "screen/sign_in/login_screen.h"
#include "settings/login_preferences.h"
#include "settings/service_addresses.h"
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"
#include "test_pages.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <memory>
#include <zlib.h>

// What the program does with settings and files it can't use: service addresses
// that are no addresses, a preference file that can't be read, a remembered-login
// store that is damaged. It says so in one line, and it never throws away what it
// could not read before the user has signed in again.
class TestBadFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void malformedAddressStopsTheProgram_data();
    void malformedAddressStopsTheProgram();
    void unusablePreferenceFileIsKeptUntilSignIn_data();
    void unusablePreferenceFileIsKeptUntilSignIn();
    void unreadableStoreRecordStopsTheProgram();
    void garbageStoreFileIsCutButKept();

private:
    struct Run
    {
        // Stays -1 when the program timed out or crashed, which matches none of the codes the
        // tests expect (2 and 3).
        int exitCode = -1;
        QString err;
    };
    static Run runProgram(const QStringList &arguments, const QStringList &environment = {});
    static QByteArray bytesOf(const QString &path);
    static QMap<QString, QByteArray> folderContents(const QString &folder);

    // One demo back office serves the whole class; a test that talks to it calls reset() first.
    std::unique_ptr<DemoBackOffice> m_demo;
};

namespace {
const QString kPreferences = QStringLiteral("Ravelmoor/RavelmoorKDS.ini");
// Begins with a slash because it is appended directly to dataFolderOf().
const QString kStoreFile = QStringLiteral("/offlinesaveadminlogindata.store");

QString dataFolderOf(const TempHome &home)
{
    return home.documentsPath() + QStringLiteral("/RavelmoorKDS");
}
} // namespace

void TestBadFiles::initTestCase()
{
    // load() returns its error as text, so an empty string means it worked.
    QCOMPARE(Typeface::load(), QString());
    m_demo = std::make_unique<DemoBackOffice>();
    QVERIFY2(m_demo->isRunning(), qPrintable(m_demo->errorString()));
}

// Runs the real executable as a child process and collects its exit code and error output. The
// environment is copied at each call, so variables set in this process beforehand reach the child.
TestBadFiles::Run TestBadFiles::runProgram(const QStringList &arguments, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Entries have the form NAME=value. Only the first "=" separates: "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KDS_EXECUTABLE), arguments);
    Run run;
    // False after 30 seconds, and also when the program could not be started. The second wait lets
    // the killed process end before its QProcess is destroyed; the caller then gets the untouched
    // Run with exit code -1.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned into
    // -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray TestBadFiles::bytesOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that can't be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Maps each file's path to its bytes. Comparing two such maps shows files that were added, removed
// or changed; empty folders don't appear in them.
QMap<QString, QByteArray> TestBadFiles::folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Without QDir::Hidden the iterator would pass over dot files, and a change there would go
    // unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(path, bytesOf(path));
    }
    return contents;
}

void TestBadFiles::malformedAddressStopsTheProgram_data()
{
    QTest::addColumn<QByteArray>("servicesFile"); // empty: none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // %1: the services file

    QTest::newRow("services file, no scheme")
        << QByteArray("backoffice=127.0.0.1:8080\n") << QStringList()
        << "Invalid back office address \"127.0.0.1:8080\" from key \"backoffice\" of %1: expected http:// or "
           "https:// followed by a host, for example http://127.0.0.1:8080";
    // The space after the comma is in the file but not in the expected line: the value is taken as
    // a list of two and shown joined by a bare comma.
    QTest::newRow("services file, a list where an address goes")
        << QByteArray("notify=http://a:1, http://b:2\n") << QStringList()
        << "Invalid order notification address \"http://a:1,http://b:2\" from key \"notify\" of %1: expected "
           "http:// or https:// followed by a host, for example http://127.0.0.1:8080";
    // No services file is written for this row, and the message names the option as the source
    // instead of a file and key.
    QTest::newRow("option with a query")
        << QByteArray() << QStringList{"--live-url", "http://127.0.0.1:50001/?shopId=42"}
        << "Invalid live updates address \"http://127.0.0.1:50001/?shopId=42\" from option --live-url: expected "
           "http:// or https:// followed by a host, for example http://127.0.0.1:8080";
}

void TestBadFiles::malformedAddressStopsTheProgram()
{
    QFETCH(QByteArray, servicesFile);
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    TempHome home;
    const QString services = home.configPath(QStringLiteral("Ravelmoor/services.ini"));
    if (!servicesFile.isEmpty())
        QVERIFY(writeTextFile(services, servicesFile));
    // Taken after the services file is written, so that the comparison at the end covers that file
    // too.
    const QMap<QString, QByteArray> before = folderContents(home.path());

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 2);
    // The whole error output is compared, so one line more or less fails the row.
    QCOMPARE(run.err, line.arg(services) + QLatin1Char('\n'));
    // Nothing written, nothing changed.
    QCOMPARE(folderContents(home.path()), before);
}

void TestBadFiles::unusablePreferenceFileIsKeptUntilSignIn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("reason"); // %1: the file's path

    // The section header is never closed and some bytes are not valid UTF-8. The text does hold
    // "isLogin=true", yet the test expects start-up to come up signed out.
    QTest::newRow("garbage") << QByteArray("[General\nisLogin=true\n\x01\x02\xff\xfe shopId 42\n") << false
                             << "%1 is not a valid preference file";
    // The file's bytes don't matter: nobody, root included, may read it.
    QTest::newRow("unreadable") << QByteArray() << true << "cannot read %1: permission denied";
}

void TestBadFiles::unusablePreferenceFileIsKeptUntilSignIn()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, unreadable);
    QFETCH(QString, reason);

    TempHome home;
    const QString path = home.configPath(kPreferences);
    if (unreadable)
        QVERIFY(linkUnreadableFile(path));
    else
        QVERIFY(writeTextFile(path, file));
    // Empty in the garbage row, where the path is a plain file; only the unreadable row compares
    // it later.
    const QString linkTarget = QFileInfo(path).symLinkTarget();
    QVERIFY(m_demo->reset());

    // ignoreMessage() is also an expectation: the test fails if an announced line is never
    // printed.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolderOf(home)));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("shared prefs error: ") + reason.arg(path)));
    // Start-up runs inside the test process here, so that its outcome can be handed to the real
    // screens below. An unusable preference file is reported but isn't fatal.
    StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    QVERIFY(!outcome.isLogin);
    // The parts and the first page as the program makes them from what start-up found.
    ServiceSettings::Result services;
    services.addresses = m_demo->addresses();
    // The outcome is moved away here, so whatever the test wants to know of it has to be checked
    // before this line.
    AppRoot root(AppRoot::setupFrom(services, std::move(outcome), nullptr));
    PageFactory pages(pageParts(root));
    // Locals are destroyed in reverse order: the window goes first, then the pages, the root and
    // last the temporary home they all work in.
    auto window = std::make_unique<MainWindow>(pages.rootPage(root.signedInAtStart()), root.kitchen());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The cast gives null for any other page, so this also checks that the program starts with the
    // sign-in page.
    auto *login = qobject_cast<LoginScreen *>(window->pageStack()->rootPage());
    QVERIFY(login);

    // A refused and a failed sign-in write nothing: the file is as it was.
    auto signIn = [&](const QString &password) {
        // keyClicks() adds to what is in the field, and an earlier attempt may have left its text
        // there.
        login->emailField()->clear();
        login->passwordField()->clear();
        QTest::keyClicks(login->emailField(), QStringLiteral("chef@harbourbistro.test"));
        QTest::keyClicks(login->passwordField(), password);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    };
    signIn(QStringLiteral("wrong"));
    // The attempt has to be over before the next one types into the same fields.
    QTRY_VERIFY(!login->isLoading());
    // The fault is meant for one request: the last sign-in below has to succeed without
    // clearFaults() in between.
    QVERIFY(m_demo->addFault({{"endpoint", "login"}, {"kind", "status"}, {"status", 500}}));
    QTest::ignoreMessage(QtWarningMsg, "login error : the server answered with status 500");
    signIn(QStringLiteral("Harbour-Galley-7"));
    QTRY_VERIFY(!login->isLoading());
    // Still just the sign-in page, so neither attempt opened another one.
    QCOMPARE(window->pageStack()->count(), 1);
    // These bytes can't be read and compared, so the link stands in for them: had the program put
    // a plain file in its place, symLinkTarget() would be empty. The row ends here, without the
    // successful sign-in.
    if (unreadable) {
        // Still the file it was, not replaced by one the program wrote.
        QCOMPARE(QFileInfo(path).symLinkTarget(), linkTarget);
        return;
    }
    QCOMPARE(bytesOf(path), file);

    // Signing in again is what replaces it, with a file that reads.
    signIn(QStringLiteral("Harbour-Galley-7"));
    // The successful sign-in puts a second page on top of the sign-in page.
    QTRY_COMPARE(window->pageStack()->count(), 2);
    // Retried because the preferences may be written a moment after the page opens. The shop is
    // compared only once this value reads true.
    QTRY_VERIFY(LoginPreferences::readBool(LoginPreferences::isLoginKey));
    QCOMPARE(LoginPreferences::readText(LoginPreferences::shopIdKey), QStringLiteral("HB-07"));
}

void TestBadFiles::unreadableStoreRecordStopsTheProgram()
{
    TempHome home;
    const QString store = dataFolderOf(home) + kStoreFile;
    // A good account, then a value of a type this program doesn't know under a
    // correct checksum: not damage to cut, but a file to leave alone.
    QByteArray body = QByteArray::fromHex("0001000000"
                                          "03")
                      + QByteArray(8, '\0');
    // Room for the frame's length, which is filled in once the body's size is known.
    QByteArray frame(4, '\0');
    // The length counts the whole frame: 4 bytes for itself, the body and 4 for the checksum. The
    // body here has 6 + 8 = 14 bytes, so the length is 22.
    qToLittleEndian(quint32(body.size() + 8), frame.data());
    frame += body;
    char checksum[4];
    // The checksum covers the length and the body, so it must be computed after both are in place
    // and before it is itself appended.
    qToLittleEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()))),
                    checksum);
    // Also fixes the offset in the expected message: the bad frame begins at good.size().
    const QByteArray good = FrameCodec::encodeValue(StoreKey::integer(0), AccountFields{"a@x.com", QString()});
    // The size is given because the checksum is raw bytes, with no terminating zero and possibly a
    // zero among them.
    const QByteArray file = good + frame + QByteArray(checksum, 4);
    QVERIFY(writeTextFile(store, file));
    const QMap<QString, QByteArray> before = folderContents(home.documentsPath());

    const Run run = runProgram({});
    // A different code from the 2 that a malformed address ends with.
    QCOMPARE(run.exitCode, 3);
    // The toolkit may add lines of its own around them.
    QVERIFY2(run.err.contains(QStringLiteral("Data folder: %1\n").arg(dataFolderOf(home))), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("Cannot open the remembered-login store %1: the frame at offset %2 can't "
                                             "be read: value type 3, which this program cannot read\n")
                                  .arg(store)
                                  .arg(good.size())),
             qPrintable(run.err));
    // This covers the good account's frame as well, and a ".damaged" copy beside the store would
    // show up as an added file.
    QCOMPARE(folderContents(home.documentsPath()), before);
}

void TestBadFiles::garbageStoreFileIsCutButKept()
{
    TempHome home;
    const QString store = dataFolderOf(home) + kStoreFile;
    const QByteArray good = FrameCodec::encodeValue(StoreKey::integer(0), AccountFields{"a@x.com", QString()});
    const QByteArray garbage("this is not a remembered-login store, but it may be something someone needs\n");
    QVERIFY(writeTextFile(store, good + garbage));

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolderOf(home)));
    // A pattern, because the reason (".+") is left open. The path is escaped since its dots would
    // otherwise match any character. Offset and byte count must fit: the good frame's size, then
    // the garbage's.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Recovered the remembered-login store %1: .+ at offset %2; "
                                                           "kept 1 frames and cut the %3 bytes from there on$")
                                                .arg(QRegularExpression::escape(store))
                                                .arg(good.size())
                                                .arg(garbage.size())));
    StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    // Checked before the next line goes through it; a recovered store is still handed over for
    // use.
    QVERIFY(outcome.rememberedLogins);
    QCOMPARE(outcome.rememberedLogins->accounts().size(), 1);
    // The file is cut back to exactly the one good frame.
    QCOMPARE(bytesOf(store), good);
    // What was cut is still on the disk, beside the store.
    QCOMPARE(bytesOf(store + QStringLiteral(".damaged")), garbage);

    // A second damage never replaces the first copy.
    outcome.rememberedLogins.reset();
    QVERIFY(writeTextFile(store, good + "\x01\x02\x03"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolderOf(home)));
    // Only the start of the line is matched here; its details were checked for the first damage.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Recovered the remembered-login store ")));
    // The outcome is a temporary, so the store it holds is gone again before the files are read
    // below.
    QCOMPARE(StartupSequence::run().fatalError, QString());
    QCOMPARE(bytesOf(store + QStringLiteral(".damaged")), garbage);
    // The first copy keeps its name and content, and the next one gets a number after it.
    QCOMPARE(bytesOf(store + QStringLiteral(".damaged.1")), QByteArray("\x01\x02\x03"));
}

// One test shows a window and clicks in it, so the class needs a full widget application.
QTEST_MAIN(TestBadFiles)
#include "tst_bad_files.moc"
