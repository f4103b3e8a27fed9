// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

// Remembered passwords in the system's secret store (the Secret Service on Linux,
// the Credential Manager on Windows, the Keychain on macOS): service "RavelmoorKDS",
// one entry per remembered e-mail. Nothing here ever falls back to a plain-text file:
// where no secret store answers, the operation fails and says why.
// Every operation is asynchronous; its future finishes on the calling thread's event
// loop, which it never blocks. Operations run one after another in the order started.
class LoginSecrets : public QObject
{
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("RavelmoorKDS");

    struct Result
    {
        // The password read; empty for writes and removals.
        QString password;
        // The entry does not exist (reads and removals). Not an error in itself.
        bool notFound = false;
        // Why the secret store failed; empty on success and when notFound is set.
        QString error;

        bool ok() const { return error.isEmpty() && !notFound; }
    };

    explicit LoginSecrets(QObject *parent = nullptr);

    QFuture<Result> write(const QString &email, const QString &password);
    QFuture<Result> read(const QString &email);
    QFuture<Result> remove(const QString &email);
};
