// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/startup_sequence.h"

#include "settings/data_folder.h"
#include "settings/login_preferences.h"
#include "utils/console.h"
#include "utils/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <exception>
#include <functional>

namespace {

// Prepares what the program needs before its parts are made, and tells failures it can live with
// from those that end the start. Platform registrations run through registerGuarded, which turns
// an exception into a console line. run then takes the data folder, the remembered-login store
// inside it and the login state in that order, gathering results in one Outcome. A non-empty
// fatalError ends run at once, so later fields keep their defaults.
void registerGuarded(const QString &service, const std::function<void()> &registration)
{
    try {
        registration();
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("%1 registration failed: %2. The application may not work as expected.")
                          .arg(service, QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

// The names must be in place before the first QSettings made without explicit names, which derives
// its file from them. The default locale likewise reaches only QLocale objects constructed without
// arguments after this call.
void StartupSequence::setApplicationIdentity()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setOrganizationName(QStringLiteral("Ravelmoor"));
    QCoreApplication::setApplicationName(QStringLiteral("RavelmoorKDS"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KDS_VERSION));
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ravelmoor-kds"));
}

void StartupSequence::registerPlatformServices()
{
    // An empty list is no exception in Qt, so the lambda throws one for registerGuarded to print.
    // Here that costs a line; in run an empty folder path is fatal.
    registerGuarded(QStringLiteral("Documents folder lookup"), [] {
        if (QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).isEmpty())
            throw std::runtime_error("the system names no documents folder");
    });
    // Applies to QSettings objects made later without a format of their own, so it has to run
    // before the first of those.
    registerGuarded(QStringLiteral("Preference store"), [] { QSettings::setDefaultFormat(QSettings::IniFormat); });
}

StartupSequence::Outcome StartupSequence::run()
{
    Outcome outcome;
    outcome.dataFolder = dataFolderPath();
    if (outcome.dataFolder.isEmpty()) {
        outcome.fatalError = QStringLiteral("Cannot find the documents folder: the system names none.");
        return outcome;
    }
    // Each step returns its error text, and empty means go on. The folder must exist before the
    // store is opened in it.
    outcome.fatalError = prepareDataFolder(outcome.dataFolder);
    if (!outcome.fatalError.isEmpty())
        return outcome;
    outcome.fatalError = openRememberedLoginStore(outcome.dataFolder, outcome);
    if (!outcome.fatalError.isEmpty())
        return outcome;
    readLoginState(outcome);
    return outcome;
}

QString StartupSequence::prepareDataFolder(const QString &path)
{
    const QString reason = PrivateFolder::make(path);
    if (reason.isEmpty()) {
        Console::line(QStringLiteral("Data folder: %1").arg(path));
        return {};
    }
    return QStringLiteral("Cannot create the data folder %1: %2").arg(path, reason);
}

QString StartupSequence::openRememberedLoginStore(const QString &dataFolder, Outcome &outcome)
{
    // The remembered-login store opens here, in the data folder, before the login
    // state is read; the screens are given it and never wait for it. Without it the
    // login screen can't work, so a store that can't be opened stops the program.
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(dataFolder, LoginRecordStore::rememberedLoginsName);
    // Tested before opened.error, so a second copy gets this plain message and no store.
    if (opened.heldElsewhere)
        return QStringLiteral("Ravelmoor KDS is already running for this user.");
    // Moved even when opened.error is set; run stops on the returned text, so fatalError decides,
    // not the pointer.
    outcome.rememberedLogins = std::move(opened.store);
    return opened.error;
}

void StartupSequence::readLoginState(Outcome &outcome)
{
    // isLogin is stored before the shop id is read, so a failure in the second read can leave it
    // true with an empty shopId. Neither failure is fatal.
    try {
        outcome.isLogin = LoginPreferences::readBool(LoginPreferences::isLoginKey, false);
        outcome.shopId = LoginPreferences::readText(LoginPreferences::shopIdKey, QString());
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("shared prefs error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}
