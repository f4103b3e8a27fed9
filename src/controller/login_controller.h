// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/open_replies.h"
#include "network/request_limits.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class LoginRecordStore;
class ServiceAccess;
class ShopContext;

// Runs the login step and fetches the shop's kitchen terminals. It knows no
// screens: the login screen hands it the few things only a screen can do.
class LoginController : public QObject
{
    Q_OBJECT

public:
    // The toast text when the back office could not be reached or did not answer in time.
    // In English; the screen shows them translated (shown()).
    static inline const QString noAnswerText =
        QStringLiteral(QT_TRANSLATE_NOOP("LoginController", "The back office did not answer. Please try again."));
    // The toast text when the back office's certificate did not verify: trying again
    // won't help, someone has to see to the certificate or the setting caFile.
    static inline const QString certificateNotTrustedText = QStringLiteral(
        QT_TRANSLATE_NOOP("LoginController", "The back office's security certificate is not trusted, so this screen "
                                             "can't sign in. Please tell whoever looks after it."));
    // One of the texts above in the language of the screens.
    static QString shown(const QString &text);

    // What the login step asks of the screen that started it.
    struct ScreenSteps
    {
        // The red toast: the back office's refusal, or why the sign-in cannot go on.
        std::function<void(const QString &message)> showFailure;
        // A shop without terminals: open the home screen and show the success toast.
        std::function<void()> openHome;
        // A shop with terminals: open the terminal screen.
        std::function<void()> openTerminalSelection;
    };

    struct TerminalListAnswer
    {
        // The answer's "data" value (normally the array); nothing when the request failed.
        std::optional<QJsonValue> data;
        // Why it failed, in words for the screen; empty when it did not.
        QString failure;
        // False when the back office could not be reached, did not answer in time or
        // its certificate was not trusted.
        bool answered = true;
    };
    using TerminalListDone = std::function<void(const TerminalListAnswer &answer)>;

    // Sends through `services`; a sign-in sets `shop`'s id and remembers the account in
    // `rememberedLogins` when asked to (none: nothing is remembered). Each must outlive
    // the controller. Deleting the controller aborts its requests; their steps never run.
    LoginController(ServiceAccess &services, ShopContext &shop, LoginRecordStore *rememberedLogins,
                    QObject *parent = nullptr);

    // The limits of this controller's requests; the services' own unless set.
    void setRequestLimits(const RequestLimits &limits) { m_limits = limits; }

    // The terminal records of the last terminal-list request (JSON objects as received).
    QJsonArray terminalList() const { return m_terminalList; }

    // The login step. `finished` runs when it has ended, whatever the outcome; the step
    // never fails towards its caller. Failures are console lines; refusals, a back
    // office that does not answer and a terminal list that can't be had are red toasts
    // too, and leave the user on the login screen with isLogin unwritten.
    void login(const ScreenSteps &screen, const QString &email, const QString &password, bool rememberMe,
               std::function<void()> finished);

    // Empties terminalList, asks for the shop's terminals and refills it. `done` gets
    // the answer's "data" value, or why there is none.
    void getTerminalList(TerminalListDone done);

    // Remembers the account unless one with the same e-mail (in any letter case) is
    // stored. Not waited for.
    void insertIntoOfflineLoginDatabase(const QString &email, const QString &password);

private:
    void continueAfterLogin(const ScreenSteps &screen, const QJsonValue &answer, const QString &email,
                            const QString &password, bool rememberMe, std::function<void()> finished);

    RequestLimits limits() const;

    QJsonArray m_terminalList;
    ServiceAccess &m_services;
    ShopContext &m_shop;
    LoginRecordStore *m_rememberedLogins;
    std::optional<RequestLimits> m_limits;
    // Last, so that it goes first: its replies are cut off while the rest still stands.
    OpenReplies m_replies{this};
};
