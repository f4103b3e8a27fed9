// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/save_login_data.h"

#include "offline_store/login_record_store.h"

// Accounts live under the shared_ptr that create() makes, which save() needs in order to hand the
// record itself back to its store.
std::shared_ptr<SaveLoginData> SaveLoginData::create(const QString &email, const QString &password)
{
    return std::make_shared<SaveLoginData>(email, password);
}

SaveLoginData::SaveLoginData(const QString &email, const QString &password)
    : m_email(email)
    , m_password(password)
{
}

QFuture<WriteResult> SaveLoginData::save()
{
    // The QPointer also turns null once the store has been destroyed.
    if (!m_store || !m_key)
        return QtFuture::makeReadyFuture(WriteResult{QStringLiteral("the account is in no open store"), m_key, {}});
    return m_store->put(*m_key, shared_from_this());
}
