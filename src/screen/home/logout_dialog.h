// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class SubmitButton;

// The question before a logout. "Cancel" closes it and changes nothing; "Yes" runs
// the logout, which takes the dialog away with the pages it drops.
class LogoutDialog : public QWidget
{
    Q_OBJECT

public:
    static const QString question;
    // The question while changes still wait to reach the back office.
    static QString waitingQuestion(qsizetype waitingChanges);

    explicit LogoutDialog(std::function<void()> onYes, const QString &text = question, QWidget *parent = nullptr);

    QLabel *questionLabel() const { return m_question; }
    SubmitButton *cancelButton() const { return m_cancel; }
    SubmitButton *yesButton() const { return m_yes; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *questionText(const QString &text);
    QWidget *answerRow();

    std::function<void()> m_onYes;
    QLabel *m_question = nullptr;
    SubmitButton *m_cancel = nullptr;
    SubmitButton *m_yes = nullptr;
};
