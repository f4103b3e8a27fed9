// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in/terminal_left_panel_design.h"

#include "custom_widgets/sharp_picture.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString kPicturePath = QStringLiteral(":/assets/ic_login.png");
} // namespace

TerminalLeftPanelDesign::TerminalLeftPanelDesign(QWidget *parent)
    : QWidget(parent)
    , m_source(SharpPicture::load(kPicturePath))
{
    setObjectName(QStringLiteral("terminalLeftPanel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 24);
    // This stretch and the equal one below the strap line centre the picture and the strap line in
    // the space above the footer.
    layout->addStretch(1);
    layout->addWidget(picture(), 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(strapLine(), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(footer(), 0, Qt::AlignHCenter);
}

QLabel *TerminalLeftPanelDesign::picture()
{
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("loginPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // An explicit minimum replaces the one a label takes from its pixmap. Without it a large
    // picture would stop the panel from shrinking again.
    m_picture->setMinimumSize(1, 1);
    return m_picture;
}

QLabel *TerminalLeftPanelDesign::strapLine()
{
    auto *label = new QLabel(tr("Manage your KDS easily"));
    label->setObjectName(QStringLiteral("strapLine"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    normalTextStyle({.color = AppColors::white, .fontSize = 30, .fontWeight = 700}).applyTo(label);
    return label;
}

QLabel *TerminalLeftPanelDesign::footer()
{
    auto *label = new QLabel(tr("\u00A9 %1 Ravelmoor. All rights reserved.").arg(QDate::currentDate().year()));
    label->setObjectName(QStringLiteral("footer"));
    label->setAlignment(Qt::AlignCenter);
    normalTextStyle({.color = AppColors::white, .fontSize = 13}).applyTo(label);
    return label;
}

void TerminalLeftPanelDesign::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another pixel density: the picture is drawn again for it.
    if (!qFuzzyCompare(m_pictureRatio, devicePixelRatioF()))
        showPicture();
    QPainter(this).fillRect(rect(), ThemeRecolour::fill(this, AppColors::primaryColor));
}

void TerminalLeftPanelDesign::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showPicture();
}

void TerminalLeftPanelDesign::showPicture()
{
    // The picture takes at most two thirds of the panel's width and half its height.
    const QSize room(width() * 2 / 3, height() / 2);
    // Stored for the comparison in paintEvent(), so that a change of density leads to one new
    // picture and not one at each paint.
    m_pictureRatio = devicePixelRatioF();
    m_picture->setPixmap(SharpPicture::fitted(m_source, room, m_pictureRatio));
}
