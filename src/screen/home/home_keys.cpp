// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/home_keys.h"

#include "controller/finish_undo.h"
#include "custom_widgets/page_stack.h"
#include "screen/boards/board_controller.h"
#include "screen/boards/expo_tab.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "settings/kitchen_settings.h"

#include <QApplication>
#include <QKeyEvent>

HomeKeys::HomeKeys(HomeScreen *home, KeyBindings bindings, FinishUndo &undo, KitchenSettings &kitchen)
    : QObject(home)
    , m_home(home)
    , m_bindings(std::move(bindings))
    , m_undo(undo)
    , m_kitchen(kitchen)
{
    // The whole window's keys, not only the focused widget's: a cook never has to
    // put the focus anywhere first.
    qApp->installEventFilter(this);
}

HomeKeys::~HomeKeys()
{
    qApp->removeEventFilter(this);
}

bool HomeKeys::concerns(QObject *receiver) const
{
    if (!m_home || !receiver->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(receiver);
    if (widget->window() != m_home->window() || !m_home->isVisible())
        return false;
    // Typing stays with text fields.
    if (widget->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    // Only while nothing (a dialog, a sheet, another page) is above the home screen.
    const PageStack *stack = PageStack::topLevel(m_home);
    return !stack || stack->widgetAt(stack->count() - 1) == m_home;
}

bool HomeKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && concerns(watched))
        return handle(*static_cast<QKeyEvent *>(event));
    // Tab would also move the focus: the key is the board's here.
    if (event->type() == QEvent::ShortcutOverride && concerns(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (m_bindings.actionFor(key->key(), key->modifiers()))
            event->accept();
    }
    return QObject::eventFilter(watched, event);
}

BoardController *HomeKeys::liveBoard() const
{
    TicketBoard *board = nullptr;
    if (auto *live = m_home ? qobject_cast<KotTab *>(m_home->board()) : nullptr)
        board = live->board();
    else if (auto *expo = m_home ? qobject_cast<ExpoTab *>(m_home->board()) : nullptr)
        board = expo->board();
    if (!board || board->showsNoData())
        return nullptr;
    return board->controller();
}

bool HomeKeys::handle(const QKeyEvent &event)
{
    using A = KeyBindings::Action;
    const std::optional<A> action = m_bindings.actionFor(event.key(), event.modifiers());
    if (!action || !m_home)
        return false;
    // A held key repeats moves only: one press, one tap.
    const bool move = *action == A::Previous || *action == A::Next || *action == A::Up || *action == A::Down
                      || *action == A::PageUp || *action == A::PageDown || *action == A::NextItem
                      || *action == A::PreviousItem;
    if (event.isAutoRepeat() && !move)
        return true;
    switch (*action) {
    case A::NextTab: m_home->selectTab((m_home->selectedTab() + 1) % HomeScreen::tabCount); return true;
    case A::PreviousTab:
        m_home->selectTab((m_home->selectedTab() + HomeScreen::tabCount - 1) % HomeScreen::tabCount);
        return true;
    case A::Undo: m_undo.undoLatest(); return true;
    case A::AllDayCounts: m_kitchen.setAllDayCountsShown(!m_kitchen.allDayCountsShown()); return true;
    case A::ConfirmYes:
    case A::ConfirmNo:
        // Keys of the finish question; they mean nothing on the board.
        return false;
    default: break;
    }

    // The rest are the live board's.
    BoardController *board = liveBoard();
    return board && board->perform(*action);
}
