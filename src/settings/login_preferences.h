// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// The persistent login state: four keys in the user's preference file
// ($XDG_CONFIG_HOME/Ravelmoor/RavelmoorKDS.ini on Linux).
//
// INI keeps no types, so the file's text decides them:
//  - "isLogin" holds exactly true or false; anything else is a wrong type.
//  - A text key holds text. Text written here is quoted when it needs to be; a
//    hand-written unquoted value with commas (3,12) reads as a list and is taken as
//    its items joined by ",". A value stored in Qt's typed form (@Variant, @ByteArray …)
//    is a wrong type.
// Reading a key whose value has a wrong type, or a file that can't be read, throws
// PreferenceError. Writers that "wait" flush to disk before returning.
class LoginPreferences
{
public:
    static inline const QString isLoginKey = QStringLiteral("isLogin");
    static inline const QString shopIdKey = QStringLiteral("shopId");
    static inline const QString terminalNameKey = QStringLiteral("terminalName");
    static inline const QString terminalCatIdsKey = QStringLiteral("terminalCatIds");
    // Only on an expo terminal, which sees every category: the shop's stations as the
    // terminal list named them (ExpoRules::stationsText). Absent or empty on a station.
    static inline const QString expoStationsKey = QStringLiteral("expoStations");

    // The absent value is returned when the key is not stored.
    static bool readBool(const QString &key, bool absent = false);
    static QString readText(const QString &key, const QString &absent = QString());

    // Writes at once to the in-process view; waitForDisk also flushes it to the file
    // and throws PreferenceError when that fails.
    static void writeBool(const QString &key, bool value, bool waitForDisk = true);
    static void writeText(const QString &key, const QString &value, bool waitForDisk = true);

    // Removes every key (logout). The service addresses live in another file.
    static void removeAll(bool waitForDisk = false);

    static QString filePath();
};

class PreferenceError : public std::runtime_error
{
public:
    explicit PreferenceError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};
