// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/tap_check_box.h"

#include "constants/touch_size.h"
#include "custom_widgets/theme_recolour.h"

#include <QPainter>
#include <QStyleOptionButton>

TapCheckBox::TapCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    setMinimumHeight(TouchSize::minimum);
}

bool TapCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void TapCheckBox::paintEvent(QPaintEvent *event)
{
    QCheckBox::paintEvent(event);
    // The toolkit draws the box's outline a shade off the page's colour, too faint to find
    // on a dark page or in high contrast: those draw it again, in the page's secondary words
    // or, in high contrast, its words. The light theme keeps its look.
    const ThemePalette theme = ThemeRecolour::paletteOf(this);
    if (theme.name == ThemeName::Light)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline = theme.name == ThemeName::HighContrast ? theme.page.ink : theme.pageMuted.ink;
    painter.setPen(QPen(outline, 1.5 * theme.strokeScale));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
}
