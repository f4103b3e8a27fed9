// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/pending_tab.h"

#include "board/category_filter.h"
#include "controller/home_controller.h"
#include "screen/boards/ticket_board.h"

#include <QVBoxLayout>

// Fills a TicketBoard with the controller's pending list and keeps it up to date: a list change
// leads to redraw, which picks the grid or the picture, while a timer tick only refreshes the
// running times. getData sets the filter before it redraws, so the new cards are already filtered.
PendingTab::PendingTab(HomeController &controller, const KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("pendingTab"));
    m_board = new TicketBoard(CardLook::pending(), kitchen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
    // Connected before the request below, so a change announced during that call is not missed.
    connect(&m_controller, &HomeController::pendingKotListChanged, this, &PendingTab::redraw);
    connect(&m_controller, &HomeController::pendingKotTimerTicked, m_board, [this] { m_board->refreshTimers(); });
    m_controller.getData(QString::number(statusId));
    getData();
}

PendingTab::~PendingTab() = default;

void PendingTab::getData()
{
    m_board->setFilter(CategoryFilter::fromPreferences());
    redraw();
}

void PendingTab::redraw()
{
    if (m_controller.pendingKotList().isEmpty())
        m_board->showNoData();
    else
        m_board->showTickets(m_controller.pendingKotList());
}
