// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the store's tests: it opens a store the way the program
// does and reports what it finds, so that tests can check what one process leaves
// for the next and that two processes never hold the same store.
//
//   store_helper startup                          the program's start-up steps
//   store_helper remember FOLDER EMAIL PASSWORD…   remembers accounts, then exits
//   store_helper list FOLDER                      prints "email<TAB>password" per account
#include "offline_store/login_record_store.h"
#include "startup/exit_codes.h"
#include "startup/startup_sequence.h"
#include "utils/console.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <cstdio>
#include <memory>

namespace {

template <typename T>
T await(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.result();
}

int startup()
{
    StartupSequence::registerPlatformServices();
    const StartupSequence::Outcome outcome = StartupSequence::run();
    if (!outcome.fatalError.isEmpty()) {
        Console::line(outcome.fatalError);
        return ExitCode::cannotStart;
    }
    return 0;
}

// Null when it can't be opened. Closing it lets its queued writes reach the disk.
std::unique_ptr<LoginRecordStore> openStore(const QString &folder)
{
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(folder, LoginRecordStore::rememberedLoginsName);
    if (!opened.store)
        Console::line(opened.error);
    return std::move(opened.store);
}

int remember(const QString &folder, const QStringList &pairs)
{
    const std::unique_ptr<LoginRecordStore> store = openStore(folder);
    if (!store)
        return ExitCode::cannotStart;
    int exitCode = 0;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const WriteResult result = await(store->rememberAccount(pairs.at(i), pairs.at(i + 1)));
        if (!result.ok() || !result.secretError.isEmpty()) {
            Console::line(QStringLiteral("remember %1: %2%3").arg(pairs.at(i), result.error, result.secretError));
            exitCode = 1;
        }
    }
    return exitCode;
}

int list(const QString &folder)
{
    const std::unique_ptr<LoginRecordStore> store = openStore(folder);
    if (!store)
        return ExitCode::cannotStart;
    for (const std::shared_ptr<SaveLoginData> &account : store->accounts()) {
        const LoginSecrets::Result secret = await(store->fetchPassword(account));
        std::printf("%s\t%s\n", qPrintable(account->email()), qPrintable(secret.password));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Console::installHandler();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ravelmoor"));
    QCoreApplication::setApplicationName(QStringLiteral("RavelmoorKDS"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == QLatin1String("startup"))
        return startup();
    if (command == QLatin1String("remember") && arguments.size() >= 4)
        return remember(arguments.at(1), arguments.mid(2));
    if (command == QLatin1String("list") && arguments.size() == 2)
        return list(arguments.at(1));
    Console::line(QStringLiteral("usage: store_helper startup | remember FOLDER EMAIL PASSWORD... | list FOLDER"));
    return 2;
}
