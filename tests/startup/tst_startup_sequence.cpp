// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/boxes.h"
#include "screen/page_factory.h"
#include "settings/current_shop_id.h"
#include "settings/service_addresses.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>
#include <memory>

// Each case starts the program's start-up steps in a fresh temporary HOME, with a
// hand-written preference file, and checks the folder, the shop id and the root page.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void choosesRootPage_data();
    void choosesRootPage();
    void existingDataFolderIsNoError();
    void dataFolderThatCannotBeCreatedIsFatal();
    void storeThatCannotBeOpenedIsFatal_data();
    void storeThatCannotBeOpenedIsFatal();
};

void TestStartupSequence::cleanup()
{
    Boxes::closeAdminLoginData();
}

void TestStartupSequence::choosesRootPage_data()
{
    QTest::addColumn<QByteArray>("preferences"); // empty: no file at all
    QTest::addColumn<QString>("expectedLine");    // besides the data folder line; empty for none
    QTest::addColumn<QString>("rootPage");
    QTest::addColumn<QString>("shopId");

    QTest::newRow("first run") << QByteArray() << QString() << "LoginScreen" << "";
    QTest::newRow("logged in") << QByteArray("[General]\nisLogin=true\nshopId=42\n") << QString() << "HomeScreen"
                               << "42";
    QTest::newRow("logged in, no shop id") << QByteArray("[General]\nisLogin=true\n") << QString() << "HomeScreen"
                                           << "";
    QTest::newRow("logged out") << QByteArray("[General]\nisLogin=false\nshopId=42\n") << QString()
                                << "LoginScreen" << "42";
    QTest::newRow("terminal never chosen") << QByteArray("[General]\nshopId=7\n") << QString() << "LoginScreen"
                                           << "7";
    QTest::newRow("wrong-typed isLogin")
        << QByteArray("[General]\nisLogin=yes\nshopId=42\n")
        << "shared prefs error: \"isLogin\" holds \"yes\", which is not a boolean (true or false)" << "LoginScreen"
        << "";
    QTest::newRow("wrong-typed shopId after isLogin")
        << QByteArray("[General]\nisLogin=true\nshopId=@ByteArray(42)\n")
        << "shared prefs error: \"shopId\" holds a QByteArray value, which is not text" << "HomeScreen" << "";
}

void TestStartupSequence::choosesRootPage()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QString, expectedLine);
    QFETCH(QString, rootPage);
    QFETCH(QString, shopId);

    TempHome home;
    if (!preferences.isEmpty())
        QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini")), preferences));
    setCurrentShopId(QString());

    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    if (!expectedLine.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(expectedLine));
    // A home screen starts its fetches at once: send them nowhere.
    ServiceAddresses closed;
    closed.backOffice = closed.notify = closed.live = QStringLiteral("http://127.0.0.1:1");
    ServiceAddresses::setCurrent(closed);

    const StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    QCOMPARE(outcome.dataFolder, dataFolder);
    QVERIFY(QFileInfo(dataFolder).isDir());
    // The remembered-login store is open, its file created empty on a first run.
    QVERIFY(Boxes::getAdminLoginData());
    QCOMPARE(Boxes::getAdminLoginData()->length(), 0);
    QCOMPARE(QFileInfo(dataFolder + QStringLiteral("/offlinesaveadminlogindata.store")).size(), 0);
    QCOMPARE(currentShopId(), shopId);
    std::unique_ptr<QWidget> page(createRootPage(outcome.isLogin));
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
    const StartupSequence::Outcome outcome = StartupSequence::run();
    QVERIFY2(outcome.fatalError.startsWith(QStringLiteral("Cannot create the data folder ") + home.documentsPath()
                                           + QStringLiteral("/RavelmoorKDS: ")),
             qPrintable(outcome.fatalError));
    QVERIFY(!outcome.isLogin);
}

void TestStartupSequence::storeThatCannotBeOpenedIsFatal_data()
{
    QTest::addColumn<bool>("heldByAnotherCopy"); // else the store's file is a folder
    QTest::addColumn<QString>("message"); // %1: the data folder

    QTest::newRow("another copy holds the store") << true << "Ravelmoor KDS is already running for this user.";
    QTest::newRow("the store's file can't be read")
        << false << "Cannot open the remembered-login store %1/offlinesaveadminlogindata.store: Is a directory";
}

void TestStartupSequence::storeThatCannotBeOpenedIsFatal()
{
    QFETCH(bool, heldByAnotherCopy);
    QFETCH(QString, message);

    TempHome home;
    QVERIFY(writeTextFile(home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini")), "[General]\nisLogin=true\n"));
    const QString dataFolder = home.documentsPath() + QStringLiteral("/RavelmoorKDS");
    LoginRecordStore::OpenResult otherCopy;
    if (heldByAnotherCopy) {
        otherCopy = LoginRecordStore::open(dataFolder, Boxes::adminLoginDataName);
        QVERIFY(otherCopy.store);
    } else {
        QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("/offlinesaveadminlogindata.store")));
    }
    auto folderListing = [&dataFolder] {
        QStringList entries;
        QDirIterator it(dataFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next() + QLatin1Char(' ') + QString::number(it.fileInfo().size());
        entries.sort();
        return entries;
    };
    const QStringList before = folderListing();

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Data folder: ") + dataFolder));
    const StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString(message).replace(QStringLiteral("%1"), dataFolder));
    QVERIFY(!outcome.isLogin);
    QVERIFY(!Boxes::getAdminLoginData());
    QCOMPARE(folderListing(), before);
}

QTEST_MAIN(TestStartupSequence)
#include "tst_startup_sequence.moc"
