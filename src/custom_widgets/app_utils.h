// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

// Page, dialog and size helpers for the screens. `context` is any widget inside
// the window.
class AppUtils
{
public:
    // Pushes `page` on the window's page stack and removes everything between it and
    // the root page "/", which stays.
    static void goToNextWithClearAllPage(QWidget *context, QWidget *page);

    // Pushes `page` above the current page, which comes back when it is closed.
    // Outside a page stack the page is dropped.
    static void goToNextPage(QWidget *context, QWidget *page);

    // Closes the topmost page or dialog of the nearest page stack, with result true.
    static void goBack(QWidget *context);

    // Shows `dialog` (a ConfirmDialog or another panel) as a modal dialog over the
    // window's page stack. `closed` gets its result when it closes; a tap outside it
    // closes it without a result.
    static void showDialogueBox(QWidget *context, QWidget *dialog,
                                std::function<void(std::optional<bool>)> closed = {});

    // The same for a sheet that rises along the bottom edge of the window.
    static void showModalBottomSheet(QWidget *context, QWidget *sheet,
                                     std::function<void(std::optional<bool>)> closed = {});

    static int getWidth(const QWidget *context);
    static int getHeight(const QWidget *context);

    // The corner radius of the ticket title strips.
    static constexpr qreal circularBorder() { return 19.2; }
};
