// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

class LoginRecordStore;
class QVBoxLayout;
class SaveLoginData;

// The sheet of remembered accounts under the login form. One card per account in
// the store's key order, rebuilt whenever the store changes; a tap on a card picks
// the account, the delete icon forgets it.
class RememberedAccountsSheet : public QWidget
{
    Q_OBJECT

public:
    // Lists `store`'s accounts (none when it is null); the store must outlive the sheet.
    explicit RememberedAccountsSheet(LoginRecordStore *store, QWidget *parent = nullptr);

    // True when `store` holds at least one remembered account.
    static bool hasAccounts(const LoginRecordStore *store);

    int accountCount() const;

Q_SIGNALS:
    // The password is empty when the system's secret store does not have it.
    void accountPicked(const QString &email, const QString &password);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    QWidget *accountCard(const std::shared_ptr<SaveLoginData> &account, int position);
    void pick(const std::shared_ptr<SaveLoginData> &account);
    void forget(const std::shared_ptr<SaveLoginData> &account);
    void close();

    LoginRecordStore *m_store;
    QVBoxLayout *m_cards;
};
