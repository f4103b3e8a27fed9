// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "custom_widgets/text_style.h"
#include "theme/theme_colour_map.h"

#include <QAbstractButton>
#include <functional>
#include <memory>
#include <optional>

// The named parameters of submitButton, with their defaults.
struct SubmitButtonOptions
{
    std::optional<QColor> borderColor; // none: no border
    qreal height = 48;
    TextStyle textStyle = normalTextStyle({.color = AppColors::white});
    qreal width = 200;
};

// A filled, rounded box with a centred label. A tap anywhere runs the action; a
// button made without an action looks the same and ignores taps. A box drawn smaller
// than a fingertip sits in the middle of a widget that size, which takes the taps.
class SubmitButton : public QAbstractButton
{
    Q_OBJECT

public:
    SubmitButton(qreal cornerRadius, const QColor &fill, std::function<void()> action, const QString &label,
                 const SubmitButtonOptions &options = {}, QWidget *parent = nullptr);

    bool hasAction() const { return bool(m_action); }
    qreal cornerRadius() const { return m_cornerRadius; }
    QColor fillColor() const { return m_fill; }
    std::optional<QColor> borderColor() const { return m_options.borderColor; }
    const TextStyle &textStyle() const { return m_options.textStyle; }

    // Colours are given in the light theme's words; the button paints them in `theme`.
    void setTheme(const ThemePalette &theme);
    void setFillColor(const QColor &fill);
    void setAction(std::function<void()> action);

    QSize sizeHint() const override;
    // Where the box is drawn: the size asked for, in the middle of the widget.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QSize boxSize() const;

    qreal m_cornerRadius;
    QColor m_fill;
    std::function<void()> m_action;
    SubmitButtonOptions m_options;
    // None in the light theme.
    std::shared_ptr<const ThemeColourMap> m_colours;
    int m_strokeScale = 1;
};
