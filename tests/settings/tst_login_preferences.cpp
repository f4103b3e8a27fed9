// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/login_preferences.h"
#include "temp_home.h"

#include <QFile>
#include <QTest>

// The preference file is INI, which keeps no types: these cases pin down how its
// hand-written text is read.
class TestLoginPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBool_data();
    void readBool();
    void readText_data();
    void readText();
    void writtenTextComesBackExactly_data();
    void writtenTextComesBackExactly();
    void removeAllLeavesServiceAddresses();
    void unreadableFileIsAnError_data();
    void unreadableFileIsAnError();
};

namespace {
QString preferencesPath(const TempHome &home)
{
    return home.configPath(QStringLiteral("Ravelmoor/RavelmoorKDS.ini"));
}
} // namespace

void TestLoginPreferences::readBool_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("expected");

    QTest::newRow("absent") << QByteArray("[General]\nshopId=4\n") << false << false;
    QTest::newRow("true") << QByteArray("[General]\nisLogin=true\n") << false << true;
    QTest::newRow("false") << QByteArray("[General]\nisLogin=false\n") << false << false;
    QTest::newRow("quoted true") << QByteArray("[General]\nisLogin=\"true\"\n") << false << true;
    QTest::newRow("capitalised") << QByteArray("[General]\nisLogin=True\n") << true << false;
    QTest::newRow("number") << QByteArray("[General]\nisLogin=1\n") << true << false;
    QTest::newRow("list") << QByteArray("[General]\nisLogin=true,false\n") << true << false;
    QTest::newRow("typed integer") << QByteArray("[General]\nisLogin=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n") << true
                                   << false;
}

void TestLoginPreferences::readBool()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, throws);
    QFETCH(bool, expected);

    TempHome home;
    QVERIFY(writeTextFile(preferencesPath(home), file));
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(PreferenceError, LoginPreferences::readBool(LoginPreferences::isLoginKey));
        return;
    }
    QCOMPARE(LoginPreferences::readBool(LoginPreferences::isLoginKey), expected);
}

void TestLoginPreferences::readText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absent") << QByteArray("[General]\nisLogin=true\n") << false << QString();
    QTest::newRow("plain") << QByteArray("[General]\nterminalCatIds=12\n") << false << "12";
    QTest::newRow("quoted with blanks") << QByteArray("[General]\nterminalCatIds=\"3, 12\"\n") << false << "3, 12";
    QTest::newRow("unquoted list") << QByteArray("[General]\nterminalCatIds=3,12\n") << false << "3,12";
    QTest::newRow("typed bytes") << QByteArray("[General]\nterminalCatIds=@ByteArray(3)\n") << true << QString();
}

void TestLoginPreferences::readText()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, throws);
    QFETCH(QString, expected);

    TempHome home;
    QVERIFY(writeTextFile(preferencesPath(home), file));
    if (throws) {
        QVERIFY_THROWS_EXCEPTION(PreferenceError, LoginPreferences::readText(LoginPreferences::terminalCatIdsKey));
        return;
    }
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalCatIdsKey), expected);
}

void TestLoginPreferences::writtenTextComesBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ids with blanks") << " 3, 12,7 ";
    QTest::newRow("empty") << "";
    QTest::newRow("looks like a boolean") << "true";
    QTest::newRow("looks typed") << "@Variant(x)";
    QTest::newRow("quotes and non-ASCII") << "Grill \"Süd\"; 5";
}

void TestLoginPreferences::writtenTextComesBackExactly()
{
    QFETCH(QString, text);
    TempHome home;
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, text);
    QCOMPARE(LoginPreferences::readText(LoginPreferences::terminalNameKey, QStringLiteral("absent")), text);
    QVERIFY(QFile::exists(preferencesPath(home)));
}

void TestLoginPreferences::removeAllLeavesServiceAddresses()
{
    TempHome home;
    const QString services = home.configPath(QStringLiteral("Ravelmoor/services.ini"));
    QVERIFY(writeTextFile(services, "backoffice=http://10.1.1.1:8080\n"));
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
    LoginPreferences::writeText(LoginPreferences::shopIdKey, QStringLiteral("42"));
    LoginPreferences::writeText(LoginPreferences::terminalNameKey, QStringLiteral("Grill"));
    LoginPreferences::writeText(LoginPreferences::terminalCatIdsKey, QStringLiteral("3,12"));
    LoginPreferences::writeText(LoginPreferences::expoStationsKey,
                                QStringLiteral(R"([{"terminal_name":"Grill","food_category_id":"1,2"}])"));

    LoginPreferences::writeBool(LoginPreferences::isLoginKey, false);
    LoginPreferences::removeAll(true);

    // A logout forgets the expo's choice with the rest.
    for (const QString &key :
         {LoginPreferences::isLoginKey, LoginPreferences::shopIdKey, LoginPreferences::terminalNameKey,
          LoginPreferences::terminalCatIdsKey, LoginPreferences::expoStationsKey})
        QCOMPARE(LoginPreferences::readText(key, QStringLiteral("absent")), QStringLiteral("absent"));
    QFile file(services);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("backoffice=http://10.1.1.1:8080\n"));
}

void TestLoginPreferences::unreadableFileIsAnError_data()
{
    QTest::addColumn<bool>("folder");    // else: a file nobody may read
    QTest::addColumn<QString>("reason"); // %1: the file's path

    QTest::newRow("no read permission") << false << "cannot read %1: permission denied";
    QTest::newRow("a folder in its place") << true << "cannot read %1";
}

void TestLoginPreferences::unreadableFileIsAnError()
{
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    TempHome home;
    const QString path = preferencesPath(home);
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(linkUnreadableFile(path));
    try {
        LoginPreferences::readBool(LoginPreferences::isLoginKey);
        QFAIL("an unreadable file read as an empty one");
    } catch (const PreferenceError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason.arg(path));
    }
}

QTEST_GUILESS_MAIN(TestLoginPreferences)
#include "tst_login_preferences.moc"
