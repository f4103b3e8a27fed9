// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class LoginController;
class LoginRecordStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class ProgressSpinner;
class SubmitButton;
class RememberedAccountsSheet;
class ServiceAccess;
class ShopContext;

// The first screen when no login is stored: the left panel, and a form with the
// e-mail and password fields, "Remember Me" and the Login button. Tapping the e-mail
// field offers the remembered accounts. A password filled in from the secret store
// is never shown: the eye stays off until the field is cleared and typed anew.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    // Signs in through `services` for `shop`, offering and remembering the accounts of
    // `rememberedLogins` (none: nothing is offered or remembered). Each must outlive
    // the screen.
    LoginScreen(ServiceAccess &services, ShopContext &shop, LoginRecordStore *rememberedLogins,
                QWidget *parent = nullptr);
    ~LoginScreen() override;

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QCheckBox *rememberMeBox() const { return m_rememberMeBox; }
    SubmitButton *loginButton() const { return m_loginButton; }
    QToolButton *eyeButton() const { return m_eye; }
    // The quiet line under the form, shown while the back office is reached over
    // plain http on another machine.
    QLabel *unencryptedNote() const { return m_unencryptedNote; }
    bool rememberMe() const { return m_rememberMe; }
    bool obscurePassword() const { return m_obscurePassword; }
    // The password field holds (what is left of) a password from the secret store.
    bool passwordFromStore() const { return m_passwordFromStore; }
    bool isLoading() const { return m_isLoading; }

    // Flips between hidden and shown password text; does nothing while the field
    // holds a password from the secret store.
    void showPasswordText();

Q_SIGNALS:
    // Signed in to a shop without kitchen terminals: the home screen takes over.
    void signedIn();
    // Signed in to a shop with kitchen terminals: the terminal choice takes over.
    void terminalChoiceNeeded();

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
    QWidget *unencryptedNoteLine();

    void onTextChanged();
    void onPasswordEdited();
    void releaseStoredPassword();
    void updateLoginButton();
    void updateEye();
    void placeEye();
    void login();
    void setLoading(bool loading);
    void openRememberedAccounts();
    void fillFromAccount(const QString &email, const QString &password);

    LoginRecordStore *m_rememberedLogins;
    // Where the password goes; the note under the form says when that is over plain http.
    QString m_backOfficeAddress;
    LoginController *m_controller;
    bool m_rememberMe = false;
    bool m_obscurePassword = true;
    bool m_passwordFromStore = false;
    // The whole password is selected, so the next edit replaces all of it.
    bool m_wholePasswordSelected = false;
    bool m_isLoading = false;

    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_eye = nullptr;
    QLabel *m_unencryptedNote = nullptr;
    QCheckBox *m_rememberMeBox = nullptr;
    SubmitButton *m_loginButton = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    QPointer<RememberedAccountsSheet> m_sheet;
};
