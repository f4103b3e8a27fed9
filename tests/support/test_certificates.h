// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A certificate authority made for one test by openssl, and the server certificates it
// issues, in a folder of their own that goes with it. Small EC P-256 keys: the whole
// set is made in a fraction of a second. openssl reads a configuration of ours only, so
// that the machine's own settings can't change what is made.
class TestCertificates
{
public:
    enum class Validity { Current, Expired };

    struct Issued
    {
        QSslCertificate certificate;
        QSslKey key;
        QString certificateFile;
        bool isNull() const { return certificate.isNull() || key.isNull(); }
    };

    TestCertificates()
    {
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        QFile config(path(QStringLiteral("openssl.cnf")));
        if (!config.open(QIODevice::WriteOnly) || config.write("[req]\ndistinguished_name = dn\n[dn]\n") < 0) {
            m_error = QStringLiteral("cannot write ") + config.fileName();
            return;
        }
        config.close();
        if (!openssl({"req",
                      "-x509",
                      "-new",
                      "-newkey",
                      "ec",
                      "-pkeyopt",
                      "ec_paramgen_curve:P-256",
                      "-nodes",
                      "-keyout",
                      path("ca.key"),
                      "-out",
                      authorityFile(),
                      "-days",
                      "2",
                      "-subj",
                      "/CN=Ravelmoor test authority",
                      "-config",
                      path("openssl.cnf"),
                      "-addext",
                      "basicConstraints=critical,CA:TRUE",
                      "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"}))
            return;
        const QList<QSslCertificate> authority = QSslCertificate::fromPath(authorityFile());
        if (authority.size() != 1)
            m_error = QStringLiteral("openssl made no readable authority");
        else
            m_authority = authority.first();
    }

    TestCertificates(const TestCertificates &) = delete;
    TestCertificates &operator=(const TestCertificates &) = delete;

    // Empty when everything asked for so far was made.
    QString error() const { return m_error; }
    QString authorityFile() const { return path(QStringLiteral("ca.pem")); }
    QSslCertificate authority() const { return m_authority; }
    // The authority's folder, and a file of our own in it, for a test to write.
    QString folder() const { return m_folder.path(); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // A server certificate issued by this authority for `hosts` (the first is its
    // common name; addresses and names both go in as alternative names), valid from
    // now for a day, or one whose day ended before it began.
    Issued issue(const QStringList &hosts, Validity validity = Validity::Current)
    {
        const QString name = QStringLiteral("server-%1").arg(++m_issued);
        QStringList alternatives;
        for (const QString &host : hosts) {
            const bool address = !QHostAddress(host).isNull();
            alternatives.append((address ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + host);
        }
        QFile extensions(path(name + QStringLiteral(".ext")));
        const QByteArray text = "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                "extendedKeyUsage=serverAuth\nsubjectAltName="
                                + alternatives.join(QLatin1Char(',')).toLatin1() + '\n';
        if (!extensions.open(QIODevice::WriteOnly) || extensions.write(text) < 0) {
            m_error = QStringLiteral("cannot write ") + extensions.fileName();
            return Issued();
        }
        extensions.close();
        // openssl counts the days from now, so a day less than none ends before it began.
        const QString days = validity == Validity::Current ? QStringLiteral("1") : QStringLiteral("-1");
        if (!openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                      path(name + ".key"), "-out", path(name + ".csr"), "-subj", "/CN=" + hosts.value(0), "-config",
                      path("openssl.cnf")})
            || !openssl({"x509", "-req", "-in", path(name + ".csr"), "-CA", authorityFile(), "-CAkey", path("ca.key"),
                         "-set_serial", QString::number(m_issued), "-days", days, "-extfile", extensions.fileName(),
                         "-out", path(name + ".pem")}))
            return Issued();

        Issued issued;
        issued.certificateFile = path(name + QStringLiteral(".pem"));
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(issued.certificateFile);
        QFile key(path(name + QStringLiteral(".key")));
        if (certificates.size() != 1 || !key.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("openssl made no readable certificate for ") + hosts.join(QLatin1Char(' '));
            return Issued();
        }
        issued.certificate = certificates.first();
        issued.key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
        const bool expired = issued.certificate.expiryDate() < QDateTime::currentDateTimeUtc();
        if (issued.key.isNull() || expired != (validity == Validity::Expired)) {
            m_error = QStringLiteral("openssl made a certificate other than asked for ") + hosts.join(QLatin1Char(' '));
            return Issued();
        }
        return issued;
    }

    // What a server needs to show `issued`. Like most servers it shows its own
    // certificate only: the authority is for the client to know.
    QSslConfiguration serverConfiguration(const Issued &issued) const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(issued.certificate);
        configuration.setPrivateKey(issued.key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
        return configuration;
    }

private:
    bool openssl(const QStringList &arguments)
    {
        if (!m_error.isEmpty())
            return false;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OPENSSL_CONF"), path(QStringLiteral("openssl.cnf")));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            m_error = QStringLiteral("openssl %1 failed: %2%3")
                          .arg(arguments.value(0), process.errorString(), QString::fromLocal8Bit(process.readAll()));
            return false;
        }
        return true;
    }

    QTemporaryDir m_folder;
    QString m_error;
    QSslCertificate m_authority;
    int m_issued = 0;
};

// The certificates a server may show and whether the client, trusting the test's
// authority or not, must take them: the columns and rows of a table of cases, for the
// requests' test and the live link's alike. `issued` names one of TestCertificates'
// kinds (see issuedFor), `trustsAuthority` whether the client is given the authority,
// `refusedFor` the reason expected when the certificate must be refused (NoError when it
// must be taken).
namespace CertificateCases {

enum class Kind { ForLoopback, FromAnotherAuthority, ForAnotherHost, Expired };

inline void addColumns()
{
    QTest::addColumn<Kind>("issued");
    QTest::addColumn<bool>("trustsAuthority");
    QTest::addColumn<QSslError::SslError>("refusedFor");
}

inline void addRows()
{
    QTest::newRow("issued by the trusted authority") << Kind::ForLoopback << true << QSslError::NoError;
    QTest::newRow("authority not given") << Kind::ForLoopback << false << QSslError::UnableToGetLocalIssuerCertificate;
    QTest::newRow("issued by another authority")
        << Kind::FromAnotherAuthority << true << QSslError::UnableToGetLocalIssuerCertificate;
    QTest::newRow("for another host name") << Kind::ForAnotherHost << true << QSslError::HostNameMismatch;
    QTest::newRow("expired") << Kind::Expired << true << QSslError::CertificateExpired;
}

// The server's side of a row: the certificate it shows, issued by `trusted` unless the
// row wants another authority's, which `other` then issues.
inline QSslConfiguration serverFor(Kind kind, TestCertificates &trusted, TestCertificates &other)
{
    const QStringList loopback{QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    switch (kind) {
    case Kind::ForLoopback: return trusted.serverConfiguration(trusted.issue(loopback));
    case Kind::FromAnotherAuthority: return other.serverConfiguration(other.issue(loopback));
    case Kind::ForAnotherHost:
        return trusted.serverConfiguration(trusted.issue({QStringLiteral("backoffice.example")}));
    case Kind::Expired:
        return trusted.serverConfiguration(trusted.issue(loopback, TestCertificates::Validity::Expired));
    }
    return {};
}

} // namespace CertificateCases

Q_DECLARE_METATYPE(CertificateCases::Kind)
Q_DECLARE_METATYPE(QSslError::SslError)
