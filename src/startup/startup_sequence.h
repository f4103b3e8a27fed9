// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/login_record_store.h"

#include <QString>
#include <memory>

// The start-up steps that come before the program's parts are made: the platform
// services, the data folder, the remembered-login store and the stored login state.
// Each step runs to its end before the next one starts; nothing here touches the
// network.
class StartupSequence
{
public:
    struct Outcome
    {
        QString dataFolder;
        // Set when the program can't go on (no documents folder, no data folder, a
        // remembered-login store that can't be opened or is held by another running
        // copy): the caller shows it, prints it and exits with code 3.
        QString fatalError;
        // True only when the preference "isLogin" was read as true.
        bool isLogin = false;
        // The stored shop id; empty when none is stored or it can't be read.
        QString shopId;
        // The open remembered-login store, held for the rest of the run.
        std::unique_ptr<LoginRecordStore> rememberedLogins;
    };

    // Registers the documents-folder lookup and the preference store, each in its own
    // guard: a failure writes one console line and start-up goes on.
    static void registerPlatformServices();

    // US English for every text, and the names the settings and the secret store
    // file the program's data under. Call before the application object is made.
    static void setApplicationIdentity();

    // Runs the steps after the toolkit has been initialised.
    static Outcome run();

private:
    static QString prepareDataFolder(const QString &path);
    static QString openRememberedLoginStore(const QString &dataFolder, Outcome &outcome);
    static void readLoginState(Outcome &outcome);
};
