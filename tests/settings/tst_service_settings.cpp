// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/service_settings.h"
#include "startup/app_root.h"
#include "temp_home.h"
#include "test_certificates.h"

#include <QTest>
#include <memory>

class TestServiceSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void precedence_data();
    void precedence();
    void malformedAddress_data();
    void malformedAddress();
    void addressWithUserOrPassword_data();
    void addressWithUserOrPassword();
    void requestTimeout_data();
    void requestTimeout();
    void healthEndpoint_data();
    void healthEndpoint();
    void certificateAuthorityFile_data();
    void certificateAuthorityFile();

private:
    // Made once: an authority, a server certificate it issued, both in one file, and
    // files that are no use.
    std::unique_ptr<TestCertificates> m_certificates;
};

using Options = QMap<QString, QString>;

namespace {
// "NAME=value" entries as an environment of their own.
QProcessEnvironment environmentOf(const QStringList &entries)
{
    QProcessEnvironment environment;
    for (const QString &entry : entries)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    return environment;
}

// Resolves with `file` as the services file (none when empty) in a home of its own.
ServiceSettings::Result resolveWith(const QByteArray &file, const QStringList &environment, const Options &options)
{
    TempHome home;
    const QString path = home.configPath(QStringLiteral("Ravelmoor/services.ini"));
    if (!file.isEmpty() && !writeTextFile(path, file)) {
        ServiceSettings::Result unwritten;
        unwritten.error = QStringLiteral("cannot write ") + path;
        return unwritten;
    }
    return ServiceSettings::resolve(path, environmentOf(environment), options);
}
} // namespace

void TestServiceSettings::initTestCase()
{
    m_certificates = std::make_unique<TestCertificates>();
    const TestCertificates::Issued server = m_certificates->issue({QStringLiteral("backoffice.example")});
    QVERIFY2(m_certificates->error().isEmpty(), qPrintable(m_certificates->error()));
    QFile authority(m_certificates->authorityFile());
    QVERIFY(authority.open(QIODevice::ReadOnly));
    const QByteArray authorityPem = authority.readAll();
    QVERIFY(
        writeTextFile(m_certificates->path(QStringLiteral("bundle.pem")), authorityPem + server.certificate.toPem()));
    QVERIFY(writeTextFile(m_certificates->path(QStringLiteral("key.pem")), server.key.toPem()));
    QVERIFY(writeTextFile(m_certificates->path(QStringLiteral("empty.pem")), QByteArray()));
    QVERIFY(writeTextFile(m_certificates->path(QStringLiteral("der.crt")), m_certificates->authority().toDer()));
    QVERIFY(QDir().mkpath(m_certificates->path(QStringLiteral("folder.pem"))));
    // A file nobody can read, root included (the tests run as root).
    QVERIFY(linkUnreadableFile(m_certificates->path(QStringLiteral("unreadable.pem"))));
}

void TestServiceSettings::precedence_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("backOffice");
    QTest::addColumn<QString>("notify");
    QTest::addColumn<QString>("live");

    QTest::newRow("defaults") << QByteArray() << QStringList() << Options() << "http://127.0.0.1:8080"
                              << "http://127.0.0.1:50000"
                              << "http://127.0.0.1:50001";
    QTest::newRow("file") << QByteArray("backoffice=https://bo.example:9443/\nlive=http://10.0.0.5:50001\n")
                          << QStringList() << Options() << "https://bo.example:9443"
                          << "http://127.0.0.1:50000"
                          << "http://10.0.0.5:50001";
    QTest::newRow("environment over file")
        << QByteArray("backoffice=http://file:1\nnotify=http://file:2\n")
        << QStringList{"KDS_BACKOFFICE_URL=http://env:1"} << Options() << "http://env:1"
        << "http://file:2"
        << "http://127.0.0.1:50001";
    QTest::newRow("option over environment")
        << QByteArray("notify=http://file:2\n") << QStringList{"KDS_NOTIFY_URL=http://env:2"}
        << Options{{"notify-url", "http://option:2"}} << "http://127.0.0.1:8080"
        << "http://option:2"
        << "http://127.0.0.1:50001";
    QTest::newRow("base path kept, trailing slash dropped")
        << QByteArray() << QStringList{"KDS_LIVE_URL=http://host:1/kds//"} << Options() << "http://127.0.0.1:8080"
        << "http://127.0.0.1:50000"
        << "http://host:1/kds";
    QTest::newRow("an @ in the path names no user")
        << QByteArray() << QStringList{"KDS_LIVE_URL=http://host:1/kds@2"} << Options() << "http://127.0.0.1:8080"
        << "http://127.0.0.1:50000"
        << "http://host:1/kds@2";
}

void TestServiceSettings::precedence()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(QString, backOffice);
    QFETCH(QString, notify);
    QFETCH(QString, live);

    const ServiceSettings::Result result = resolveWith(file, environment, options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.addresses.backOffice, backOffice);
    QCOMPARE(result.addresses.notify, notify);
    QCOMPARE(result.addresses.live, live);
}

void TestServiceSettings::malformedAddress_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("other scheme in option")
        << QByteArray() << QStringList() << Options{{"backoffice-url", "ftp://host:21"}}
        << "Invalid back office address \"ftp://host:21\" from option --backoffice-url";
    QTest::newRow("no host in environment")
        << QByteArray() << QStringList{"KDS_NOTIFY_URL=http://"} << Options()
        << "Invalid order notification address \"http://\" from environment variable KDS_NOTIFY_URL";
    QTest::newRow("no scheme in file") << QByteArray("live=127.0.0.1:50001\n") << QStringList() << Options()
                                       << "Invalid live updates address \"127.0.0.1:50001\" from key \"live\" of ";
    QTest::newRow("empty option") << QByteArray() << QStringList() << Options{{"live-url", ""}}
                                  << "Invalid live updates address \"\" from option --live-url";
}

void TestServiceSettings::malformedAddress()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(QString, expectedLine);

    const ServiceSettings::Result result = resolveWith(file, environment, options);
    QVERIFY(!result.ok());
    QVERIFY2(result.error.startsWith(expectedLine), qPrintable(result.error));
    QVERIFY(!result.error.contains(QLatin1Char('\n')));
}

void TestServiceSettings::addressWithUserOrPassword_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expectedLine"); // %1: the services file

    const QString expected = QStringLiteral(": expected an address without a user name or password, for example "
                                            "http://127.0.0.1:8080");
    QTest::newRow("user and password in option")
        << QByteArray() << QStringList() << Options{{"backoffice-url", "http://kds:S3cret@127.0.0.1:8080"}}
        << "Invalid back office address \"http://<user and password hidden>@127.0.0.1:8080\" from option "
           "--backoffice-url"
               + expected;
    QTest::newRow("token as user in environment")
        << QByteArray() << QStringList{"KDS_NOTIFY_URL=https://S3cret@notify.example/v1"} << Options()
        << "Invalid order notification address \"https://<user and password hidden>@notify.example/v1\" from "
           "environment variable KDS_NOTIFY_URL"
               + expected;
    QTest::newRow("password with an @ in file")
        << QByteArray("live=\"http://kds:S3c@ret@10.0.0.5:50001/a@b\"\n") << QStringList() << Options()
        << "Invalid live updates address \"http://<user and password hidden>@10.0.0.5:50001/a@b\" from key "
           "\"live\" of %1"
               + expected;
    QTest::newRow("empty user and password")
        << QByteArray() << QStringList() << Options{{"live-url", "http://:@127.0.0.1:1"}}
        << "Invalid live updates address \"http://<user and password hidden>@127.0.0.1:1\" from option --live-url"
               + expected;
    QTest::newRow("other scheme with a password")
        << QByteArray() << QStringList() << Options{{"backoffice-url", "ftp://kds:S3cret@host"}}
        << "Invalid back office address \"ftp://<user and password hidden>@host\" from option --backoffice-url"
               + expected;
}

void TestServiceSettings::addressWithUserOrPassword()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(QString, expectedLine);

    TempHome home;
    const QString path = home.configPath(QStringLiteral("Ravelmoor/services.ini"));
    if (!file.isEmpty())
        QVERIFY(writeTextFile(path, file));
    const ServiceSettings::Result result = ServiceSettings::resolve(path, environmentOf(environment), options);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, expectedLine.contains(QLatin1String("%1")) ? expectedLine.arg(path) : expectedLine);
    // The line is for a terminal and a journal: neither the secret nor the user in it.
    for (const char *secret : {"S3cret", "ret@", "kds:"})
        QVERIFY2(!result.error.contains(QLatin1String(secret)), secret);
}

void TestServiceSettings::requestTimeout_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("seconds");          // when valid
    QTest::addColumn<QString>("expectedLine"); // empty when valid

    const Options none;
    QTest::newRow("default") << QByteArray() << QStringList() << none << 15 << "";
    QTest::newRow("file") << QByteArray("requestTimeoutSeconds=30\n") << QStringList() << none << 30 << "";
    QTest::newRow("environment over file") << QByteArray("requestTimeoutSeconds=30\n")
                                           << QStringList{"KDS_REQUEST_TIMEOUT_SECONDS= 4 "} << none << 4 << "";
    QTest::newRow("option over environment") << QByteArray() << QStringList{"KDS_REQUEST_TIMEOUT_SECONDS=4"}
                                             << Options{{"request-timeout-seconds", "1"}} << 1 << "";
    QTest::newRow("the largest") << QByteArray() << QStringList() << Options{{"request-timeout-seconds", "3600"}}
                                 << 3600 << "";

    const QString expected = QStringLiteral(": expected a whole number of seconds from 1 to 3600");
    QTest::newRow("zero in option") << QByteArray() << QStringList() << Options{{"request-timeout-seconds", "0"}} << 0
                                    << "Invalid request time-out \"0\" from option --request-timeout-seconds"
                                           + expected;
    QTest::newRow("over an hour in environment")
        << QByteArray() << QStringList{"KDS_REQUEST_TIMEOUT_SECONDS=3601"} << none << 0
        << "Invalid request time-out \"3601\" from environment variable KDS_REQUEST_TIMEOUT_SECONDS" + expected;
    QTest::newRow("fraction in file") << QByteArray("requestTimeoutSeconds=1.5\n") << QStringList() << none << 0
                                      << "Invalid request time-out \"1.5\" from key \"requestTimeoutSeconds\" of ";
    for (const char *text : {"", "-5", "+5", "1e1", "ten", "99999999999"}) {
        QTest::addRow("\"%s\" in environment", text)
            << QByteArray() << QStringList{QStringLiteral("KDS_REQUEST_TIMEOUT_SECONDS=%1").arg(text)} << none << 0
            << QStringLiteral("Invalid request time-out \"%1\" from environment variable KDS_REQUEST_TIMEOUT_SECONDS")
                       .arg(text)
                   + expected;
    }
}

void TestServiceSettings::requestTimeout()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(int, seconds);
    QFETCH(QString, expectedLine);

    const ServiceSettings::Result result = resolveWith(file, environment, options);
    if (expectedLine.isEmpty()) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.requestTimeoutSeconds, seconds);
        // What every request of the program is then made with.
        const AppRoot::Setup setup = AppRoot::setupFrom(result, StartupSequence::Outcome(), nullptr);
        QCOMPARE(setup.limits.transferTimeout, std::chrono::milliseconds(std::chrono::seconds(seconds)));
    } else {
        QVERIFY(!result.ok());
        QVERIFY2(result.error.startsWith(expectedLine), qPrintable(result.error));
        QVERIFY(!result.error.contains(QLatin1Char('\n')));
    }
}

void TestServiceSettings::healthEndpoint_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("port");             // when valid; 0: off
    QTest::addColumn<QString>("address");      // when valid
    QTest::addColumn<QString>("expectedLine"); // empty when valid

    const Options none;
    const QString loopback = QStringLiteral("127.0.0.1");
    QTest::newRow("off by default") << QByteArray() << QStringList() << none << 0 << loopback << "";
    QTest::newRow("port from the file, on loopback")
        << QByteArray("healthPort=9100\n") << QStringList() << none << 9100 << loopback << "";
    QTest::newRow("environment over file") << QByteArray("healthPort=9100\nhealthAddress=0.0.0.0\n")
                                           << QStringList{"KDS_HEALTH_PORT=9200"} << none << 9200 << "0.0.0.0"
                                           << "";
    QTest::newRow("option over environment")
        << QByteArray() << QStringList{"KDS_HEALTH_PORT=9200", "KDS_HEALTH_ADDRESS=0.0.0.0"}
        << Options{{"health-port", "1"}, {"health-address", "192.168.4.20"}} << 1 << "192.168.4.20"
        << "";
    QTest::newRow("the largest port, IPv6 loopback")
        << QByteArray() << QStringList() << Options{{"health-port", "65535"}, {"health-address", "::1"}} << 65535
        << "::1"
        << "";
    // Checked with the port off too, so that a typo shows before the day it is used.
    QTest::newRow("address alone") << QByteArray("healthAddress=10.1.2.3\n") << QStringList() << none << 0 << "10.1.2.3"
                                   << "";

    const QString port = QStringLiteral(": expected a whole number from 1 to 65535");
    QTest::newRow("port 0") << QByteArray() << QStringList() << Options{{"health-port", "0"}} << 0 << loopback
                            << "Invalid health port \"0\" from option --health-port" + port;
    QTest::newRow("port past 65535") << QByteArray() << QStringList{"KDS_HEALTH_PORT=65536"} << none << 0 << loopback
                                     << "Invalid health port \"65536\" from environment variable KDS_HEALTH_PORT"
                                            + port;
    QTest::newRow("port in the file") << QByteArray("healthPort=91OO\n") << QStringList() << none << 0 << loopback
                                      << "Invalid health port \"91OO\" from key \"healthPort\" of ";
    for (const char *text : {"", "-1", "+9100", "9100.0", "123456"}) {
        QTest::addRow("port \"%s\"", text)
            << QByteArray() << QStringList() << Options{{"health-port", text}} << 0 << loopback
            << QStringLiteral("Invalid health port \"%1\" from option --health-port").arg(text) + port;
    }
    const QString address = QStringLiteral(": expected an IP address, for example 127.0.0.1 or 0.0.0.0");
    for (const char *text : {"kitchen-pc.local", "localhost", "300.1.2.3", "127.0.0.1:9100", "", "http://127.0.0.1"}) {
        QTest::addRow("address \"%s\"", text)
            << QByteArray() << QStringList{QStringLiteral("KDS_HEALTH_ADDRESS=%1").arg(text)}
            << Options{{"health-port", "9100"}} << 0 << loopback
            << QStringLiteral("Invalid health address \"%1\" from environment variable KDS_HEALTH_ADDRESS").arg(text)
                   + address;
    }
}

void TestServiceSettings::healthEndpoint()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(int, port);
    QFETCH(QString, address);
    QFETCH(QString, expectedLine);

    const ServiceSettings::Result result = resolveWith(file, environment, options);
    if (expectedLine.isEmpty()) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.health.port, port);
        QCOMPARE(result.health.address, address);
        QCOMPARE(result.health.enabled(), port != 0);
        // What start-up makes the root with.
        const AppRoot::Setup setup = AppRoot::setupFrom(result, StartupSequence::Outcome(), nullptr);
        QCOMPARE(setup.health.port, port);
        QCOMPARE(setup.health.address, address);
    } else {
        QVERIFY(!result.ok());
        QVERIFY2(result.error.startsWith(expectedLine), qPrintable(result.error));
        QVERIFY(!result.error.contains(QLatin1Char('\n')));
    }
}

void TestServiceSettings::certificateAuthorityFile_data()
{
    // In every text, "{dir}" stands for the folder of the test's certificate files.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("certificates");     // when valid
    QTest::addColumn<QString>("expectedLine"); // empty when valid; %1: the services file

    const Options none;
    QTest::newRow("not set") << QByteArray() << QStringList() << none << 0 << "";
    QTest::newRow("file") << QByteArray("caFile={dir}/ca.pem\n") << QStringList() << none << 1 << "";
    QTest::newRow("two in one file") << QByteArray() << QStringList{"KDS_CA_FILE={dir}/bundle.pem"} << none << 2 << "";
    // The file's value is never looked at: a later source wins before any file is read.
    QTest::newRow("environment over file")
        << QByteArray("caFile={dir}/missing.pem\n") << QStringList{"KDS_CA_FILE= {dir}/ca.pem "} << none << 1 << "";
    QTest::newRow("option over environment") << QByteArray() << QStringList{"KDS_CA_FILE={dir}/missing.pem"}
                                             << Options{{"ca-file", "{dir}/bundle.pem"}} << 2 << "";
    QTest::newRow("empty option names none")
        << QByteArray("caFile={dir}/ca.pem\n") << QStringList() << Options{{"ca-file", ""}} << 0 << "";

    const QString invalid = QStringLiteral("Invalid certificate authority file \"{dir}/%1\" from %2: %3");
    QTest::newRow("missing, in option") << QByteArray() << QStringList() << Options{{"ca-file", "{dir}/missing.pem"}}
                                        << 0 << invalid.arg("missing.pem", "option --ca-file", "there is no such file");
    QTest::newRow("unreadable, in option")
        << QByteArray() << QStringList() << Options{{"ca-file", "{dir}/unreadable.pem"}} << 0
        << invalid.arg("unreadable.pem", "option --ca-file", "it can't be read (Permission denied)");
    QTest::newRow("a folder, in file") << QByteArray("caFile={dir}/folder.pem\n") << QStringList() << none << 0
                                       << invalid.arg("folder.pem", "key \"caFile\" of %1",
                                                      "it is a folder, not a file");
    const QString noCertificate = QStringLiteral("it holds no certificate in PEM form (-----BEGIN CERTIFICATE-----)");
    for (const char *name : {"key.pem", "empty.pem", "der.crt"}) {
        QTest::addRow("%s, in environment", name)
            << QByteArray() << QStringList{QStringLiteral("KDS_CA_FILE={dir}/%1").arg(name)} << none << 0
            << invalid.arg(name, "environment variable KDS_CA_FILE", noCertificate);
    }
}

void TestServiceSettings::certificateAuthorityFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, environment);
    QFETCH(Options, options);
    QFETCH(int, certificates);
    QFETCH(QString, expectedLine);

    const QString folder = m_certificates->folder();
    file.replace("{dir}", folder.toUtf8());
    for (QString &entry : environment)
        entry.replace(QStringLiteral("{dir}"), folder);
    for (QString &value : options)
        value.replace(QStringLiteral("{dir}"), folder);
    expectedLine.replace(QStringLiteral("{dir}"), folder);

    TempHome home;
    const QString path = home.configPath(QStringLiteral("Ravelmoor/services.ini"));
    if (!file.isEmpty())
        QVERIFY(writeTextFile(path, file));
    const ServiceSettings::Result result = ServiceSettings::resolve(path, environmentOf(environment), options);
    if (expectedLine.isEmpty()) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.extraAuthorities.size(), certificates);
        if (certificates > 0)
            QCOMPARE(result.extraAuthorities.first(), m_certificates->authority());
        // What the program's network access is then made with.
        const AppRoot::Setup setup = AppRoot::setupFrom(result, StartupSequence::Outcome(), nullptr);
        QCOMPARE(setup.extraAuthorities, result.extraAuthorities);
    } else {
        QCOMPARE(result.error, expectedLine.contains(QLatin1String("%1")) ? expectedLine.arg(path) : expectedLine);
    }
}

QTEST_GUILESS_MAIN(TestServiceSettings)
#include "tst_service_settings.moc"
