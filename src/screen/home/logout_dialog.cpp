// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/logout_dialog.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/theme_recolour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// In English; the dialog shows it in the screens' language.
const QString LogoutDialog::question =
    QStringLiteral(QT_TRANSLATE_NOOP("LogoutDialog", "Are You Sure You Want to Logout?"));

QString LogoutDialog::waitingQuestion(qsizetype waitingChanges)
{
    // One change has its own sentence, because without a translation loaded %n only puts in the
    // number and would give "1 changes". 3 gives "3 changes have not reached…".
    return waitingChanges == 1
               ? tr("1 change has not reached the back office yet. Log out anyway?")
               : tr("%n changes have not reached the back office yet. Log out anyway?", "", int(waitingChanges));
}

LogoutDialog::LogoutDialog(std::function<void()> onYes, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_onYes(std::move(onYes))
{
    setObjectName(QStringLiteral("logoutDialog"));
    // Keeps the corners outside the rounded panel clear; paintEvent draws the panel itself.
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the width is fixed: a longer question wraps and makes the dialog taller.
    setFixedWidth(460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 36, 32, 32);
    layout->setSpacing(0);
    // The standard question is kept in English and only marked for translation, so it is looked up
    // here. Any other text, such as that of waitingQuestion, is shown just as it was passed.
    layout->addWidget(questionText(text == question ? tr(question.toUtf8().constData()) : text));
    layout->addWidget(verticalBox(30));
    layout->addWidget(answerRow());
}

QLabel *LogoutDialog::questionText(const QString &text)
{
    m_question = new QLabel(text);
    m_question->setObjectName(QStringLiteral("logoutQuestion"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    normalTextStyle({.fontSize = 20, .fontWeight = 600}).applyTo(m_question);
    return m_question;
}

QWidget *LogoutDialog::answerRow()
{
    const SubmitButtonOptions options{.borderColor = std::nullopt,
                                      .textStyle = normalTextStyle({.color = AppColors::white, .fontWeight = 600}),
                                      .width = 150};
    m_cancel = submitButton(
        8, AppColors::red, [this] { AppUtils::goBack(this); }, tr("Cancel"), options);
    m_cancel->setObjectName(QStringLiteral("logoutCancelButton"));
    m_yes = submitButton(
        8, AppColors::primaryColor,
        [this] {
            // Calling an empty std::function throws, hence the test. This button does not close
            // the dialog itself, as Cancel does; what follows a "Yes" is up to the callback.
            if (m_onYes)
                m_onYes();
        },
        tr("Yes"), options);
    m_yes->setObjectName(QStringLiteral("logoutYesButton"));

    // Spaced evenly: equal room before, between and after the two buttons.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The margins leave 396 of the 460 pixels. Two buttons of 150 take 300, and the three equal
    // stretches share the other 96, 32 each.
    layout->addStretch(1);
    layout->addWidget(m_cancel);
    layout->addStretch(1);
    layout->addWidget(m_yes);
    layout->addStretch(1);
    return row;
}

void LogoutDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // The panel fills the whole widget, so all four corners are round, and the layout's margins
    // keep the text and buttons clear of them.
    panel.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(panel, ThemeRecolour::fill(this, AppColors::white));
}
