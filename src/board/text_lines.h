// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Breaks a text into the lines a card shows: wrapped at word boundaries (anywhere in
// a word longer than the line), explicit line breaks kept, at most `maxLines` lines;
// when the text does not fit, the last line ends in an ellipsis.
namespace TextLines {

QStringList wrap(const QString &text, const QFont &font, int width, int maxLines);

} // namespace TextLines
