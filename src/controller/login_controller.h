// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Runs the login step and fetches the shop's kitchen terminals. It knows no
// screens: the login screen hands it the few things only a screen can do.
class LoginController : public QObject
{
    Q_OBJECT

public:
    // What the login step asks of the screen that started it.
    struct ScreenSteps
    {
        // A refusal: the red toast with the back office's message.
        std::function<void(const QString &message)> showRefusal;
        // A shop without terminals: open the home screen and show the success toast.
        std::function<void()> openHome;
        // A shop with terminals: open the terminal screen.
        std::function<void()> openTerminalSelection;
    };

    using TerminalListDone = std::function<void(const std::optional<QJsonValue> &data)>;

    explicit LoginController(QObject *parent = nullptr);

    // The terminal records of the last terminal-list request (JSON objects as received).
    QJsonArray terminalList() const { return m_terminalList; }

    // The login step. `finished` runs when it has ended, whatever the outcome; the step
    // never fails towards its caller (failures are console lines, refusals a toast).
    void login(const ScreenSteps &screen, const QString &email, const QString &password, bool rememberMe,
               std::function<void()> finished);

    // Empties terminalList, asks for the shop's terminals and refills it. `done` gets
    // the answer's "data" value, or nothing when the request failed.
    void getTerminalList(TerminalListDone done);

    // Remembers the account unless one with the same e-mail (in any letter case) is
    // stored. Not waited for.
    void insertIntoOfflineLoginDatabase(const QString &email, const QString &password);

private:
    void continueAfterLogin(const ScreenSteps &screen, const QJsonValue &answer, const QString &email,
                            const QString &password, bool rememberMe, std::function<void()> finished);

    QJsonArray m_terminalList;
    QNetworkAccessManager *m_network;
};
