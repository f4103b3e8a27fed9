// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/text_style.h"

#include <QPalette>
#include <QWidget>

QFont TextStyle::font() const
{
    // Asking for the family plus a weight picks the right Poppins file; the files
    // also register names such as "Poppins Medium", which are never asked for.
    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(qMax(1, qRound(fontSize)));
    font.setWeight(QFont::Weight(fontWeight));
    return font;
}

void TextStyle::applyTo(QWidget *widget) const
{
    widget->setFont(font());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

TextStyle normalTextStyle(const TextStyle &style)
{
    return style;
}
