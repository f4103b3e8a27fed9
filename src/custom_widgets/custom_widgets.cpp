// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/custom_widgets.h"

#include "custom_widgets/cancel_mark.h"
#include "custom_widgets/filled_bar.h"

// Builds small layout pieces and buttons, each without a parent, so the caller must put the result
// into a layout or own it. Spacers and dividers are the same filled bar with different sizes and
// colours, and a spacer is simply a transparent one. Most pieces get an object name by which they
// can be found.
QWidget *verticalBox(qreal height)
{
    auto *box = new FilledBar(0, height, AppColors::transparent);
    box->setObjectName(QStringLiteral("verticalBox"));
    return box;
}

QWidget *horizontalBox(const HorizontalBoxOptions &options)
{
    auto *box = new FilledBar(options.width, 0, AppColors::transparent);
    box->setObjectName(QStringLiteral("horizontalBox"));
    return box;
}

SubmitButton *submitButton(qreal cornerRadius, const QColor &fill, std::function<void()> action, const QString &label,
                           const SubmitButtonOptions &options)
{
    return new SubmitButton(cornerRadius, fill, std::move(action), label, options);
}

QWidget *verticalDivider(const VerticalDividerOptions &options)
{
    auto *bar = new FilledBar(2, options.height, options.color);
    bar->setObjectName(QStringLiteral("verticalDivider"));
    return bar;
}

QWidget *horizontalDivider(qreal width, const HorizontalDividerOptions &options)
{
    // The width is handed on unchanged, including an infinite one.
    auto *line = new FilledBar(width, 1, options.color);
    line->setObjectName(QStringLiteral("horizontalDivider"));
    return line;
}

QWidget *cancelContainer()
{
    auto *mark = new CancelMark;
    mark->setObjectName(QStringLiteral("cancelContainer"));
    return mark;
}
