// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The green banner that confirms and the red one that reports a refusal. Each call
// shows a new banner above the current page of the nearest page stack of `context`.
class CustomToast
{
public:
    // In English; the toast shows it in the screens' language.
    static inline const QString successText =
        QStringLiteral(QT_TRANSLATE_NOOP("CustomToast", "Login Successfully..!!"));

    static void showCustomToast(QWidget *context);
    static void showSuccessCustomToast(QWidget *context, const QString &message);
    static void showFailedCustomToast(QWidget *context, const QString &message);
};
