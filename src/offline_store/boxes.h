// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/login_record_store.h"

#include <QString>

// The process-wide remembered-login store. Start-up opens it once, in the data
// folder; from then on getAdminLoginData() hands it out without waiting.
class Boxes
{
public:
    static inline const QString adminLoginDataName = QStringLiteral("offlineSaveAdminLoginData");

    struct Opening
    {
        // Empty on success; otherwise the path and the system's reason.
        QString error;
        // Another running copy of the program holds the store.
        bool heldElsewhere = false;

        bool ok() const { return error.isEmpty(); }
    };

    // Opens the store in `folder` for the rest of the process (closing one opened
    // before). Needs the application object, which ends up owning the store.
    static Opening openAdminLoginData(const QString &folder);

    // The open store; null before openAdminLoginData succeeded.
    static LoginRecordStore *getAdminLoginData();

    // Closes the open store (its queued writes finish first) and releases its lock.
    static void closeAdminLoginData();
};
