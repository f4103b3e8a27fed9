// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class LoginController;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QToolButton;
class ProgressSpinner;
class SubmitButton;
class RememberedAccountsSheet;

// The first screen when no login is stored: the left panel, and a form with the
// e-mail and password fields, "Remember Me" and the Login button. Tapping the e-mail
// field offers the remembered accounts.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QCheckBox *rememberMeBox() const { return m_rememberMeBox; }
    SubmitButton *loginButton() const { return m_loginButton; }
    QToolButton *eyeButton() const { return m_eye; }
    bool rememberMe() const { return m_rememberMe; }
    bool obscurePassword() const { return m_obscurePassword; }
    bool isLoading() const { return m_isLoading; }

    // Flips between hidden and shown password text.
    void showPasswordText();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *mainBody();
    QScrollArea *loginBody();
    QWidget *heading();
    QWidget *emailInput();
    QWidget *passwordInput();
    QWidget *rememberMeRow();
    QWidget *loginButtonArea();

    void onTextChanged();
    void updateLoginButton();
    void updateEye();
    void login();
    void setLoading(bool loading);
    void openRememberedAccounts();
    void fillFromAccount(const QString &email, const QString &password);

    LoginController *m_controller;
    bool m_rememberMe = false;
    bool m_obscurePassword = true;
    bool m_isLoading = false;

    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_eye = nullptr;
    QCheckBox *m_rememberMeBox = nullptr;
    SubmitButton *m_loginButton = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    QPointer<RememberedAccountsSheet> m_sheet;
};
