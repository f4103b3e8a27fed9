// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "constants/app_colors.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/text_style.h"

#include <QColor>
#include <QString>
#include <functional>

class QWidget;

// The shared controls. Each call makes a new widget for the caller's layout.

// An empty box of that height and no width.
QWidget *verticalBox(qreal height);

struct HorizontalBoxOptions
{
    qreal width = 10;
};
// An empty box of that width and no height.
QWidget *horizontalBox(const HorizontalBoxOptions &options = {});

SubmitButton *submitButton(qreal cornerRadius, const QColor &fill, std::function<void()> action, const QString &label,
                           const SubmitButtonOptions &options = {});

struct VerticalDividerOptions
{
    QColor color = AppColors::black;
    qreal height = 40;
};
// A filled bar 2 wide.
QWidget *verticalDivider(const VerticalDividerOptions &options = {});

struct HorizontalDividerOptions
{
    QColor color = AppColors::black;
};
// A filled line 1 high; an infinite width stretches across the layout.
QWidget *horizontalDivider(qreal width, const HorizontalDividerOptions &options = {});

// The cancel mark laid over a cancelled quantity.
QWidget *cancelContainer();
