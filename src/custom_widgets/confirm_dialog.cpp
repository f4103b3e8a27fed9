// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/confirm_dialog.h"

#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/theme_recolour.h"
#include "settings/key_bindings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// In English; the dialog shows it in the screens' language.
const QString ConfirmDialog::question =
    QStringLiteral(QT_TRANSLATE_NOOP("ConfirmDialog", "\u201C"
                                                      "Are you sure you want to mark \n"
                                                      "full order as Finish\"?"));

// The temporary byte array lives until the whole call ends, so tr() can still read the pointer
// into it.
ConfirmDialog::ConfirmDialog(KeyBindings keys, std::function<void()> onConfirm, QWidget *parent)
    : ConfirmDialog(std::move(keys), tr(question.toUtf8().constData()), std::move(onConfirm), parent)
{
}

// `text` is shown as given, so a caller with its own question translates it first. `onConfirm` may
// be empty.
ConfirmDialog::ConfirmDialog(KeyBindings keys, const QString &text, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
    , m_keys(std::move(keys))
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("confirmDialog"));
    // Lets what lies behind show at the corners, outside the rounded panel that paintEvent()
    // fills.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 32);
    layout->setSpacing(0);
    layout->addWidget(questionText(text));
    layout->addWidget(verticalBox(28));
    layout->addWidget(answerRow(), 0, Qt::AlignHCenter);
}

QLabel *ConfirmDialog::questionText(const QString &text)
{
    m_question = new QLabel(text);
    m_question->setObjectName(QStringLiteral("confirmQuestion"));
    // Markup in a caller's text is shown as typed, while a line break still breaks the line.
    m_question->setTextFormat(Qt::PlainText);
    m_question->setAlignment(Qt::AlignCenter);
    normalTextStyle({.fontSize = 20, .fontWeight = 600}).applyTo(m_question);
    return m_question;
}

// Built without a parent: the row takes over its buttons, and the dialog takes over the row, when
// they are added to a layout.
QWidget *ConfirmDialog::answerRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_no = submitButton(8, AppColors::transparent, [this] { AppUtils::goBack(this); }, tr("No"),
                        {.borderColor = AppColors::red,
                         .textStyle = normalTextStyle({.color = AppColors::black, .fontWeight = 700}),
                         .width = 140});
    m_no->setObjectName(QStringLiteral("noButton"));
    // An empty callback is passed on as an empty function. Wrapped in the lambda it would look
    // callable and throw std::bad_function_call when run.
    std::function<void()> confirm;
    if (m_onConfirm)
        confirm = [this] { m_onConfirm(); };
    m_yes = submitButton(8, AppColors::primaryColor, confirm, tr("Yes"),
                         {.borderColor = std::nullopt,
                          .textStyle = normalTextStyle({.color = AppColors::white, .fontWeight = 700}),
                          .width = 140});
    m_yes->setObjectName(QStringLiteral("yesButton"));
    layout->addWidget(m_no);
    layout->addWidget(horizontalBox({.width = 20}));
    layout->addWidget(m_yes);
    return row;
}

void ConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(panel, ThemeRecolour::fill(this, AppColors::white));
}

// The filter is set here and not in the constructor because the parent may be given only later.
// Showing again is harmless: Qt keeps one entry per filter object.
void ConfirmDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The panel that holds this dialog takes the focus; its keys are the answers.
    if (QWidget *holder = parentWidget())
        holder->installEventFilter(this);
}

// Returning true stops an answer key from reaching the holder as well; every other event goes on
// as usual.
bool ConfirmDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::KeyPress && answerKey(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Serves the case where the dialog itself has the focus. A key that is no answer goes to the base
// class, which lets it travel on to the parent.
void ConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    if (!answerKey(*event))
        QWidget::keyPressEvent(event);
}

// True means the key was used up. Yes is tried before No, so a key bound to both confirms.
bool ConfirmDialog::answerKey(const QKeyEvent &event)
{
    // A key still held down from before the dialog opened must not answer it.
    if (event.isAutoRepeat())
        return false;
    // Without a callback the key is used up all the same and nothing runs. Unlike No, this branch
    // leaves closing to the callback.
    if (m_keys.matches(KeyBindings::Action::ConfirmYes, event.key(), event.modifiers())) {
        if (m_onConfirm)
            m_onConfirm();
        return true;
    }
    if (m_keys.matches(KeyBindings::Action::ConfirmNo, event.key(), event.modifiers())) {
        AppUtils::goBack(this);
        return true;
    }
    return false;
}
