// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/pickup_settings.h"

#include "utils/console.h"

#include <QFileInfo>
#include <QSettings>

namespace {

void ignored(const QString &key, const QString &value, const QString &defaultText)
{
    Console::line(QStringLiteral("kitchen settings: %1 = %2 is not valid, using %3")
                      .arg(key, Console::quoted(value), defaultText));
}

} // namespace

PickupSettings PickupSettings::read(const QString &kitchenFilePath)
{
    PickupSettings settings;
    if (kitchenFilePath.isEmpty() || !QFileInfo::exists(kitchenFilePath))
        return settings;
    // Only read: a QSettings with nothing set writes nothing back.
    const QSettings file(kitchenFilePath, QSettings::IniFormat);

    if (const QVariant value = file.value(keepMinutesKey); value.isValid()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const int minutes = text.toInt(&ok);
        if (ok && minutes >= minKeepMinutes && minutes <= maxKeepMinutes)
            settings.keepMinutes = minutes;
        else
            ignored(keepMinutesKey, text, QString::number(defaultKeepMinutes));
    }
    if (const QVariant value = file.value(orderTypesKey); value.isValid()) {
        // Unquoted commas read as a list already.
        QStringList words =
            value.typeId() == QMetaType::QStringList ? value.toStringList() : value.toString().split(QLatin1Char(','));
        for (QString &word : words)
            word = word.trimmed();
        words.removeAll(QString());
        if (words.isEmpty())
            ignored(orderTypesKey, value.toString(), defaultOrderTypes().join(QStringLiteral(", ")));
        else
            settings.orderTypes = words;
    }
    if (const QVariant value = file.value(soundKey); value.isValid()) {
        const QString path = value.toString().trimmed();
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            ignored(soundKey, path, QStringLiteral("no sound"));
        else
            settings.soundFile = path;
    }
    if (const QVariant value = file.value(themeKey); value.isValid()) {
        if (const auto theme = ThemePalette::fromWord(value.toString().trimmed()))
            settings.theme = *theme;
        else
            ignored(themeKey, value.toString(), ThemePalette::wordOf(ThemeName::Light));
    }
    return settings;
}
