// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/pickup_settings.h"
#include "temp_home.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The pick-up screen's settings as a kitchen writes them by hand in kitchen.ini; the
// file is only ever read.
class TestPickupSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFile_data();
    void readsTheFile();
    void noFileGivesTheDefaults();
};

void TestPickupSettings::readsTheFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("keepMinutes");
    QTest::addColumn<QStringList>("orderTypes");
    QTest::addColumn<bool>("withSound");
    QTest::addColumn<ThemeName>("theme");

    const QStringList defaults = PickupSettings::defaultOrderTypes();
    QTest::newRow("none of its keys") << QByteArray("[General]\nchime=false\n") << 10 << defaults << false
                                      << ThemeName::Light;
    QTest::newRow("every key") << QByteArray("[General]\npickupKeepMinutes=25\npickupOrderTypes=take away, dine in\n"
                                             "pickupSound=SOUND\n")
                               << 25 << QStringList{"take away", "dine in"} << true << ThemeName::Light;
    QTest::newRow("the kitchen's theme") << QByteArray("[General]\ntheme=high-contrast\n") << 10 << defaults << false
                                         << ThemeName::HighContrast;
    QTest::newRow("a theme it doesn't know")
        << QByteArray("[General]\ntheme=sepia\n") << 10 << defaults << false << ThemeName::Light;
    QTest::newRow("quoted list") << QByteArray("[General]\npickupOrderTypes=\"home delivery,other\"\n") << 10
                                 << QStringList{"home delivery", "other"} << false << ThemeName::Light;
    QTest::newRow("one type") << QByteArray("[General]\npickupOrderTypes=home delivery\n") << 10
                              << QStringList{"home delivery"} << false << ThemeName::Light;
    QTest::newRow("keep minutes too low")
        << QByteArray("[General]\npickupKeepMinutes=0\n") << 10 << defaults << false << ThemeName::Light;
    QTest::newRow("keep minutes too high")
        << QByteArray("[General]\npickupKeepMinutes=241\n") << 10 << defaults << false << ThemeName::Light;
    QTest::newRow("keep minutes not a number")
        << QByteArray("[General]\npickupKeepMinutes=soon\n") << 10 << defaults << false << ThemeName::Light;
    QTest::newRow("an empty list of types")
        << QByteArray("[General]\npickupOrderTypes=\n") << 10 << defaults << false << ThemeName::Light;
    QTest::newRow("a sound file that isn't there")
        << QByteArray("[General]\npickupSound=/nowhere/ding.wav\n") << 10 << defaults << false << ThemeName::Light;
}

void TestPickupSettings::readsTheFile()
{
    QFETCH(QByteArray, text);
    QFETCH(int, keepMinutes);
    QFETCH(QStringList, orderTypes);
    QFETCH(bool, withSound);
    QFETCH(ThemeName, theme);

    QTemporaryDir folder;
    const QString sound = folder.filePath(QStringLiteral("ready.wav"));
    QVERIFY(writeTextFile(sound, "RIFF"));
    const QString path = folder.filePath(QStringLiteral("kitchen.ini"));
    const QByteArray written = QByteArray(text).replace("SOUND", sound.toUtf8());
    QVERIFY(writeTextFile(path, written));

    const PickupSettings settings = PickupSettings::read(path);
    QCOMPARE(settings.keepMinutes, keepMinutes);
    QCOMPARE(settings.orderTypes, orderTypes);
    QCOMPARE(settings.soundFile, withSound ? sound : QString());
    QCOMPARE(settings.theme, theme);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
}

void TestPickupSettings::noFileGivesTheDefaults()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kitchen.ini"));
    const PickupSettings settings = PickupSettings::read(path);
    QCOMPARE(settings.keepMinutes, PickupSettings::defaultKeepMinutes);
    QCOMPARE(settings.orderTypes, PickupSettings::defaultOrderTypes());
    QVERIFY(settings.soundFile.isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestPickupSettings)
#include "tst_pickup_settings.moc"
