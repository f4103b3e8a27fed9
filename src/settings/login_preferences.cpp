// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/login_preferences.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

// The path is worked out on every call (QSettings would fix it once per process),
// so that the file always follows the user's configuration folder.
QSettings openStore()
{
    return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Ravelmoor/RavelmoorKDS.ini"),
                     QSettings::IniFormat);
}

// Every read checks first that the file can be read at all, so that an unreadable
// file is reported instead of looking like an empty one.
QVariant readRaw(const QString &key)
{
    QSettings store = openStore();
    const QFileInfo file(store.fileName());
    if (file.exists() && !file.isReadable())
        throw PreferenceError(QStringLiteral("cannot read %1: permission denied").arg(store.fileName()));
    if (store.status() == QSettings::FormatError)
        throw PreferenceError(QStringLiteral("%1 is not a valid preference file").arg(store.fileName()));
    if (store.status() == QSettings::AccessError)
        throw PreferenceError(QStringLiteral("cannot read %1").arg(store.fileName()));
    return store.value(key);
}

void flush(QSettings &store)
{
    store.sync();
    if (store.status() != QSettings::NoError)
        throw PreferenceError(QStringLiteral("cannot write %1").arg(store.fileName()));
}

QString describe(const QVariant &value)
{
    return QStringLiteral("%1 value").arg(QString::fromLatin1(value.metaType().name()));
}

} // namespace

bool LoginPreferences::readBool(const QString &key, bool absent)
{
    const QVariant value = readRaw(key);
    if (!value.isValid())
        return absent;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        throw PreferenceError(
            QStringLiteral("\"%1\" holds \"%2\", which is not a boolean (true or false)").arg(key, text));
    }
    throw PreferenceError(QStringLiteral("\"%1\" holds a %2, which is not a boolean").arg(key, describe(value)));
}

QString LoginPreferences::readText(const QString &key, const QString &absent)
{
    const QVariant value = readRaw(key);
    if (!value.isValid())
        return absent;
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    throw PreferenceError(QStringLiteral("\"%1\" holds a %2, which is not text").arg(key, describe(value)));
}

void LoginPreferences::writeBool(const QString &key, bool value, bool waitForDisk)
{
    QSettings store = openStore();
    store.setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    if (waitForDisk)
        flush(store);
}

void LoginPreferences::writeText(const QString &key, const QString &value, bool waitForDisk)
{
    QSettings store = openStore();
    // Stored as a QString, which the INI writer quotes when it holds commas, so that
    // the exact text (order and spacing) comes back.
    store.setValue(key, value);
    if (waitForDisk)
        flush(store);
}

void LoginPreferences::removeAll(bool waitForDisk)
{
    QSettings store = openStore();
    store.clear();
    if (waitForDisk)
        flush(store);
}

QString LoginPreferences::filePath()
{
    return openStore().fileName();
}
