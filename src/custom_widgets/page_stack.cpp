// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/page_stack.h"

#include <QResizeEvent>

// Holds pages and dialogs in one list, m_entries, with the root page at index 0 and the newest
// entry last. Pushing makes the stack the widget's parent; removing hides the widget, deletes it
// later and then calls the entry's callback. After a change to the pages showTopPageOnly() must
// run, as it picks the visible page and puts floating widgets and dialogs back on top. changed()
// is emitted after that, when the list and the widgets agree.
PageStack::PageStack(QWidget *rootPage, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageStack"));
    rootPage->setParent(this);
    rootPage->setProperty("routeName", QStringLiteral("/"));
    m_entries.append({rootPage, false, {}});
    showTopPageOnly();
}

PageStack *PageStack::topLevel(const QWidget *context)
{
    PageStack *found = nullptr;
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        // Overwritten at each match, so the outermost stack wins, where nearest() returns at the
        // first. `context` itself counts if it is a stack.
        if (auto *stack = qobject_cast<PageStack *>(const_cast<QWidget *>(widget)))
            found = stack;
    }
    return found;
}

PageStack *PageStack::nearest(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(const_cast<QWidget *>(widget)))
            return stack;
    }
    return nullptr;
}

void PageStack::pushAndClearToRoot(QWidget *page)
{
    // Goes from the top down, and each dialog's callback gets no result. Nothing is emitted in the
    // loop: push() emits changed() once for the whole step.
    while (m_entries.size() > 1)
        removeEntry(m_entries.size() - 1, std::nullopt);
    push(page);
}

void PageStack::push(QWidget *page)
{
    // setParent() hides the widget; showTopPageOnly() then sizes and shows it.
    page->setParent(this);
    m_entries.append({page, false, {}});
    showTopPageOnly();
    Q_EMIT changed();
}

void PageStack::pushDialog(QWidget *overlay, DialogClosed closed)
{
    overlay->setParent(this);
    overlay->setGeometry(rect());
    m_entries.append({overlay, true, std::move(closed)});
    // Needed because setParent() left the overlay hidden. The focus then moves to it, so that keys
    // do not reach the page beneath.
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    Q_EMIT changed();
}

bool PageStack::popTop(std::optional<bool> result)
{
    if (m_entries.size() <= 1)
        return false;
    // A dialog's callback runs inside this call, before changed() is emitted.
    removeEntry(m_entries.size() - 1, result);
    showTopPageOnly();
    Q_EMIT changed();
    return true;
}

QWidget *PageStack::widgetAt(int index) const
{
    // Also null when the widget was deleted elsewhere while its entry is still listed, since a
    // QPointer clears itself.
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).widget.data() : nullptr;
}

bool PageStack::isDialogAt(int index) const
{
    return index >= 0 && index < m_entries.size() && m_entries.at(index).isDialog;
}

QString PageStack::routeNameAt(int index) const
{
    return index == 0 ? QStringLiteral("/") : QString();
}

QWidget *PageStack::currentPage() const
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (!m_entries.at(i).isDialog)
            return m_entries.at(i).widget;
    }
    return nullptr;
}

void PageStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Covered pages are resized as well, so they already fit when they are uncovered.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.widget)
            entry.widget->setGeometry(rect());
    }
}

void PageStack::removeEntry(qsizetype index, std::optional<bool> result)
{
    // Taken out before the callback runs, so a callback that pushes or pops finds the stack
    // without this entry.
    Entry entry = m_entries.takeAt(index);
    if (entry.widget) {
        entry.widget->hide();
        // Not deleted at once, because the call may come from a button inside this very widget.
        entry.widget->deleteLater();
    }
    if (entry.closed)
        entry.closed(result);
}

void PageStack::showTopPageOnly()
{
    QWidget *top = currentPage();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.widget || entry.isDialog)
            continue;
        entry.widget->setGeometry(rect());
        entry.widget->setVisible(entry.widget == top);
    }
    // Toasts and dialogs are children too; keep them above the page just shown.
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget != top && widget->property("floatsAbovePages").toBool())
            widget->raise();
    }
    // Raised last and from bottom to top, so the newest dialog ends up above the floating widgets
    // and the other dialogs.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.isDialog && entry.widget)
            entry.widget->raise();
    }
}
