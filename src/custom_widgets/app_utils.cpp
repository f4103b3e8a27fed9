// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/app_utils.h"

#include "custom_widgets/dialog_overlay.h"
#include "custom_widgets/page_stack.h"

#include <QPointer>

// Finds the page stack that belongs to a widget and passes pages and dialogs to it. New pages,
// dialogs and sheets go on the top-level stack, while going back works on the nearest one. Dialogs
// and sheets share one path, which wraps the panel in an overlay and ties its dismissal to the
// stack.
void AppUtils::goToNextWithClearAllPage(QWidget *context, QWidget *page)
{
    if (PageStack *stack = PageStack::topLevel(context))
        stack->pushAndClearToRoot(page);
}

void AppUtils::goToNextPage(QWidget *context, QWidget *page)
{
    if (PageStack *stack = PageStack::topLevel(context))
        stack->push(page);
    else
        delete page;
}

void AppUtils::goBack(QWidget *context)
{
    if (PageStack *stack = PageStack::nearest(context))
        stack->popTop(true);
}

namespace {

void showModal(QWidget *context, QWidget *panel, Qt::Alignment alignment,
               std::function<void(std::optional<bool>)> closed)
{
    PageStack *stack = PageStack::topLevel(context);
    if (!stack)
        return;
    auto *overlay = new DialogOverlay(panel, alignment);
    QPointer<DialogOverlay> guard(overlay);
    // The stack is the connection's context object, so the handler can't run once the stack is
    // gone.
    QObject::connect(overlay, &DialogOverlay::dismissed, stack, [stack, guard] {
        // Searches from the top and stops before index 0, so the root page is never popped here.
        // With four entries and the overlay at index 2, entry 3 is popped first, then the overlay.
        for (int i = stack->count() - 1; i > 0; --i) {
            if (stack->widgetAt(i) == guard) {
                // Only the topmost entry can be dismissed; anything above it goes first.
                while (stack->count() - 1 > i)
                    stack->popTop(std::nullopt);
                stack->popTop(std::nullopt);
                return;
            }
        }
    });
    stack->pushDialog(overlay, std::move(closed));
}

} // namespace

void AppUtils::showDialogueBox(QWidget *context, QWidget *dialog, std::function<void(std::optional<bool>)> closed)
{
    showModal(context, dialog, Qt::AlignCenter, std::move(closed));
}

void AppUtils::showModalBottomSheet(QWidget *context, QWidget *sheet, std::function<void(std::optional<bool>)> closed)
{
    showModal(context, sheet, Qt::AlignBottom | Qt::AlignHCenter, std::move(closed));
}

int AppUtils::getWidth(const QWidget *context)
{
    // Measures the whole window, not the widget passed in.
    return context->window()->width();
}

int AppUtils::getHeight(const QWidget *context)
{
    return context->window()->height();
}
