// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/pending_tab.h"

#include "board/category_filter.h"
#include "controller/controller_registry.h"
#include "controller/home_controller.h"
#include "screen/boards/ticket_board.h"
#include "settings/current_shop_id.h"

#include <QVBoxLayout>

// Shows the controller's pending tickets on a board and redraws whenever that list changes. The
// constructor connects the list signal before it asks for the tickets, so a change during the
// request is not missed, then draws what the controller already holds. Without a controller the
// board shows the picture.
PendingTab::PendingTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pendingTab"));
    m_controller = ControllerRegistry::find<HomeController>();
    m_board = new TicketBoard(CardLook::pending());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
    if (m_controller) {
        connect(m_controller, &HomeController::pendingKotListChanged, this, &PendingTab::redraw);
        connect(m_controller, &HomeController::pendingKotTimerTicked, m_board, [this] { m_board->refreshTimers(); });
        m_controller->getData(QString::number(statusId), currentShopId());
    }
    getData();
}

PendingTab::~PendingTab() = default;

void PendingTab::getData()
{
    // setFilter returns early when the categories are unchanged and draws nothing, so the redraw
    // after it is needed in any case.
    m_board->setFilter(CategoryFilter::fromPreferences());
    redraw();
}

void PendingTab::redraw()
{
    if (!m_controller || m_controller->pendingKotList().isEmpty())
        m_board->showNoData();
    else
        m_board->showTickets(m_controller->pendingKotList());
}
