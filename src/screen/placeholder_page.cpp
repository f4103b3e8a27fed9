/*
 * Shows the logo above a caption, both in the middle of the page. The screen's name becomes the
 * object name, by which the page can be found, while the caption is what is seen and read out.
 */
#include "screen/placeholder_page.h"

#include "custom_widgets/text_style.h"

#include <QLabel>
#include <QSvgWidget>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &screenName, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(screenName);
    setAccessibleName(caption);
    auto *logo = new QSvgWidget(QStringLiteral(":/assets/kdsLogo.svg"));
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(180, 180);
    auto *text = new QLabel(caption);
    text->setObjectName(QStringLiteral("caption"));
    text->setAlignment(Qt::AlignCenter);
    normalTextStyle({.fontSize = 24, .fontWeight = 600}).applyTo(text);
    auto *layout = new QVBoxLayout(this);
    // This stretch and the equal one at the end share the spare height, which centres the logo and
    // the caption vertically.
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}
