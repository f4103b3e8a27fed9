// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/submit_button.h"

#include "constants/touch_size.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Paints a rounded box with a label and runs a replaceable action when clicked. The click handler
// looks up m_action at each click, so setAction() takes effect without reconnecting. Colours are
// stored as given for the light theme and are mapped to the current theme only while painting.
SubmitButton::SubmitButton(qreal cornerRadius, const QColor &fill, std::function<void()> action, const QString &label,
                           const SubmitButtonOptions &options, QWidget *parent)
    : QAbstractButton(parent)
    , m_cornerRadius(cornerRadius)
    , m_fill(fill)
    , m_options(options)
{
    setObjectName(QStringLiteral("submitButton"));
    setText(label);
    setAccessibleName(label);
    setFont(m_options.textStyle.font());
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    setAction(std::move(action));
}

void SubmitButton::setFillColor(const QColor &fill)
{
    m_fill = fill;
    update();
}

void SubmitButton::setTheme(const ThemePalette &theme)
{
    const ThemePalette light = ThemePalette::light();
    // Null means no mapping, so paintEvent() uses the stored colours unchanged.
    m_colours = theme == light ? nullptr : std::make_shared<const ThemeColourMap>(light, theme);
    m_strokeScale = theme.strokeScale;
    update();
}

void SubmitButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    // Without an action the button takes no focus, so the keyboard can't reach it either.
    setFocusPolicy(m_action ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QSize SubmitButton::sizeHint() const
{
    // The widget may be larger than the drawn box; boxRect() centres the box in it.
    return TouchSize::around(boxSize());
}

QSize SubmitButton::boxSize() const
{
    return {qRound(m_options.width), qRound(m_options.height)};
}

QRect SubmitButton::boxRect() const
{
    QRect box(QPoint(), boxSize());
    box.moveCenter(rect().center());
    return box;
}

void SubmitButton::mousePressEvent(QMouseEvent *event)
{
    // Skipping the base class keeps the button from going down, so no click follows; the ignored
    // press passes on to the parent widget.
    if (!m_action) {
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void SubmitButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a 1 wide border on whole pixels: a 200 by 48 box gives an
    // outline of 199 by 47.
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    const auto fill = [this](const QColor &colour) { return m_colours ? m_colours->fill(colour) : colour; };
    painter.fillPath(outline, fill(m_fill));
    // Laid on before the border and label, so a press darkens only the fill.
    if (isDown() && m_action)
        painter.fillPath(outline, QColor(0, 0, 0, 40)); // the tap response
    if (m_options.borderColor) {
        painter.setPen(QPen(fill(*m_options.borderColor), m_strokeScale));
        painter.drawPath(outline);
    }
    painter.setFont(m_options.textStyle.font());
    const QColor &ink = m_options.textStyle.color;
    // Text goes through the ink mapping, while the box and border use the fill mapping.
    painter.setPen(m_colours ? m_colours->ink(ink) : ink);
    painter.drawText(boxRect(), Qt::AlignCenter | Qt::TextWordWrap, text());
}
