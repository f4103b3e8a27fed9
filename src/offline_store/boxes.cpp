// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/boxes.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<LoginRecordStore> g_adminLoginData;
} // namespace

Boxes::Opening Boxes::openAdminLoginData(const QString &folder)
{
    closeAdminLoginData();
    LoginRecordStore::OpenResult opened = LoginRecordStore::open(folder, adminLoginDataName);
    if (!opened.store)
        return {opened.error, opened.heldElsewhere};
    // The application object owns the store, so it closes before the process ends
    // and its queued writes reach the disk.
    opened.store->setParent(QCoreApplication::instance());
    g_adminLoginData = opened.store.release();
    return {};
}

LoginRecordStore *Boxes::getAdminLoginData()
{
    return g_adminLoginData;
}

void Boxes::closeAdminLoginData()
{
    delete g_adminLoginData.data();
    g_adminLoginData.clear();
}
