// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/service_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Where one setting can be given.
struct Names
{
    QString label;      // how the error line names the setting
    QString fileKey;    // key in the services file
    QString envName;    // environment variable
    QString optionName; // command-line option without dashes
};

struct AddressSetting
{
    Names names;
    QString ServiceAddresses::*field;
};

const AddressSetting kAddresses[] = {
    {{QStringLiteral("back office address"), QStringLiteral("backoffice"), QStringLiteral("KDS_BACKOFFICE_URL"),
      QStringLiteral("backoffice-url")},
     &ServiceAddresses::backOffice},
    {{QStringLiteral("order notification address"), QStringLiteral("notify"), QStringLiteral("KDS_NOTIFY_URL"),
      QStringLiteral("notify-url")},
     &ServiceAddresses::notify},
    {{QStringLiteral("live updates address"), QStringLiteral("live"), QStringLiteral("KDS_LIVE_URL"),
      QStringLiteral("live-url")},
     &ServiceAddresses::live},
};

const Names kRequestTimeout{QStringLiteral("request time-out"), QStringLiteral("requestTimeoutSeconds"),
                            QStringLiteral("KDS_REQUEST_TIMEOUT_SECONDS"), QStringLiteral("request-timeout-seconds")};
const Names kHealthPort{QStringLiteral("health port"), QStringLiteral("healthPort"), QStringLiteral("KDS_HEALTH_PORT"),
                        QStringLiteral("health-port")};
const Names kHealthAddress{QStringLiteral("health address"), QStringLiteral("healthAddress"),
                           QStringLiteral("KDS_HEALTH_ADDRESS"), QStringLiteral("health-address")};

const Names kCaFile{QStringLiteral("certificate authority file"), QStringLiteral("caFile"),
                    QStringLiteral("KDS_CA_FILE"), QStringLiteral("ca-file")};

// The value given by the source of highest precedence, trimmed, and where it came
// from; nothing when no source gives one.
struct Given
{
    QString value;
    QString source;
};

class Sources
{
public:
    Sources(const QString &filePath, const QProcessEnvironment &environment, const QMap<QString, QString> &options)
        : m_filePath(filePath)
        , m_environment(environment)
        , m_options(options)
    {
        if (QFileInfo::exists(filePath))
            m_file.emplace(filePath, QSettings::IniFormat);
    }

    std::optional<Given> find(const Names &names) const
    {
        std::optional<Given> given;
        if (m_file && m_file->contains(names.fileKey)) {
            // An unquoted value with a comma reads as a list; none of ours holds one.
            given = Given{m_file->value(names.fileKey).toStringList().join(QLatin1Char(',')),
                          QStringLiteral("key \"%1\" of %2").arg(names.fileKey, m_filePath)};
        }
        if (m_environment.contains(names.envName))
            given =
                Given{m_environment.value(names.envName), QStringLiteral("environment variable %1").arg(names.envName)};
        if (m_options.contains(names.optionName))
            given = Given{m_options.value(names.optionName), QStringLiteral("option --%1").arg(names.optionName)};
        if (given)
            given->value = given->value.trimmed();
        return given;
    }

private:
    QString m_filePath;
    std::optional<QSettings> m_file;
    const QProcessEnvironment &m_environment;
    const QMap<QString, QString> &m_options;
};

// Where the user name and password of "scheme://user:password@host" stand in `text`
// (from after "//" up to the last "@" before the path), or an empty range. Found in
// the text itself, so that an address which is not valid in other ways is caught too.
std::pair<qsizetype, qsizetype> userInfoRange(const QString &text)
{
    const qsizetype slashes = text.indexOf(QStringLiteral("//"));
    if (slashes < 0)
        return {0, 0};
    const qsizetype start = slashes + 2;
    qsizetype end = start;
    while (end < text.size() && !QStringLiteral("/?#").contains(text.at(end)))
        ++end;
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'), end - 1);
    return at >= start ? std::pair{start, at} : std::pair{qsizetype(0), qsizetype(0)};
}

bool hasUserInfo(const QString &text)
{
    return userInfoRange(text).second > 0;
}

// The address as an error line may show it: user name and password hidden. The
// line goes to a terminal and a journal, where a password must never land.
QString shownAddress(const QString &text)
{
    const auto [start, at] = userInfoRange(text);
    if (at == 0)
        return text;
    return text.left(start) + QStringLiteral("<user and password hidden>") + text.mid(at);
}

bool isValidServiceAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty() && url.query().isEmpty() && url.fragment().isEmpty() && url.userInfo().isEmpty()
           && !hasUserInfo(text);
}

// Plain decimal digits only, from 1 to `max`: "15", not "+15", "15.0" or "1e1".
std::optional<int> wholeNumber(const QString &text, int max)
{
    if (text.isEmpty() || text.size() > QString::number(max).size())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int number = text.toInt();
    if (number < 1 || number > max)
        return std::nullopt;
    return number;
}

// A numeric IPv4 or IPv6 address: a host name would need a lookup before listening,
// and could name more than one interface.
bool isIpAddress(const QString &text)
{
    QHostAddress address;
    return !text.isEmpty() && address.setAddress(text)
           && address.protocol() != QAbstractSocket::UnknownNetworkLayerProtocol;
}

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QString invalidLine(const Names &names, const Given &given, const QString &expected)
{
    return QStringLiteral("Invalid %1 \"%2\" from %3: expected %4")
        .arg(names.label, given.value, given.source, expected);
}

// The certificates of a PEM file, or why there are none. Read at start-up, so that a
// file that can't serve stops the program at once instead of failing every request
// to a server with a private certificate later.
struct Authorities
{
    QList<QSslCertificate> certificates;
    QString problem;
};

Authorities authoritiesIn(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {{}, QStringLiteral("there is no such file")};
    if (QFileInfo(path).isDir())
        return {{}, QStringLiteral("it is a folder, not a file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("it can't be read (%1)").arg(file.errorString())};
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        return {{}, QStringLiteral("it holds no certificate in PEM form (-----BEGIN CERTIFICATE-----)")};
    return {certificates, QString()};
}

} // namespace

ServiceSettings::Result ServiceSettings::resolve(const QString &servicesFilePath,
                                                 const QProcessEnvironment &environment,
                                                 const QMap<QString, QString> &options)
{
    Result result;
    const Sources sources(servicesFilePath, environment, options);

    for (const AddressSetting &setting : kAddresses) {
        const Given given =
            sources.find(setting.names).value_or(Given{result.addresses.*setting.field, QStringLiteral("the default")});
        if (!isValidServiceAddress(given.value)) {
            // A password in an address would be sent with every request and written
            // into the outbox with every change: refused, and not shown either.
            const QString expected = hasUserInfo(given.value)
                                         ? QStringLiteral("an address without a user name or password, for example "
                                                          "http://127.0.0.1:8080")
                                         : QStringLiteral("http:// or https:// followed by a host, for example "
                                                          "http://127.0.0.1:8080");
            result.error = invalidLine(setting.names, Given{shownAddress(given.value), given.source}, expected);
            return result;
        }
        result.addresses.*setting.field = withoutTrailingSlash(given.value);
    }

    if (const std::optional<Given> given = sources.find(kRequestTimeout)) {
        const std::optional<int> seconds = wholeNumber(given->value, RequestTimeout::maxSeconds);
        if (!seconds) {
            result.error =
                invalidLine(kRequestTimeout, *given,
                            QStringLiteral("a whole number of seconds from 1 to %1").arg(RequestTimeout::maxSeconds));
            return result;
        }
        result.requestTimeoutSeconds = *seconds;
    }

    if (const std::optional<Given> given = sources.find(kHealthPort)) {
        const std::optional<int> port = wholeNumber(given->value, HealthEndpoint::maxPort);
        if (!port) {
            result.error = invalidLine(kHealthPort, *given,
                                       QStringLiteral("a whole number from 1 to %1").arg(HealthEndpoint::maxPort));
            return result;
        }
        result.health.port = *port;
    }
    // Checked also without a port, so that a mistyped address is not found only on
    // the day the port is set.
    if (const std::optional<Given> given = sources.find(kHealthAddress)) {
        if (!isIpAddress(given->value)) {
            result.error =
                invalidLine(kHealthAddress, *given, QStringLiteral("an IP address, for example 127.0.0.1 or 0.0.0.0"));
            return result;
        }
        result.health.address = given->value;
    }
    // An empty value names no file: the system's authorities alone, as without it.
    if (const std::optional<Given> given = sources.find(kCaFile); given && !given->value.isEmpty()) {
        Authorities authorities = authoritiesIn(given->value);
        if (!authorities.problem.isEmpty()) {
            result.error = QStringLiteral("Invalid %1 \"%2\" from %3: %4")
                               .arg(kCaFile.label, given->value, given->source, authorities.problem);
            return result;
        }
        result.extraAuthorities = std::move(authorities.certificates);
    }
    return result;
}

QString ServiceSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ravelmoor/services.ini");
}
