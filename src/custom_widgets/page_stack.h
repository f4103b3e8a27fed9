// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

// The window's pages and dialogs, bottom to top. The root page, named "/", stays at
// the bottom for the whole run. Covered pages are hidden but keep their state;
// dialogs are overlays that cover the whole stack.
class PageStack : public QWidget
{
    Q_OBJECT

public:
    using DialogClosed = std::function<void(std::optional<bool> result)>;

    explicit PageStack(QWidget *rootPage, QWidget *parent = nullptr);

    // The outermost page stack above `context` (the window's own), or null.
    static PageStack *topLevel(const QWidget *context);
    // The innermost page stack above `context`, or null.
    static PageStack *nearest(const QWidget *context);

    // Pushes a full-screen page and, in the same step, removes every page and dialog
    // between it and the root page.
    void pushAndClearToRoot(QWidget *page);
    // Pushes a full-screen page above the current one, which stays below it.
    void push(QWidget *page);
    // Puts `overlay` (which lays out its own backdrop and panel) above everything;
    // `closed` gets the result when it leaves the stack (no result when dismissed).
    void pushDialog(QWidget *overlay, DialogClosed closed = {});
    // Closes the topmost page or dialog with `result`; the root page is never closed.
    bool popTop(std::optional<bool> result);

    int count() const { return int(m_entries.size()); }
    QWidget *widgetAt(int index) const;
    bool isDialogAt(int index) const;
    QString routeNameAt(int index) const;
    QWidget *rootPage() const { return widgetAt(0); }
    // The topmost page that is not a dialog.
    QWidget *currentPage() const;

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        bool isDialog = false;
        DialogClosed closed;
    };

    void removeEntry(qsizetype index, std::optional<bool> result);
    void showTopPageOnly();

    QList<Entry> m_entries;
};
