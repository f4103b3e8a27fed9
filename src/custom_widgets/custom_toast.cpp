// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/custom_toast.h"

#include "custom_widgets/page_stack.h"
#include "custom_widgets/toast_banner.h"
#include "theme/theme_palette.h"

#include <QColor>
#include <QCoreApplication>

namespace {

// Puts a coloured banner on the page stack nearest the calling widget, green for success and red
// for failure. Both fills are read once from the light palette at start-up, so the colours passed
// on stay the same in other themes.
const QColor kSuccessGreen = ThemePalette::light().successToast.fill;
const QColor kFailureRed = ThemePalette::light().failureToast.fill;

void showBanner(QWidget *context, const QString &text, const QColor &background)
{
    QWidget *host = PageStack::nearest(context);
    // Outside a page stack the banner goes on the context's window.
    if (!host)
        host = context ? context->window() : nullptr;
    if (!host)
        return;
    (new ToastBanner(text, background, host))->present();
}

} // namespace

void CustomToast::showCustomToast(QWidget *context)
{
    // Translated at each call, so it follows the language then installed.
    showSuccessCustomToast(context, QCoreApplication::translate("CustomToast", successText.toUtf8().constData()));
}

void CustomToast::showSuccessCustomToast(QWidget *context, const QString &message)
{
    showBanner(context, message, kSuccessGreen);
}

void CustomToast::showFailedCustomToast(QWidget *context, const QString &message)
{
    showBanner(context, message, kFailureRed);
}
