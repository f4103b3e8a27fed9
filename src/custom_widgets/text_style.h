// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "constants/app_colors.h"

#include <QColor>
#include <QFont>

class QWidget;

// A text look in the Poppins typeface: colour, size in logical pixels and weight
// (400 normal … 800 extra bold).
struct TextStyle
{
    QColor color = AppColors::black;
    qreal fontSize = 15;
    int fontWeight = 400;

    QFont font() const;
    // Sets the widget's font and its text colour.
    void applyTo(QWidget *widget) const;
};

// The shared text style; pass only what differs, for example
// normalTextStyle({.color = AppColors::white, .fontWeight = 700}).
TextStyle normalTextStyle(const TextStyle &style = {});
