// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/store_key.h"
#include "offline_store/write_result.h"

#include <QFuture>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class LoginRecordStore;

// One remembered account. Records are compared by identity: the store hands out the
// same object for a key until it is replaced or deleted.
//
// A stored record knows its store and its key; the store sets both when the record
// is first added (at once, before the write reaches the disk), and save() writes the
// record again under that key.
//
// The password is never written to the store's file. A new record carries the typed
// password in memory only until the store's first successful write of it, which
// moves it into the system's secret store (see LoginRecordStore). A record read
// from a file that another program wrote may carry a password from that file; it is
// used as it is. Ask LoginRecordStore::fetchPassword for an account's password.
class SaveLoginData : public std::enable_shared_from_this<SaveLoginData>
{
public:
    static std::shared_ptr<SaveLoginData> create(const QString &email, const QString &password);

    QString email() const { return m_email; }
    // The password this record still carries in memory (see above); usually empty
    // for a stored account.
    QString password() const { return m_password; }

    LoginRecordStore *store() const { return m_store; }
    std::optional<StoreKey> key() const { return m_key; }

    // Writes the record again under its own key. Fails (with a finished future) when
    // the record is in no open store.
    QFuture<WriteResult> save();

    SaveLoginData(const QString &email, const QString &password);

private:
    friend class LoginRecordStore;

    QString m_email;
    QString m_password;
    QPointer<LoginRecordStore> m_store;
    std::optional<StoreKey> m_key;
};
