// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/service_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct Setting
{
    QString label;      // how the line names the service
    QString fileKey;    // key in the services file
    QString envName;    // environment variable
    QString optionName; // command-line option without dashes
    QString ServiceAddresses::*field;
};

const Setting kSettings[] = {
    {QStringLiteral("back office"), QStringLiteral("backoffice"), QStringLiteral("KDS_BACKOFFICE_URL"),
     QStringLiteral("backoffice-url"), &ServiceAddresses::backOffice},
    {QStringLiteral("order notification"), QStringLiteral("notify"), QStringLiteral("KDS_NOTIFY_URL"),
     QStringLiteral("notify-url"), &ServiceAddresses::notify},
    {QStringLiteral("live updates"), QStringLiteral("live"), QStringLiteral("KDS_LIVE_URL"),
     QStringLiteral("live-url"), &ServiceAddresses::live},
};

bool isValidServiceAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty() && url.query().isEmpty() && url.fragment().isEmpty();
}

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

ServiceSettings::Result ServiceSettings::resolve(const QString &servicesFilePath,
                                                 const QProcessEnvironment &environment,
                                                 const QMap<QString, QString> &options)
{
    Result result;
    std::optional<QSettings> file;
    if (QFileInfo::exists(servicesFilePath))
        file.emplace(servicesFilePath, QSettings::IniFormat);

    for (const Setting &setting : kSettings) {
        QString value = result.addresses.*setting.field;
        QString source = QStringLiteral("the default");
        if (file && file->contains(setting.fileKey)) {
            // An unquoted value with a comma reads as a list; an address never holds one.
            value = file->value(setting.fileKey).toStringList().join(QLatin1Char(','));
            source = QStringLiteral("key \"%1\" of %2").arg(setting.fileKey, servicesFilePath);
        }
        if (environment.contains(setting.envName)) {
            value = environment.value(setting.envName);
            source = QStringLiteral("environment variable %1").arg(setting.envName);
        }
        if (options.contains(setting.optionName)) {
            value = options.value(setting.optionName);
            source = QStringLiteral("option --%1").arg(setting.optionName);
        }
        value = value.trimmed();
        if (!isValidServiceAddress(value)) {
            result.error = QStringLiteral("Invalid %1 address \"%2\" from %3: expected http:// or https:// "
                                          "followed by a host, for example http://127.0.0.1:8080")
                               .arg(setting.label, value, source);
            return result;
        }
        result.addresses.*setting.field = withoutTrailingSlash(value);
    }
    return result;
}

QString ServiceSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ravelmoor/services.ini");
}
