// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/login_secrets.h"

#include <QPromise>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

QFuture<LoginSecrets::Result> start(QKeychain::Job *job, const QString &email, QObject *context)
{
    auto promise = std::make_shared<QPromise<LoginSecrets::Result>>();
    promise->start();
    QFuture<LoginSecrets::Result> future = promise->future();
    // A job belongs to nobody and deletes itself once finished: the secret store's
    // answer may still be on its way when this object goes, and it must find the job.
    job->setAutoDelete(true);
    // A fallback would keep the password in a plain settings file.
    job->setInsecureFallback(false);
    job->setKey(email);
    QObject::connect(job, &QKeychain::Job::finished, context, [promise](QKeychain::Job *finished) {
        LoginSecrets::Result result;
        if (finished->error() == QKeychain::EntryNotFound) {
            result.notFound = true;
        } else if (finished->error() != QKeychain::NoError) {
            result.error = finished->errorString().isEmpty() ? QStringLiteral("error %1").arg(finished->error())
                                                             : finished->errorString();
        } else if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished)) {
            result.password = read->textData();
        }
        promise->addResult(result);
        promise->finish();
    });
    job->start();
    return future;
}

} // namespace

LoginSecrets::LoginSecrets(QObject *parent)
    : QObject(parent)
{
}

QFuture<LoginSecrets::Result> LoginSecrets::write(const QString &email, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setTextData(password);
    return start(job, email, this);
}

QFuture<LoginSecrets::Result> LoginSecrets::read(const QString &email)
{
    return start(new QKeychain::ReadPasswordJob(service), email, this);
}

QFuture<LoginSecrets::Result> LoginSecrets::remove(const QString &email)
{
    return start(new QKeychain::DeletePasswordJob(service), email, this);
}
