// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;
class QVariant;

// How this kitchen likes its screen: the new-order chime, when tickets count as
// getting old and as late, the size of the card text, full screen on start, the
// all-day counts panel and how long a finished ticket can still be taken back. Kept
// in their own file ($XDG_CONFIG_HOME/Ravelmoor/kitchen.ini), apart from the login
// preferences, so that a logout never forgets them.
//
// File keys and values (anything else falls back to the default, with one console
// line naming the key and the value):
//   chime               true | false                     default true
//   chimeVolumePercent  0 … 100                          default 100
//   warnAfterMinutes    off | 1 … 240 (0 reads as off)   default off
//   lateAfterMinutes    1 … 240                          default 15
//   textSizePercent     100 … 200                        default 100
//   fullScreen          true | false                     default false
//   allDayCounts        true | false                     default false
//   undoSeconds         0 … 60 (0: a finish is sent at once)  default 5
//   liveRefreshSeconds  off | 5 … 3600 (0 reads as off)  default 30
//   stuckAfterMinutes   1 … 1440                         default 10
//   language            system | en | de | es | fr       default system
//   theme               light | dark | high-contrast     default light
// and, in section [highlight], the words and phrases that make a card's choice or
// customisation line stand out (see HighlightWords for how they are found):
//   words               comma-separated; empty: nothing stands out
//                       default allergy, allergic, nut, peanut, gluten, dairy,
//                       lactose, shellfish, egg, soy, sesame
// An entry without a letter or digit is left out, with one console line naming it.
// A setter applies its value at once (its signal fires when the value changes) and
// writes it to the file; values out of range are brought into it first.
class KitchenSettings : public QObject
{
    Q_OBJECT

public:
    static inline const QString chimeKey = QStringLiteral("chime");
    static inline const QString chimeVolumeKey = QStringLiteral("chimeVolumePercent");
    static inline const QString warnAfterKey = QStringLiteral("warnAfterMinutes");
    static inline const QString lateAfterKey = QStringLiteral("lateAfterMinutes");
    static inline const QString textSizeKey = QStringLiteral("textSizePercent");
    static inline const QString fullScreenKey = QStringLiteral("fullScreen");
    static inline const QString allDayCountsKey = QStringLiteral("allDayCounts");
    static inline const QString undoSecondsKey = QStringLiteral("undoSeconds");
    static inline const QString liveRefreshKey = QStringLiteral("liveRefreshSeconds");
    static inline const QString stuckAfterKey = QStringLiteral("stuckAfterMinutes");
    static inline const QString themeKey = QStringLiteral("theme");
    static inline const QString highlightWordsKey = QStringLiteral("highlight/words");
    static inline const QString languageKey = QStringLiteral("language");
    // "system" takes the system's language where it is one of the others, else English.
    static inline const QString systemLanguage = QStringLiteral("system");
    static QStringList languageChoices();

    static constexpr int warnAfterOff = 0;
    static constexpr int minMinutes = 1;
    static constexpr int maxMinutes = 240;
    static constexpr int minTextSizePercent = 100;
    static constexpr int maxTextSizePercent = 200;
    static constexpr int maxVolumePercent = 100;
    static constexpr int maxUndoSeconds = 60;
    static constexpr int liveRefreshOff = 0;
    static constexpr int minLiveRefreshSeconds = 5;
    static constexpr int maxLiveRefreshSeconds = 3600;
    static constexpr int maxStuckAfterMinutes = 1440;

    static constexpr bool defaultChime = true;
    static constexpr int defaultChimeVolumePercent = 100;
    static constexpr int defaultWarnAfterMinutes = warnAfterOff;
    static constexpr int defaultLateAfterMinutes = 15;
    static constexpr int defaultTextSizePercent = 100;
    static constexpr bool defaultFullScreen = false;
    static constexpr bool defaultAllDayCounts = false;
    static constexpr int defaultUndoSeconds = 5;
    static constexpr int defaultLiveRefreshSeconds = 30;
    static constexpr int defaultStuckAfterMinutes = 10;
    static constexpr ThemeName defaultTheme = ThemeName::Light;
    static QStringList defaultHighlightWords();

    // Reads `filePath` now; a missing file gives the defaults. `system` is the locale that
    // "system" stands for.
    explicit KitchenSettings(const QString &filePath, QObject *parent = nullptr,
                             const QLocale &system = QLocale::system());

    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }

    bool chimeEnabled() const { return m_chimeEnabled; }
    int chimeVolumePercent() const { return m_chimeVolumePercent; }
    // warnAfterOff when tickets are never marked as getting old.
    int warnAfterMinutes() const { return m_warnAfterMinutes; }
    int lateAfterMinutes() const { return m_lateAfterMinutes; }
    // A ticket in the kitchen this long or longer is late.
    qint64 lateAfterSeconds() const { return qint64(m_lateAfterMinutes) * 60; }
    int textSizePercent() const { return m_textSizePercent; }
    bool fullScreen() const { return m_fullScreen; }
    bool allDayCountsShown() const { return m_allDayCounts; }
    // 0 when a finished ticket is sent at once, without a chance to take it back.
    int undoSeconds() const { return m_undoSeconds; }
    // How often the live board's list is fetched when no event came; liveRefreshOff: never.
    int liveRefreshSeconds() const { return m_liveRefreshSeconds; }
    // After how long of failing a change counts as stuck.
    int stuckAfterMinutes() const { return m_stuckAfterMinutes; }
    ThemeName theme() const { return m_theme; }
    // The chosen theme's colours: what every screen and the painted board show.
    ThemePalette palette() const { return ThemePalette::of(m_theme); }
    // Trimmed, each once (case aside), in the order given; empty: nothing stands out.
    QStringList highlightWords() const { return m_highlightWords; }
    // The setting as written: one of languageChoices().
    QString language() const { return m_language; }
    // The language the screens speak since the start ("en", "de", "es" or "fr") and the
    // locale of its dates, times and numbers. A changed setting applies at the next start.
    QString languageInUse() const { return m_languageInUse; }
    QLocale locale() const;
    // The language a setting stands for, given the system's locale.
    static QString languageFor(const QString &setting, const QLocale &system);

    // The entries of a comma-separated text, as the setting keeps them: trimmed, inner
    // spaces single, each once, without those that have no letter or digit.
    static QStringList highlightWordsFrom(const QString &text);
    static QString highlightWordsText(const QStringList &words);

    void setChimeEnabled(bool enabled);
    void setChimeVolumePercent(int percent);
    // Anything below minMinutes turns the warning off.
    void setWarnAfterMinutes(int minutes);
    void setLateAfterMinutes(int minutes);
    void setTextSizePercent(int percent);
    void setFullScreen(bool fullScreen);
    void setAllDayCountsShown(bool shown);
    void setUndoSeconds(int seconds);
    // Anything below minLiveRefreshSeconds turns the refresh off.
    void setLiveRefreshSeconds(int seconds);
    void setStuckAfterMinutes(int minutes);
    void setTheme(ThemeName theme);
    // Kept as highlightWordsFrom() would keep them.
    void setHighlightWords(const QStringList &words);
    // Anything not in languageChoices() is left alone.
    void setLanguage(const QString &language);

Q_SIGNALS:
    void chimeEnabledChanged(bool enabled);
    void chimeVolumePercentChanged(int percent);
    void warnAfterMinutesChanged(int minutes);
    void lateAfterMinutesChanged(int minutes);
    void textSizePercentChanged(int percent);
    void fullScreenChanged(bool fullScreen);
    void allDayCountsShownChanged(bool shown);
    void undoSecondsChanged(int seconds);
    void liveRefreshSecondsChanged(int seconds);
    void stuckAfterMinutesChanged(int minutes);
    void themeChanged(ThemeName theme);
    void highlightWordsChanged(const QStringList &words);
    void languageChanged(const QString &language);

private:
    void read();
    template <typename T>
    void change(T &member, T value, const QString &key, const QString &text, void (KitchenSettings::*changed)(T));
    void write(const QString &key, const QVariant &value);

    QString m_filePath;
    bool m_chimeEnabled = defaultChime;
    int m_chimeVolumePercent = defaultChimeVolumePercent;
    int m_warnAfterMinutes = defaultWarnAfterMinutes;
    int m_lateAfterMinutes = defaultLateAfterMinutes;
    int m_textSizePercent = defaultTextSizePercent;
    bool m_fullScreen = defaultFullScreen;
    bool m_allDayCounts = defaultAllDayCounts;
    int m_undoSeconds = defaultUndoSeconds;
    int m_liveRefreshSeconds = defaultLiveRefreshSeconds;
    int m_stuckAfterMinutes = defaultStuckAfterMinutes;
    ThemeName m_theme = defaultTheme;
    QStringList m_highlightWords = defaultHighlightWords();
    QString m_language = systemLanguage;
    QString m_languageInUse;
};
