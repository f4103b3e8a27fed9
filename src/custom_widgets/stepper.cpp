// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/stepper.h"

#include "constants/touch_size.h"
#include "custom_widgets/text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// Keeps a number within a range and shows it between two buttons. Taps and callers both go through
// setValue(), which bounds the number, refreshes the label and buttons, then signals. The
// constructor starts at the minimum and calls showValue() directly, so no signal goes out for the
// first value.
Stepper::Stepper(const QString &name, int min, int max, int step, Text text, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_min(min)
    , m_max(max)
    , m_step(step)
    , m_value(min)
    , m_text(std::move(text))
{
    setAccessibleName(name);
    // English lowers the name inside its phrase ("Less volume"); a translation takes the
    // name as it is, since other languages capitalise their own way.
    const auto buttonName = [&name](const char *english, const QString &translated) {
        // A result equal to the English pattern counts as untranslated: "Volume" then gives "Less
        // volume".
        return translated.arg(translated == QLatin1String(english) ? name.toLower() : name);
    };
    m_less = stepButton(QStringLiteral("\u2212"), buttonName("Less %1", tr("Less %1", "%1: the setting's name")));
    m_more = stepButton(QStringLiteral("+"), buttonName("More %1", tr("More %1", "%1: the setting's name")));
    m_less->setObjectName(QStringLiteral("lessButton"));
    m_more->setObjectName(QStringLiteral("moreButton"));
    // The step may overshoot, as setValue() bounds the result. With a range of 0 to 10 and a step
    // of 4, 8 goes up to 10, and the next step down gives 6.
    connect(m_less, &QToolButton::clicked, this, [this] { setValue(m_value - m_step); });
    connect(m_more, &QToolButton::clicked, this, [this] { setValue(m_value + m_step); });

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("stepperValue"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(84);
    normalTextStyle({.fontSize = 16, .fontWeight = 600}).applyTo(m_label);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_less);
    row->addWidget(m_label);
    row->addWidget(m_more);
    showValue();
}

void Stepper::setValue(int value)
{
    const int bounded = qBound(m_min, value, m_max);
    // Stopping here lets a valueChanged listener write the same value back without starting a
    // loop.
    if (bounded == m_value)
        return;
    m_value = bounded;
    // Refreshed before the signal, so a listener that calls text() reads the new value.
    showValue();
    Q_EMIT valueChanged(m_value);
}

QString Stepper::text() const
{
    return m_label->text();
}

QToolButton *Stepper::stepButton(const QString &symbol, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(symbol);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // A ring of 44 in the middle of a fingertip's room: the margin takes taps too.
    button->setFixedSize(TouchSize::minimum, TouchSize::minimum);
    // While held, the button keeps emitting clicked, and each one is a full step through
    // setValue().
    button->setAutoRepeat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(normalTextStyle({.fontSize = 22, .fontWeight = 500}).font());
    button->setStyleSheet(
        QStringLiteral("QToolButton { margin: 2px; border: 1px solid %1; border-radius: 22px; background: white;"
                       " color: %2; }"
                       "QToolButton:pressed { background: rgba(10, 168, 158, 40); }"
                       "QToolButton:disabled { color: %3; border-color: %3; }")
            .arg(AppColors::primaryColor.name(), AppColors::primaryColor.name(),
                 AppColors::buttonDisableColour.name()));
    return button;
}

void Stepper::showValue()
{
    // The text function must not be empty: it is called here, the first time during construction.
    const QString text = m_text(m_value);
    m_label->setText(text);
    // Each button is disabled at its own end of the range; with equal ends both are.
    m_less->setEnabled(m_value > m_min);
    m_more->setEnabled(m_value < m_max);
    setAccessibleDescription(text);
}
