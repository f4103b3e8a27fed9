// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/served_page.h"

#include "board/category_filter.h"
#include "controller/home_controller.h"
#include "screen/boards/ticket_board.h"

#include <QVBoxLayout>

// Draws the list the controller currently holds, in the look that belongs to m_statusId. A changed
// list, a new status and getData all end in redraw, which asks the controller for its list each
// time and keeps no copy. Only the constructor requests data from the controller.
ServedPage::ServedPage(int statusId, HomeController &controller, const KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_statusId(statusId)
{
    setObjectName(QStringLiteral("servedPage"));
    m_board = new TicketBoard(CardLook::finished(statusId), kitchen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
    connect(&m_controller, &HomeController::currentKotModelChanged, this, &ServedPage::redraw);
    m_controller.getData(QString::number(statusId));
    getData();
}

ServedPage::~ServedPage() = default;

void ServedPage::setStatusId(int statusId)
{
    if (statusId == m_statusId)
        return;
    m_statusId = statusId;
    // The look goes in before redraw: a board already showing tickets shows its old list again in
    // it, then redraw hands over the controller's current one.
    m_board->setLook(CardLook::finished(statusId));
    redraw();
}

void ServedPage::getData()
{
    m_board->setFilter(CategoryFilter::fromPreferences());
    redraw();
}

void ServedPage::redraw()
{
    // No list at all (nothing loaded yet, or an answer without one) shows the
    // picture; an empty list shows an empty grid.
    const TicketList *tickets = m_controller.currentKotModel().tickets();
    if (!tickets)
        m_board->showNoData();
    else
        m_board->showTickets(*tickets);
}
