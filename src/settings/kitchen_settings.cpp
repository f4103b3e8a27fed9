// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/kitchen_settings.h"

#include "utils/console.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

namespace {

// Holds the kitchen's screen settings in memory and mirrors them in an ini file. The constructor
// calls read(), which passes each stored text through a parser; a parser that returns nothing
// leaves the member at its initial default. Numeric setters clamp or switch off instead of
// refusing, and a setter whose result equals the member does nothing. Otherwise the member is
// changed first, then the file is written, then the signal fires. The language in use is worked
// out once, at construction, from the setting just read. kOff serves both directions, reading and
// writing.
const QString kOff = QStringLiteral("off");

// A hand-written value with commas reads as a list: it is taken as written.
QString textOf(const QVariant &value)
{
    // toString() would give an empty text for a list of several parts. Joined again,
    // `undoSeconds=5,5` reaches the parser as "5,5" and is refused and named as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

std::optional<bool> readBool(const QString &text)
{
    // "True" and " FALSE " are taken, but "1" and "yes" are not.
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> readWhole(const QString &text, int min, int max)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // toInt() gives 0 on failure, which would pass for a setting whose minimum is 0, so ok is
    // checked too. An empty text, "7.5", "5 min" and a number too large for an int are all
    // refused.
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<int> readWarnAfter(const QString &text)
{
    if (text.trimmed().toLower() == kOff)
        return KitchenSettings::warnAfterOff;
    // The lower bound is the off value itself, so "0" means off, while "-1" is refused.
    return readWhole(text, KitchenSettings::warnAfterOff, KitchenSettings::maxMinutes);
}

std::optional<int> readLiveRefresh(const QString &text)
{
    if (text.trimmed().toLower() == kOff)
        return KitchenSettings::liveRefreshOff;
    // The range starts at 0 to let the off value through; the next check then cuts out the gap.
    // "0" is off, "3" is refused and "5" is taken.
    const auto seconds = readWhole(text, KitchenSettings::liveRefreshOff, KitchenSettings::maxLiveRefreshSeconds);
    // A refresh every second or two would be a load, not a safety net.
    if (seconds && *seconds != KitchenSettings::liveRefreshOff && *seconds < KitchenSettings::minLiveRefreshSeconds)
        return std::nullopt;
    return seconds;
}

QString liveRefreshText(int seconds)
{
    return seconds == KitchenSettings::liveRefreshOff ? kOff : QString::number(seconds);
}

std::optional<QString> readLanguage(const QString &text)
{
    const QString word = text.trimmed().toLower();
    // The choices are lower case, and the lowered word is what gets returned, so "DE" in the file
    // is kept as "de".
    if (KitchenSettings::languageChoices().contains(word))
        return word;
    return std::nullopt;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString warnAfterText(int minutes)
{
    return minutes == KitchenSettings::warnAfterOff ? kOff : QString::number(minutes);
}

// Whether an entry has anything to be found by in a line: a letter or a digit.
bool isFindable(const QString &entry)
{
    // Whole code points are tested, since a letter outside the basic plane takes two QChars and
    // neither half counts as a letter by itself.
    const QList<uint> codePoints = entry.toUcs4();
    return std::any_of(codePoints.cbegin(), codePoints.cend(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

// Each entry once (case aside), trimmed; with `leftOut`, those that can't be found.
QStringList cleanWords(const QStringList &entries, QStringList *leftOut = nullptr)
{
    QStringList kept;
    QStringList seen;
    for (const QString &entry : entries) {
        const QString word = entry.simplified();
        if (word.isEmpty())
            continue;
        // This comes before the duplicate check, so an unfindable entry written twice is also
        // listed twice in leftOut.
        if (!isFindable(word)) {
            if (leftOut)
                leftOut->append(word);
            continue;
        }
        // Folded forms serve only for comparing; the first spelling is the one kept. "Nut, nut,
        // EGG" gives "Nut" and "EGG".
        const QString folded = word.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.append(folded);
        kept.append(word);
    }
    return kept;
}

} // namespace

KitchenSettings::KitchenSettings(const QString &filePath, QObject *parent, const QLocale &system)
    : QObject(parent)
    , m_filePath(filePath)
{
    // The file has to be read first, as languageFor() needs the m_language it sets. Later calls of
    // setLanguage() leave m_languageInUse as it is.
    read();
    m_languageInUse = languageFor(m_language, system);
}

QStringList KitchenSettings::languageChoices()
{
    return {systemLanguage, QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr")};
}

QString KitchenSettings::languageFor(const QString &setting, const QLocale &system)
{
    const QString word = setting.trimmed().toLower();
    // "system" is itself in languageChoices(), so it is excluded here and goes on to the system's
    // languages, as does any unknown word.
    if (word != systemLanguage && languageChoices().contains(word))
        return word;
    // The system's languages in the user's order of preference, as its own programs
    // take them; the first the program has wins.
    QStringList preferred = system.uiLanguages();
    // The locale's own name goes last, so it counts only when none of the preferred languages
    // fits.
    preferred.append(system.name());
    for (const QString &name : std::as_const(preferred)) {
        // Reduces a name to its bare language code, so "fr-CA" counts as "fr". With "pt-BR" before
        // "fr-CA" the result is "fr", as Portuguese is not among the choices.
        const QString code = QLocale::languageToCode(QLocale(name).language());
        if (code == QLatin1String("en") || (code != systemLanguage && languageChoices().contains(code)))
            return code;
    }
    return QStringLiteral("en");
}

QLocale KitchenSettings::locale() const
{
    // English keeps the formats the screens always had, whatever the system's country.
    if (m_languageInUse == QLatin1String("en"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    // Only the language code is given, so Qt picks the territory; the system's own country plays
    // no part.
    return QLocale(m_languageInUse);
}

QString KitchenSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ravelmoor/kitchen.ini");
}

void KitchenSettings::read()
{
    QSettings file(m_filePath, QSettings::IniFormat);
    const QFileInfo info(m_filePath);
    // A missing file is no error: it passes this test, every lookup below finds nothing and the
    // defaults stay. A file that can't be read returns before any member is touched.
    if ((info.exists() && !info.isReadable()) || file.status() != QSettings::NoError) {
        Console::line(QStringLiteral("kitchen settings: cannot read %1, using the defaults").arg(m_filePath));
        return;
    }

    // Each bad value keeps its default and is named once, so that whoever edited the
    // file by hand can find it.
    auto take = [&file](const QString &key, auto &member, auto parse, const QString &defaultText) {
        const QVariant raw = file.value(key);
        // An absent key is normal and keeps its default without a console line.
        if (!raw.isValid())
            return;
        const QString text = textOf(raw);
        if (const auto value = parse(text)) {
            member = *value;
            return;
        }
        Console::line(QStringLiteral("kitchen settings: %1 = %2 is not valid, using %3")
                          .arg(key, Console::quoted(text), defaultText));
    };
    // Binds a range into a parser of the shape take() expects. Out of range means refused here,
    // not clamped: `lateAfterMinutes=500` gives the default 15, whereas setLateAfterMinutes(500)
    // gives 240.
    auto whole = [](int min, int max) { return [min, max](const QString &text) { return readWhole(text, min, max); }; };

    take(chimeKey, m_chimeEnabled, readBool, boolText(defaultChime));
    take(chimeVolumeKey, m_chimeVolumePercent, whole(0, maxVolumePercent), QString::number(defaultChimeVolumePercent));
    take(warnAfterKey, m_warnAfterMinutes, readWarnAfter, warnAfterText(defaultWarnAfterMinutes));
    take(lateAfterKey, m_lateAfterMinutes, whole(minMinutes, maxMinutes), QString::number(defaultLateAfterMinutes));
    take(textSizeKey, m_textSizePercent, whole(minTextSizePercent, maxTextSizePercent),
         QString::number(defaultTextSizePercent));
    take(fullScreenKey, m_fullScreen, readBool, boolText(defaultFullScreen));
    take(allDayCountsKey, m_allDayCounts, readBool, boolText(defaultAllDayCounts));
    take(undoSecondsKey, m_undoSeconds, whole(0, maxUndoSeconds), QString::number(defaultUndoSeconds));
    take(liveRefreshKey, m_liveRefreshSeconds, readLiveRefresh, liveRefreshText(defaultLiveRefreshSeconds));
    take(stuckAfterKey, m_stuckAfterMinutes, whole(minMinutes, maxStuckAfterMinutes),
         QString::number(defaultStuckAfterMinutes));
    take(languageKey, m_language, readLanguage, systemLanguage);
    take(themeKey, m_theme, ThemePalette::fromWord, ThemePalette::wordOf(defaultTheme));

    // A list has no wrong value as a whole: an entry that can never be found is left
    // out and named, the rest is kept.
    const QVariant words = file.value(highlightWordsKey);
    // An absent key keeps the default words, while a key that is present but empty replaces them
    // with an empty list.
    if (words.isValid()) {
        QStringList leftOut;
        m_highlightWords = cleanWords(textOf(words).split(QLatin1Char(',')), &leftOut);
        for (const QString &entry : std::as_const(leftOut)) {
            Console::line(
                QStringLiteral("kitchen settings: [highlight] words: %1 has no letter or digit; it is left out")
                    .arg(Console::quoted(entry)));
        }
    }
    // A misspelt key would otherwise leave the defaults on without a word.
    file.beginGroup(QStringLiteral("highlight"));
    for (const QString &key : file.childKeys()) {
        // Inside the group childKeys() gives names without their section, so the prefix is put
        // back before comparing with the full key.
        if (QStringLiteral("highlight/") + key != highlightWordsKey)
            Console::line(QStringLiteral("kitchen settings: [highlight] %1 is not a setting; it is left alone")
                              .arg(Console::quoted(key)));
    }
    file.endGroup();
}

QStringList KitchenSettings::defaultHighlightWords()
{
    return {QStringLiteral("allergy"), QStringLiteral("allergic"),  QStringLiteral("nut"),
            QStringLiteral("peanut"),  QStringLiteral("gluten"),    QStringLiteral("dairy"),
            QStringLiteral("lactose"), QStringLiteral("shellfish"), QStringLiteral("egg"),
            QStringLiteral("soy"),     QStringLiteral("sesame")};
}

QStringList KitchenSettings::highlightWordsFrom(const QString &text)
{
    // No leftOut is passed, so entries without a letter or digit are dropped without a report.
    return cleanWords(text.split(QLatin1Char(',')));
}

QString KitchenSettings::highlightWordsText(const QStringList &words)
{
    return words.join(QStringLiteral(", "));
}

void KitchenSettings::setHighlightWords(const QStringList &words)
{
    const QStringList kept = cleanWords(words);
    // Compared after cleaning, so a list differing only in spacing or repeats writes nothing.
    // Order and case do count as a change.
    if (kept == m_highlightWords)
        return;
    m_highlightWords = kept;
    // A list of one or more reads by hand as "words=nut, egg"; none as "words=".
    write(highlightWordsKey, kept.isEmpty() ? QVariant(QString()) : QVariant(kept));
    Q_EMIT highlightWordsChanged(kept);
}

void KitchenSettings::setChimeEnabled(bool enabled)
{
    change(m_chimeEnabled, enabled, chimeKey, boolText(enabled), &KitchenSettings::chimeEnabledChanged);
}

void KitchenSettings::setChimeVolumePercent(int percent)
{
    const int value = qBound(0, percent, maxVolumePercent);
    change(m_chimeVolumePercent, value, chimeVolumeKey, QString::number(value),
           &KitchenSettings::chimeVolumePercentChanged);
}

void KitchenSettings::setWarnAfterMinutes(int minutes)
{
    // Too small a value turns the warning off instead of rising to the minimum: -5 gives 0, and
    // 500 gives 240.
    const int value = minutes < minMinutes ? warnAfterOff : qMin(minutes, maxMinutes);
    change(m_warnAfterMinutes, value, warnAfterKey, warnAfterText(value), &KitchenSettings::warnAfterMinutesChanged);
}

void KitchenSettings::setLateAfterMinutes(int minutes)
{
    const int value = qBound(minMinutes, minutes, maxMinutes);
    change(m_lateAfterMinutes, value, lateAfterKey, QString::number(value), &KitchenSettings::lateAfterMinutesChanged);
}

void KitchenSettings::setTextSizePercent(int percent)
{
    const int value = qBound(minTextSizePercent, percent, maxTextSizePercent);
    change(m_textSizePercent, value, textSizeKey, QString::number(value), &KitchenSettings::textSizePercentChanged);
}

void KitchenSettings::setFullScreen(bool fullScreen)
{
    change(m_fullScreen, fullScreen, fullScreenKey, boolText(fullScreen), &KitchenSettings::fullScreenChanged);
}

void KitchenSettings::setAllDayCountsShown(bool shown)
{
    change(m_allDayCounts, shown, allDayCountsKey, boolText(shown), &KitchenSettings::allDayCountsShownChanged);
}

void KitchenSettings::setUndoSeconds(int seconds)
{
    const int value = qBound(0, seconds, maxUndoSeconds);
    change(m_undoSeconds, value, undoSecondsKey, QString::number(value), &KitchenSettings::undoSecondsChanged);
}

void KitchenSettings::setLiveRefreshSeconds(int seconds)
{
    // 3 becomes off, not 5, and 9999 becomes 3600. No value from 1 to 4 can thus reach the file,
    // where readLiveRefresh() would refuse it.
    const int value = seconds < minLiveRefreshSeconds ? liveRefreshOff : qMin(seconds, maxLiveRefreshSeconds);
    change(m_liveRefreshSeconds, value, liveRefreshKey, liveRefreshText(value),
           &KitchenSettings::liveRefreshSecondsChanged);
}

void KitchenSettings::setStuckAfterMinutes(int minutes)
{
    const int value = qBound(minMinutes, minutes, maxStuckAfterMinutes);
    change(m_stuckAfterMinutes, value, stuckAfterKey, QString::number(value),
           &KitchenSettings::stuckAfterMinutesChanged);
}

void KitchenSettings::setLanguage(const QString &language)
{
    // The match is exact: "DE" is ignored here, although the same word in the file would be
    // accepted.
    if (!languageChoices().contains(language) || language == m_language)
        return;
    m_language = language;
    write(languageKey, language);
    Q_EMIT languageChanged(language);
}

void KitchenSettings::setTheme(ThemeName theme)
{
    change(m_theme, theme, themeKey, ThemePalette::wordOf(theme), &KitchenSettings::themeChanged);
}

// T is deduced from the member, the value and the signal's parameter together, so all three must
// have the same type.
template <typename T>
void KitchenSettings::change(T &member, T value, const QString &key, const QString &text,
                             void (KitchenSettings::*changed)(T))
{
    // Callers clamp before this test, so asking for 500 when the maximum is already set neither
    // writes nor signals.
    if (member == value)
        return;
    // Stored before the signal, so that a slot calling the getter sees the new value.
    member = value;
    write(key, text);
    Q_EMIT(this->*changed)(value);
}

void KitchenSettings::write(const QString &key, const QVariant &value)
{
    QSettings file(m_filePath, QSettings::IniFormat);
    file.setValue(key, value);
    // Without sync() the write could wait until later, and the status checked next would not yet
    // tell whether it failed.
    file.sync();
    // The value is in force all the same; only the next start would not know it.
    if (file.status() != QSettings::NoError)
        Console::line(QStringLiteral("kitchen settings: cannot write %1").arg(m_filePath));
}
