#include "screen/root_page.h"
#include "settings/current_shop_id.h"
#include "startup/startup_sequence.h"
#include "temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <memory>

// Each case starts the program's start-up steps in a fresh temporary HOME, with a
// hand-written preference file, and checks the folder, the shop id and the root page.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesRootPage_data();
    void choosesRootPage();
    void existingDataFolderIsNoError();
    void dataFolderThatCannotBeCreatedIsFatal();
};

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
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    const StartupSequence::Outcome outcome = StartupSequence::run();
    QCOMPARE(outcome.fatalError, QString());
    QCOMPARE(outcome.dataFolder, dataFolder);
    QVERIFY(QFileInfo(dataFolder).isDir());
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

QTEST_MAIN(TestStartupSequence)
#include "tst_startup_sequence.moc"
