// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in_layout.h"

#include "constants/app_colors.h"
#include "screen/terminal_left_panel_design.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace SignInLayout {

// Puts together the frame around a sign-in form in three steps: whiteColumn() gives the form its
// layout, scrolling() wraps the form, and mainBody() sets the result beside a new panel. The
// returned body has no parent, so the caller must give it one or delete it.
QWidget *mainBody(QWidget *form)
{
    auto *body = new QWidget;
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TerminalLeftPanelDesign, 6);
    layout->addWidget(form, 4);
    return body;
}

QVBoxLayout *whiteColumn(QWidget *form, const QString &objectName)
{
    form->setObjectName(objectName);
    // A plain child widget does not paint its own background, so the palette colour set below
    // would not show without this.
    form->setAutoFillBackground(true);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, AppColors::white);
    form->setPalette(white);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // Together with a second stretch after the last element, this centres the elements vertically.
    column->addStretch(1);
    return column;
}

QScrollArea *scrolling(QWidget *form, const QString &objectName)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidget(form);
    // Lets the form grow to fill the viewport, which gives the column's stretches spare height to
    // share.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget *logo()
{
    auto *picture = new QSvgWidget(QStringLiteral(":/assets/kdsLogo.svg"));
    picture->setObjectName(QStringLiteral("logo"));
    picture->setFixedSize(96, 96);
    return picture;
}

} // namespace SignInLayout
