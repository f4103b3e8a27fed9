// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/key_bindings.h"

#include <QWidget>
#include <functional>

class QLabel;
class SubmitButton;

// The one yes/no question about a ticket. "No" closes the dialog; "Yes" runs the
// action, which is responsible for closing the dialog (it does not close itself).
// Keys answer it too (by default Y or Return for "Yes", N or Escape for "No"; see
// KeyBindings), wherever the focus is inside the dialog.
class ConfirmDialog : public QWidget
{
    Q_OBJECT

public:
    // “Are you sure you want to mark ⏎full order as Finish"? — the opening and
    // closing quotation marks differ on purpose.
    static const QString question;

    // `keys`: the kitchen's keys for "Yes" and "No".
    explicit ConfirmDialog(KeyBindings keys, std::function<void()> onConfirm = {}, QWidget *parent = nullptr);
    // Another question about a ticket, with the same answers.
    ConfirmDialog(KeyBindings keys, const QString &text, std::function<void()> onConfirm, QWidget *parent = nullptr);

    QLabel *questionLabel() const { return m_question; }
    SubmitButton *noButton() const { return m_no; }
    SubmitButton *yesButton() const { return m_yes; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *questionText(const QString &text);
    QWidget *answerRow();
    // Answers for a key; false when the key is no answer.
    bool answerKey(const QKeyEvent &event);

    KeyBindings m_keys;
    std::function<void()> m_onConfirm;
    QLabel *m_question = nullptr;
    SubmitButton *m_no = nullptr;
    SubmitButton *m_yes = nullptr;
};
