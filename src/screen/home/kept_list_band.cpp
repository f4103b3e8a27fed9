// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/kept_list_band.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"

#include <QDateTime>

// Builds a red, centred strip that starts hidden. showFetchedAt brings it up or hides it, and
// textFor supplies its words.
KeptListBand::KeptListBand(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("keptListBand"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(16, 8, 16, 8);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, AppColors::red);
    setPalette(colours);
    normalTextStyle({.color = AppColors::white, .fontSize = 16, .fontWeight = 600}).applyTo(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hide();
}

void KeptListBand::showFetchedAt(std::optional<qint64> fetchedAtMs)
{
    // The test is for an absent time, not for zero: 0 ms is a time like any other.
    if (!fetchedAtMs) {
        hide();
        return;
    }
    const QString text = textFor(*fetchedAtMs);
    setText(text);
    setAccessibleName(text);
    show();
}

QString KeptListBand::textFor(qint64 fetchedAtMs)
{
    // The text carries no date: a list fetched at 18:05:40 local time reads "18:05", whichever day
    // that was.
    return tr("Offline \u2014 showing the board as it was at ")
           + QDateTime::fromMSecsSinceEpoch(fetchedAtMs).toLocalTime().toString(QStringLiteral("HH:mm"));
}
