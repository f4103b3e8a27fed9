// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The frame both sign-in screens share: the teal panel on six tenths of the width
// and a white, centred form on the other four that scrolls when the window is low.
namespace SignInLayout {

// The panel and `form` side by side; where the window is too narrow for both, the
// panel narrows and then gives way to the form.
QWidget *mainBody(QScrollArea *form);

// A white column for a form's elements: add them, then a final stretch.
QVBoxLayout *whiteColumn(QWidget *form, const QString &objectName);

// `form` in a frameless scroll area that only scrolls vertically.
QScrollArea *scrolling(QWidget *form, const QString &objectName);

// The logo at the top of both forms.
QWidget *logo();

} // namespace SignInLayout
