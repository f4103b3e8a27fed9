// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/tap_check_box.h"

#include "constants/touch_size.h"

TapCheckBox::TapCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    setMinimumHeight(TouchSize::minimum);
}

bool TapCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
