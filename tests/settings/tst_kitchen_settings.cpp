// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/kitchen_settings.h"
#include "settings/login_preferences.h"
#include "temp_home.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <functional>

// The kitchen's own settings file: hand-edited values, each read or, when bad,
// replaced by its default with one line that names it; changes made in the program
// apply at once, are announced once and are there at the next start.
class TestKitchenSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so no row sees a file that an earlier row wrote.
    void init();
    void cleanup();

    void defaultsWithoutAFile();
    void handEditedValues_data();
    void handEditedValues();
    void changesApplyAtOnceAndLast();
    void valuesOutOfRangeAreBroughtIn();
    void logoutKeepsThem();
    void lateAfterFollowsTheSetting();
    void handEditedHighlightWords_data();
    void handEditedHighlightWords();
    void highlightWordsChangeAtOnceAndLast();
    void language_data();
    void language();
    void languageChangeAppliesAtTheNextStart();

private:
    // Valid only between init and cleanup, since it goes through m_home. logoutKeepsThem also
    // relies on this being the same file as KitchenSettings::defaultFilePath() while the temporary
    // home is in place.
    QString filePath() const { return m_home->configPath(QStringLiteral("Ravelmoor/kitchen.ini")); }
    std::unique_ptr<TempHome> m_home;
};

namespace {

// Each setting's value as a number (booleans as 0 and 1), by file key.
int valueOf(const KitchenSettings &settings, const QString &key)
{
    // The table is rebuilt on each call, so its lambdas can hold the settings by reference. A new
    // setting needs an entry here before the data rows or the change list can use it.
    const QHash<QString, std::function<int()>> readers = {
        {KitchenSettings::chimeKey, [&] { return int(settings.chimeEnabled()); }},
        {KitchenSettings::chimeVolumeKey, [&] { return settings.chimeVolumePercent(); }},
        {KitchenSettings::warnAfterKey, [&] { return settings.warnAfterMinutes(); }},
        {KitchenSettings::lateAfterKey, [&] { return settings.lateAfterMinutes(); }},
        {KitchenSettings::textSizeKey, [&] { return settings.textSizePercent(); }},
        {KitchenSettings::fullScreenKey, [&] { return int(settings.fullScreen()); }},
        {KitchenSettings::allDayCountsKey, [&] { return int(settings.allDayCountsShown()); }},
        {KitchenSettings::undoSecondsKey, [&] { return settings.undoSeconds(); }},
        {KitchenSettings::liveRefreshKey, [&] { return settings.liveRefreshSeconds(); }},
        {KitchenSettings::stuckAfterKey, [&] { return settings.stuckAfterMinutes(); }},
        {KitchenSettings::themeKey, [&] { return int(settings.theme()); }},
    };
    // A key missing from the table yields an empty std::function, and calling that throws
    // std::bad_function_call, so a mistyped key stops the test instead of comparing as 0.
    return readers.value(key)();
}

} // namespace

void TestKitchenSettings::init()
{
    // The home has to exist before the test body asks for filePath().
    m_home = std::make_unique<TempHome>();
    // Turns each settings warning that a test did not announce with ignoreMessage into a failure,
    // so rows with no expected line also prove that nothing was reported. Qt Test forgets the
    // pattern after each test function, hence its place in init.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^kitchen settings: ")));
}

void TestKitchenSettings::cleanup()
{
    // Without this reset, the assignment in init would build the next home before the previous one
    // was destroyed.
    m_home.reset();
}

void TestKitchenSettings::defaultsWithoutAFile()
{
    // The temporary home is new and holds no kitchen.ini. The pattern set in init makes this also
    // a check that a missing file is accepted without a warning.
    const KitchenSettings settings(filePath());
    QCOMPARE(settings.chimeEnabled(), true);
    QCOMPARE(settings.chimeVolumePercent(), 100);
    QCOMPARE(settings.warnAfterMinutes(), KitchenSettings::warnAfterOff);
    QCOMPARE(settings.lateAfterMinutes(), 15);
    QCOMPARE(settings.textSizePercent(), 100);
    QCOMPARE(settings.fullScreen(), false);
    QCOMPARE(settings.allDayCountsShown(), false);
    QCOMPARE(settings.undoSeconds(), 5);
    QCOMPARE(settings.liveRefreshSeconds(), 30);
    QCOMPARE(settings.stuckAfterMinutes(), 10);
    QCOMPARE(settings.theme(), ThemeName::Light);
    // The comparison covers order and letter case as well as content. The extra parentheses keep
    // the commas inside the braces from being taken as separators between the macro's arguments.
    QCOMPARE(settings.highlightWords(), (QStringList{"allergy", "allergic", "nut", "peanut", "gluten", "dairy",
                                                     "lactose", "shellfish", "egg", "soy", "sesame"}));
    // Reading writes nothing.
    QVERIFY(!QFile::exists(filePath()));
}

void TestKitchenSettings::handEditedValues_data()
{
    // Each row gives a key, the raw text to put after its equals sign, the number valueOf should
    // return and the full warning expected.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("line"); // empty: the value is good

    // The warning has to match to the letter, so the caller passes the shown value with its quotes
    // and the fallback as the file would spell it. For undoSeconds and 61 the result reads:
    // kitchen settings: undoSeconds = "61" is not valid, using 5.
    const auto bad = [](const char *key, const char *shown, const char *fallback) {
        return QStringLiteral("kitchen settings: %1 = %2 is not valid, using %3")
            .arg(QLatin1String(key), QLatin1String(shown), QLatin1String(fallback));
    };
    QTest::newRow("chime off") << "chime" << QByteArray("false") << 0 << QString();
    QTest::newRow("chime in capitals") << "chime" << QByteArray("TRUE") << 1 << QString();
    // The fallback is true, which reads back as 1 and could pass for a parsed value, so it is the
    // warning that shows the text was refused.
    QTest::newRow("chime maybe") << "chime" << QByteArray("maybe") << 1 << bad("chime", "\"maybe\"", "true");
    // Only the words are accepted for a boolean: 0 is refused and the chime stays on, although
    // valueOf itself reports booleans as 0 and 1.
    QTest::newRow("chime as a number") << "chime" << QByteArray("0") << 1 << bad("chime", "\"0\"", "true");
    QTest::newRow("volume") << "chimeVolumePercent" << QByteArray("40") << 40 << QString();
    QTest::newRow("volume silent") << "chimeVolumePercent" << QByteArray("0") << 0 << QString();
    // A bad value in the file is replaced by the default, not moved to the nearest limit. For the
    // volume both are 100, so this row can't tell them apart; the undoSeconds row with 61 can, as
    // it gives 5 and not 60.
    QTest::newRow("volume too loud") << "chimeVolumePercent" << QByteArray("140") << 100
                                     << bad("chimeVolumePercent", "\"140\"", "100");
    // The word in either case and the number 0 all mean off, which valueOf reports as 0.
    QTest::newRow("warn after off") << "warnAfterMinutes" << QByteArray("off") << 0 << QString();
    QTest::newRow("warn after OFF") << "warnAfterMinutes" << QByteArray("OFF") << 0 << QString();
    QTest::newRow("warn after 0") << "warnAfterMinutes" << QByteArray("0") << 0 << QString();
    QTest::newRow("warn after 10") << "warnAfterMinutes" << QByteArray(" 10 ") << 10 << QString();
    // The fallback is named as "off" in the warning, although the value compared is 0.
    QTest::newRow("warn after negative") << "warnAfterMinutes" << QByteArray("-3") << 0
                                         << bad("warnAfterMinutes", "\"-3\"", "off");
    QTest::newRow("late after 20") << "lateAfterMinutes" << QByteArray("20") << 20 << QString();
    QTest::newRow("late after 240") << "lateAfterMinutes" << QByteArray("240") << 240 << QString();
    // Zero means off for warnAfterMinutes, but here it is out of range and brings back the default
    // of 15.
    QTest::newRow("late after 0") << "lateAfterMinutes" << QByteArray("0") << 15
                                  << bad("lateAfterMinutes", "\"0\"", "15");
    QTest::newRow("late after a fraction")
        << "lateAfterMinutes" << QByteArray("12.5") << 15 << bad("lateAfterMinutes", "\"12.5\"", "15");
    // QSettings reads an unquoted value with a comma as a list of strings, so this covers a value
    // that does not arrive as one string. The warning must still show it as it was typed.
    QTest::newRow("late after a list") << "lateAfterMinutes" << QByteArray("12,20") << 15
                                       << bad("lateAfterMinutes", "\"12,20\"", "15");
    // A key with nothing after the equals sign counts as a bad value and is reported, unlike an
    // absent key, which takes its default silently.
    QTest::newRow("late after empty") << "lateAfterMinutes" << QByteArray("") << 15
                                      << bad("lateAfterMinutes", "\"\"", "15");
    QTest::newRow("text size 150") << "textSizePercent" << QByteArray("150") << 150 << QString();
    QTest::newRow("text size too small") << "textSizePercent" << QByteArray("90") << 100
                                         << bad("textSizePercent", "\"90\"", "100");
    QTest::newRow("text size with a sign")
        << "textSizePercent" << QByteArray("150%") << 100 << bad("textSizePercent", "\"150%\"", "100");
    QTest::newRow("full screen") << "fullScreen" << QByteArray("true") << 1 << QString();
    QTest::newRow("full screen yes") << "fullScreen" << QByteArray("yes") << 0 << bad("fullScreen", "\"yes\"", "false");
    QTest::newRow("all-day counts") << "allDayCounts" << QByteArray("true") << 1 << QString();
    QTest::newRow("undo at once") << "undoSeconds" << QByteArray("0") << 0 << QString();
    QTest::newRow("undo 60") << "undoSeconds" << QByteArray("60") << 60 << QString();
    // 60 is still accepted and 61 is not; the result is the default of 5 and not the nearest
    // limit.
    QTest::newRow("undo too long") << "undoSeconds" << QByteArray("61") << 5 << bad("undoSeconds", "\"61\"", "5");
    QTest::newRow("undo negative") << "undoSeconds" << QByteArray("-1") << 5 << bad("undoSeconds", "\"-1\"", "5");
    QTest::newRow("refresh off") << "liveRefreshSeconds" << QByteArray("off") << 0 << QString();
    QTest::newRow("refresh 0") << "liveRefreshSeconds" << QByteArray("0") << 0 << QString();
    QTest::newRow("refresh 5") << "liveRefreshSeconds" << QByteArray("5") << 5 << QString();
    QTest::newRow("refresh an hour") << "liveRefreshSeconds" << QByteArray("3600") << 3600 << QString();
    // Off, 5 and 3600 are accepted, while 1 and 3601 fall back to 30. A positive number that is
    // too small does not turn the refresh off when it comes from the file.
    QTest::newRow("refresh every second")
        << "liveRefreshSeconds" << QByteArray("1") << 30 << bad("liveRefreshSeconds", "\"1\"", "30");
    QTest::newRow("refresh too rare") << "liveRefreshSeconds" << QByteArray("3601") << 30
                                      << bad("liveRefreshSeconds", "\"3601\"", "30");
    QTest::newRow("stuck after 1") << "stuckAfterMinutes" << QByteArray("1") << 1 << QString();
    QTest::newRow("stuck after a day") << "stuckAfterMinutes" << QByteArray("1440") << 1440 << QString();
    QTest::newRow("stuck after 0") << "stuckAfterMinutes" << QByteArray("0") << 10
                                   << bad("stuckAfterMinutes", "\"0\"", "10");
    QTest::newRow("theme dark") << "theme" << QByteArray("dark") << int(ThemeName::Dark) << QString();
    QTest::newRow("theme high contrast") << "theme" << QByteArray("high-contrast") << int(ThemeName::HighContrast)
                                         << QString();
    QTest::newRow("theme light") << "theme" << QByteArray("light") << int(ThemeName::Light) << QString();
    // Theme words must be in lower case, unlike TRUE and OFF above, so "Dark" gives the light
    // theme and a warning.
    QTest::newRow("theme in capitals") << "theme" << QByteArray("Dark") << int(ThemeName::Light)
                                       << bad("theme", "\"Dark\"", "light");
    QTest::newRow("theme unknown") << "theme" << QByteArray("purple") << int(ThemeName::Light)
                                   << bad("theme", "\"purple\"", "light");
}

void TestKitchenSettings::handEditedValues()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QFETCH(QString, line);

    // The other keys are good, so any line comes from this one.
    QByteArray file = "[General]\n";
    // Holds one valid line for each key the rows use. The row's text reaches the file only by
    // replacing one of these lines, so a row for a key that is not in the list would test nothing
    // but the default.
    for (const char *good : {"chime=true", "chimeVolumePercent=100", "warnAfterMinutes=off", "lateAfterMinutes=15",
                             "textSizePercent=100", "fullScreen=false", "allDayCounts=false", "undoSeconds=5",
                             "liveRefreshSeconds=30", "stuckAfterMinutes=10", "theme=light"}) {
        const QByteArray entry(good);
        // The equals sign is part of the prefix so that one key can't match a longer one: "chime="
        // replaces "chime=true" but leaves "chimeVolumePercent=100" alone.
        file += entry.startsWith(key.toUtf8() + '=') ? key.toUtf8() + '=' + text : entry;
        file += '\n';
    }
    QVERIFY(writeTextFile(filePath(), file));

    // Has to be registered before the settings read the file. It checks both ways: an announced
    // warning that does not come fails the test, and a second copy of it would meet the pattern
    // set in init.
    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    const KitchenSettings settings(filePath());
    QCOMPARE(valueOf(settings, key), expected);
}

void TestKitchenSettings::changesApplyAtOnceAndLast()
{
    // One row per setting: the change to make, the value it should read back as, the text expected
    // in the file and the signal that announces it.
    struct Change
    {
        QString key;
        std::function<void(KitchenSettings &)> apply;
        int expected;
        QString written;
        // The signal is kept as text because the signals take different argument types, so
        // pointers to them would not fit one field. A signature that matches no signal leaves the
        // spy invalid and its count at 0, which fails the test.
        const char *signal;
    };
    // Each result differs from the default, as an unchanged value would send no signal. Three
    // inputs are out of range on purpose: undo 90 becomes 60, stuck after 0 becomes 1, and refresh
    // 2 becomes 0, which is written as "off".
    const QList<Change> changes = {
        {KitchenSettings::chimeKey, [](KitchenSettings &s) { s.setChimeEnabled(false); }, 0, "false",
         SIGNAL(chimeEnabledChanged(bool))},
        {KitchenSettings::chimeVolumeKey, [](KitchenSettings &s) { s.setChimeVolumePercent(60); }, 60, "60",
         SIGNAL(chimeVolumePercentChanged(int))},
        {KitchenSettings::warnAfterKey, [](KitchenSettings &s) { s.setWarnAfterMinutes(8); }, 8, "8",
         SIGNAL(warnAfterMinutesChanged(int))},
        {KitchenSettings::lateAfterKey, [](KitchenSettings &s) { s.setLateAfterMinutes(25); }, 25, "25",
         SIGNAL(lateAfterMinutesChanged(int))},
        {KitchenSettings::textSizeKey, [](KitchenSettings &s) { s.setTextSizePercent(170); }, 170, "170",
         SIGNAL(textSizePercentChanged(int))},
        {KitchenSettings::fullScreenKey, [](KitchenSettings &s) { s.setFullScreen(true); }, 1, "true",
         SIGNAL(fullScreenChanged(bool))},
        {KitchenSettings::allDayCountsKey, [](KitchenSettings &s) { s.setAllDayCountsShown(true); }, 1, "true",
         SIGNAL(allDayCountsShownChanged(bool))},
        {KitchenSettings::undoSecondsKey, [](KitchenSettings &s) { s.setUndoSeconds(90); }, 60, "60",
         SIGNAL(undoSecondsChanged(int))},
        {KitchenSettings::liveRefreshKey, [](KitchenSettings &s) { s.setLiveRefreshSeconds(2); }, 0, "off",
         SIGNAL(liveRefreshSecondsChanged(int))},
        {KitchenSettings::stuckAfterKey, [](KitchenSettings &s) { s.setStuckAfterMinutes(0); }, 1, "1",
         SIGNAL(stuckAfterMinutesChanged(int))},
        {KitchenSettings::themeKey, [](KitchenSettings &s) { s.setTheme(ThemeName::HighContrast); },
         int(ThemeName::HighContrast), "high-contrast", SIGNAL(themeChanged(ThemeName))},
    };

    // One object takes all the changes in turn, so the later check on a second object also shows
    // that no change undid an earlier one.
    KitchenSettings settings(filePath());
    for (const Change &change : changes) {
        // A new spy for each change, so the count starts at 0 each time.
        QSignalSpy announced(&settings, change.signal);
        change.apply(settings);
        QCOMPARE(valueOf(settings, change.key), change.expected);
        QCOMPARE(announced.size(), 1);
        // The same value again changes nothing and says nothing.
        change.apply(settings);
        QCOMPARE(announced.size(), 1);
        // Read by plain QSettings to check the spelling in the file, which can differ from the
        // number compared above: "true" for 1, "off" for 0, "high-contrast" for the theme.
        QCOMPARE(QSettings(filePath(), QSettings::IniFormat).value(change.key).toString(), change.written);
    }

    // The next start finds every change.
    const KitchenSettings next(filePath());
    // The written texts must also be valid input. Had undo been stored as 90, this second object
    // would have refused it and given 5 instead of 60.
    for (const Change &change : changes)
        QCOMPARE(valueOf(next, change.key), change.expected);

    // Turning the warning off again writes "off".
    settings.setWarnAfterMinutes(KitchenSettings::warnAfterOff);
    // The warning stood at 8 after the loop, so this is a real change back to off.
    QCOMPARE(QSettings(filePath(), QSettings::IniFormat).value(KitchenSettings::warnAfterKey).toString(),
             QStringLiteral("off"));
}

// The setters move a number to the nearest limit and say nothing, while the same number in the
// file is replaced by the default with a warning. Late after 0 becomes 1 here, but 15 when read
// from the file.
void TestKitchenSettings::valuesOutOfRangeAreBroughtIn()
{
    KitchenSettings settings(filePath());
    settings.setChimeVolumePercent(150);
    // Below zero ends at off, the lowest value this setting has.
    settings.setWarnAfterMinutes(-5);
    settings.setLateAfterMinutes(0);
    settings.setTextSizePercent(400);
    QCOMPARE(settings.chimeVolumePercent(), 100);
    QCOMPARE(settings.warnAfterMinutes(), KitchenSettings::warnAfterOff);
    QCOMPARE(settings.lateAfterMinutes(), 1);
    QCOMPARE(settings.textSizePercent(), 200);
    // The upper end of the same setting, which the 0 above brought up to 1.
    settings.setLateAfterMinutes(1000);
    QCOMPARE(settings.lateAfterMinutes(), KitchenSettings::maxMinutes);
}

void TestKitchenSettings::logoutKeepsThem()
{
    // The program's own, in the usual file.
    KitchenSettings(KitchenSettings::defaultFilePath()).setLateAfterMinutes(30);
    // Puts something in the login preferences first, so that removeAll has an entry to remove.
    LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
    LoginPreferences::removeAll(true);
    // Never in the login preferences file, which a logout empties.
    QVERIFY(!QSettings(LoginPreferences::filePath(), QSettings::IniFormat).contains(KitchenSettings::lateAfterKey));
    // 30 is not the default, so reading it back shows that the line outlived removeAll. It was
    // written through defaultFilePath() and is read through filePath(), which also ties the two
    // paths together.
    QCOMPARE(KitchenSettings(filePath()).lateAfterMinutes(), 30);
}

// The seconds are worked out from the current minutes: 15 gives 900, and after the change the same
// object gives 720 without being opened again.
void TestKitchenSettings::lateAfterFollowsTheSetting()
{
    KitchenSettings settings(filePath());
    QCOMPARE(settings.lateAfterSeconds(), 15 * 60);
    settings.setLateAfterMinutes(12);
    QCOMPARE(settings.lateAfterSeconds(), 12 * 60);
}

void TestKitchenSettings::handEditedHighlightWords_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("lines");

    // Taken from the class so these rows need no second copy of the list; the words themselves are
    // spelled out in defaultsWithoutAFile.
    const QStringList defaults = KitchenSettings::defaultHighlightWords();
    // Each entry that is left out gets a warning of its own, so a row lists one line for each.
    const auto leftOut = [](const char *entry) {
        return QStringLiteral("kitchen settings: [highlight] words: \"%1\" has no letter or digit; it is left out")
            .arg(QLatin1String(entry));
    };
    QTest::newRow("no section: the defaults") << QByteArray("[General]\nchime=true\n") << defaults << QStringList();
    // Unquoted commas reach the program as a list and a quoted value as one string, because of how
    // QSettings reads the format. This row and the next one make sure that both give separate
    // words; here the run of spaces inside "tree   nut" also shrinks to one.
    QTest::newRow("comma-separated, spaces tidied") << QByteArray("[highlight]\nwords= nut,tree   nut ,egg\n")
                                                    << QStringList{"nut", "tree nut", "egg"} << QStringList();
    QTest::newRow("quoted by hand") << QByteArray("[highlight]\nwords=\"nut, egg\"\n") << QStringList{"nut", "egg"}
                                    << QStringList();
    QTest::newRow("one word") << QByteArray("[highlight]\nwords=sesame\n") << QStringList{"sesame"} << QStringList();
    // A key that is present but empty means no words at all, while a missing key or section means
    // the defaults.
    QTest::newRow("empty: nothing stands out") << QByteArray("[highlight]\nwords=\n") << QStringList() << QStringList();
    // Blank entries are dropped silently, unlike entries such as "!!", which are named.
    QTest::newRow("commas only: nothing") << QByteArray("[highlight]\nwords=, ,,\n") << QStringList() << QStringList();
    // "Nut", "nut" and "NUT" count as one word, and the first spelling is the one kept.
    QTest::newRow("twice, case aside: once, as first written")
        << QByteArray("[highlight]\nwords=Nut, nut, NUT, egg\n") << QStringList{"Nut", "egg"} << QStringList();
    QTest::newRow("entries without a letter are left out and named")
        << QByteArray("[highlight]\nwords=nut, !!, egg, ---\n") << QStringList{"nut", "egg"}
        << QStringList{leftOut("!!"), leftOut("---")};
    // The file holds raw UTF-8 bytes, and letters outside ASCII must count as letters, or the
    // second word would be left out. When adding words here, note that a hex escape swallows any
    // following a to f or digit.
    QTest::newRow("letters of other scripts")
        << QByteArray("[highlight]\nwords=s\xc3\xa9same, \xce\xb3\xce\xac\xce\xbb\xce\xb1\n")
        << QStringList{QStringLiteral("s\u00E9same"), QStringLiteral("\u03B3\u03AC\u03BB\u03B1")} << QStringList();
    QTest::newRow("a misspelt key is named; the defaults stay")
        << QByteArray("[highlight]\nword=nut\n") << defaults
        << QStringList{"kitchen settings: [highlight] \"word\" is not a setting; it is left alone"};
    // Ignored without a warning, unlike the misspelt key inside the section.
    QTest::newRow("words outside the section are not the list")
        << QByteArray("[General]\nwords=nut\n") << defaults << QStringList();
}

void TestKitchenSettings::handEditedHighlightWords()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, lines);
    QVERIFY(writeTextFile(filePath(), file));
    // Every line listed must appear, and a settings warning that is not listed fails the row
    // through the pattern set in init.
    for (const QString &line : lines)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    QCOMPARE(KitchenSettings(filePath()).highlightWords(), expected);
}

void TestKitchenSettings::highlightWordsChangeAtOnceAndLast()
{
    // Reads the raw text, since the layout a person would edit is what is being checked. If the
    // file can't be opened the result is an empty string, so the contains checks fail and print
    // it.
    const auto fileText = [this] {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    KitchenSettings settings(filePath());
    QSignalSpy announced(&settings, &KitchenSettings::highlightWordsChanged);

    // Kept as a text typed in the sheet would be: tidied, once each, findable only.
    const QStringList typed = KitchenSettings::highlightWordsFrom(QStringLiteral(" nut, Tree  nut,tree nut, !!, "));
    // " nut" is trimmed, " Tree  nut" becomes "Tree nut", "tree nut" repeats it apart from case,
    // "!!" has no letter or digit and the last entry is blank, which leaves two words.
    QCOMPARE(typed, (QStringList{"nut", "Tree nut"}));
    QCOMPARE(KitchenSettings::highlightWordsText(typed), QStringLiteral("nut, Tree nut"));
    // The setter tidies its input in the same way, so this untidy list ends up equal to the typed
    // one. "!!" is dropped without a settings warning here, as one would fail the test.
    settings.setHighlightWords({QStringLiteral(" nut"), QStringLiteral("Tree  nut"), QStringLiteral("!!")});
    QCOMPARE(settings.highlightWords(), typed);
    QCOMPARE(announced.size(), 1);
    // The signal carries the tidied list and not the one passed in.
    QCOMPARE(announced.first().first().toStringList(), typed);
    // Equal to the list already in use, so there must be no second announcement.
    settings.setHighlightWords(typed);
    QCOMPARE(announced.size(), 1);
    // A line a kitchen can edit by hand, read back at the next start.
    QVERIFY2(fileText().contains(QStringLiteral("[highlight]\nwords=nut, Tree nut\n")), qPrintable(fileText()));
    QCOMPARE(KitchenSettings(filePath()).highlightWords(), typed);

    // One word must come back as a list of one, though the file then has no comma to mark it as a
    // list.
    settings.setHighlightWords({QStringLiteral("egg")});
    QVERIFY2(fileText().contains(QStringLiteral("[highlight]\nwords=egg\n")), qPrintable(fileText()));
    QCOMPARE(KitchenSettings(filePath()).highlightWords(), QStringList{"egg"});

    // None stays none at the next start rather than bringing the defaults back.
    settings.setHighlightWords({});
    // Three changes were announced: the two nut words, egg and the empty list. The repeated call
    // added none.
    QCOMPARE(announced.size(), 3);
    // The key has to stay in the file with nothing after it; if it were removed, the next start
    // would find no list and use the defaults.
    QVERIFY2(fileText().contains(QStringLiteral("[highlight]\nwords=\n")), qPrintable(fileText()));
    QCOMPARE(KitchenSettings(filePath()).highlightWords(), QStringList());
}

// Runs the tests under a QCoreApplication, so nothing here may need a window or a font. The main
// function only needs the class declaration, which is why test functions can still follow it.
QTEST_GUILESS_MAIN(TestKitchenSettings)
void TestKitchenSettings::language_data()
{
    // Null and empty differ in this column: QByteArray() writes no file, while QByteArray("")
    // writes the line with no value, which is reported as bad.
    QTest::addColumn<QByteArray>("text"); // empty: no such line
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("setting");
    // The setting is what was chosen and may be "system"; this is the language that choice leads
    // to.
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("line"); // empty: the value is good

    const QLocale german(QLocale::German, QLocale::Switzerland);
    const QLocale dutch(QLocale::Dutch);
    const QString bad = QStringLiteral("kitchen settings: language = %1 is not valid, using system");
    QTest::newRow("no line, German system") << QByteArray() << german << "system"
                                            << "de" << QString();
    // Dutch is not among the program's languages, so following the system ends in English.
    QTest::newRow("no line, Dutch system") << QByteArray() << dutch << "system"
                                           << "en" << QString();
    // An English system is English, even where another of its languages is shipped.
    QTest::newRow("no line, British system")
        << QByteArray() << QLocale(QLocale::English, QLocale::UnitedKingdom) << "system"
        << "en" << QString();
    QTest::newRow("system, French system") << QByteArray("system") << QLocale(QLocale::French) << "system"
                                           << "fr" << QString();
    QTest::newRow("system, Spanish system")
        << QByteArray("system") << QLocale(QLocale::Spanish, QLocale::Mexico) << "system"
        << "es" << QString();
    // A language named in the file wins over the system's.
    QTest::newRow("English on a German system") << QByteArray("en") << german << "en"
                                                << "en" << QString();
    QTest::newRow("German on a Dutch system") << QByteArray("de") << dutch << "de"
                                              << "de" << QString();
    // Spaces around the code and capitals are accepted: " FR " is stored as "fr" and gives no
    // warning.
    QTest::newRow("in capitals") << QByteArray(" FR ") << dutch << "fr"
                                 << "fr" << QString();
    // A refused value falls back to "system" and not straight to English, so on a German system
    // the result is "de".
    QTest::newRow("a language not shipped") << QByteArray("nl") << german << "system"
                                            << "de" << bad.arg("\"nl\"");
    // Only the bare language code is accepted. The "de" in "de_DE" is not picked out, so the Dutch
    // system decides and gives "en".
    QTest::newRow("a locale name") << QByteArray("de_DE") << dutch << "system"
                                   << "en" << bad.arg("\"de_DE\"");
    QTest::newRow("empty") << QByteArray("") << german << "system"
                           << "de" << bad.arg("\"\"");
}

void TestKitchenSettings::language()
{
    QFETCH(QByteArray, text);
    QFETCH(QLocale, system);
    QFETCH(QString, setting);
    QFETCH(QString, inUse);
    QFETCH(QString, line);

    // Tests for null and not for empty, so that the row with an empty value still gets its line
    // written.
    if (!text.isNull())
        QVERIFY(writeTextFile(filePath(), "[General]\nlanguage=" + text + "\n"));
    if (!line.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    // The system locale is passed in, so the result does not depend on the machine that runs the
    // test.
    const KitchenSettings settings(filePath(), nullptr, system);
    QCOMPARE(settings.language(), setting);
    QCOMPARE(settings.languageInUse(), inUse);
    // English keeps the screens' US formats whatever the system's country.
    QCOMPARE(settings.locale().language(), QLocale::codeToLanguage(inUse));
    // The British row is the telling one: its system territory is the United Kingdom, yet the
    // locale must come out as United States.
    if (inUse == QLatin1String("en"))
        QCOMPARE(settings.locale().territory(), QLocale::UnitedStates);
}

void TestKitchenSettings::languageChangeAppliesAtTheNextStart()
{
    const QLocale french(QLocale::French);
    // There is no file yet, so the setting follows the French system and the language in use
    // starts as "fr".
    KitchenSettings settings(filePath(), nullptr, french);
    QSignalSpy announced(&settings, &KitchenSettings::languageChanged);
    settings.setLanguage(QStringLiteral("de"));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(settings.language(), QStringLiteral("de"));
    // The screens keep the language they started in.
    QCOMPARE(settings.languageInUse(), QStringLiteral("fr"));
    // A language the program doesn't have is no setting at all.
    settings.setLanguage(QStringLiteral("nl"));
    // The setter leaves the current choice alone when it is given an unknown code, whereas the
    // same code in the file falls back to "system".
    QCOMPARE(settings.language(), QStringLiteral("de"));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(QSettings(filePath(), QSettings::IniFormat).value(KitchenSettings::languageKey).toString(),
             QStringLiteral("de"));
    // The same French system is passed again, so "de" can only come from the saved setting.
    QCOMPARE(KitchenSettings(filePath(), nullptr, french).languageInUse(), QStringLiteral("de"));
}

#include "tst_kitchen_settings.moc"
