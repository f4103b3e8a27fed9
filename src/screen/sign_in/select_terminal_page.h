// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QWidget>

class LoginController;
class ProgressSpinner;
class ServiceAccess;
class ShopContext;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class SubmitButton;

// Shown after a login when the shop has kitchen terminals: the user picks the one
// this screen serves. Its name and food categories are stored on Login.
class SelectTerminalPage : public QWidget
{
    Q_OBJECT

public:
    // Lists `shop`'s terminals through `services`; both must outlive the page.
    SelectTerminalPage(ServiceAccess &services, ShopContext &shop, QWidget *parent = nullptr);

    QString selectedTerminalName() const { return m_selectedTerminalName; }
    QString selectedCategoryIds() const { return m_selectedCategoryIds; }
    // The last entry, after the back office's terminals: the expeditor's view of every
    // station, a choice of this screen's own that the back office knows nothing of.
    static QString expoTerminalName();
    bool expoSelected() const { return m_expoSelected; }
    QListWidget *terminalList() const { return m_list; }
    SubmitButton *loginButton() const { return m_loginButton; }
    // True when the entry at `row` shows as the chosen terminal.
    bool isMarked(int row) const;
    // True while the progress indicator stands where the list goes.
    bool showsProgress() const;
    // The button that asks again, on show when the first request got no answer.
    SubmitButton *retryButton() const { return m_retryButton; }

Q_SIGNALS:
    // The terminal is stored: the home screen takes over.
    void terminalChosen();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Up and Down move the choice through the list, Return presses Login.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *mainBody();
    QScrollArea *terminalBody();
    QWidget *terminalArea();
    QWidget *retryArea();

    // Fetches the terminal list again: on opening, after each choice and on resize.
    void refreshTerminals();
    void showTerminals(const QJsonArray &terminals);
    // The red toast with `failure`, in words for the cook; the list stays as it was.
    void showNoAnswer(const QString &failure);
    void markSelection();
    void select(int row);
    // Moves the choice `by` entries, from the chosen one (or from outside the list).
    void moveChoice(int by);
    void login();

    LoginController *m_controller;
    QString m_selectedTerminalName;
    QString m_selectedCategoryIds;
    bool m_expoSelected = false;
    // The entry chosen last; -1 before any. Names may repeat, so the row counts.
    int m_selectedRow = -1;
    QJsonArray m_terminals;
    quint64 m_requestsSent = 0;
    quint64 m_newestShown = 0;

    QStackedWidget *m_area = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    QListWidget *m_list = nullptr;
    SubmitButton *m_loginButton = nullptr;
    SubmitButton *m_retryButton = nullptr;
};
