// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>

// The two pictures of a password field's eye button: an open eye while the text
// shows, a crossed-out eye while it is hidden.
namespace EyeIcon {

QIcon open(const QColor &color);
QIcon crossedOut(const QColor &color);

} // namespace EyeIcon
