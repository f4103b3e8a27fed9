// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/kot_tab.h"

#include "board/all_day_counts.h"
#include "board/category_filter.h"
#include "controller/home_controller.h"
#include "live/live_channel.h"
#include "screen/boards/all_day_counts_panel.h"
#include "screen/boards/kot_actions.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "utils/console.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>

KotTab::KotTab(HomeController &controller, KitchenSettings &kitchen, const ShopContext &shop,
               const QString &liveAddress, QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_kitchen(kitchen)
    , m_shop(shop)
    , m_liveAddress(liveAddress)
{
    setObjectName(QStringLiteral("kotTab"));
    m_board = new TicketBoard(CardLook::live(), kitchen);
    m_counts = new AllDayCountsPanel;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_board, 1);
    layout->addWidget(m_counts);
    connect(&m_kitchen, &KitchenSettings::allDayCountsShownChanged, this, &KotTab::placeCounts);
    placeCounts();
    connect(m_controller, &HomeController::kotListChanged, this, &KotTab::redraw);
    // The tick only moves the clocks: repaint the strips, rebuild nothing.
    connect(m_controller, &HomeController::kotTimerTicked, m_board, [this] { m_board->refreshTimers(); });
    m_actions = new KotActions(
        m_controller, m_kitchen, m_shop, this, [this] { redraw(); }, this);
    connect(m_board, &TicketBoard::itemStatusChosen, m_actions, &KotActions::chooseItemStatus);
    connect(m_board, &TicketBoard::ticketButtonTapped, m_actions, &KotActions::tapTicketButton);
    getData();
}

KotTab::~KotTab() = default;

void KotTab::getData()
{
    const CategoryFilter filter = CategoryFilter::fromPreferences();
    Console::line(QStringLiteral("Terminal Categorys : ") + filter.terminalCatIds());
    m_board->setFilter(filter);
    redraw();
}

void KotTab::redraw()
{
    if (!m_controller || m_controller->kotList().isEmpty())
        m_board->showNoData();
    else
        m_board->showTickets(m_controller->kotList());
    refreshCounts();
}

void KotTab::refreshCounts()
{
    if (m_counts->isHidden())
        return;
    // The list the board was just given (an empty one while it shows the picture):
    // the same tickets, after the same categories.
    m_counts->setDishes(m_controller && !m_board->showsNoData()
                            ? AllDayCounts::of(m_controller->kotList(), m_board->filter())
                            : QList<AllDayCounts::Dish>());
}

void KotTab::placeCounts()
{
    const bool shown = m_kitchen.allDayCountsShown();
    const int width = AllDayCountsPanel::widthFor(window()->width());
    m_counts->setFixedWidth(width);
    const bool wasHidden = m_counts->isHidden();
    m_counts->setVisible(shown);
    m_board->setSideWidth(shown ? width : 0);
    if (shown && wasHidden)
        refreshCounts();
}

void KotTab::connectSocket()
{
    m_connectScheduled = false;
    if (!m_controller || !isVisible())
        return;
    delete m_socket;
    m_socket = new LiveChannel(m_liveAddress, m_shop, this);
    connect(m_socket, &LiveChannel::newOrder, m_controller, &HomeController::getSocketData);
    // Orders made while the board was away, or while its link was down, came with
    // events nobody heard: fetch the list when the link comes up, or, without one,
    // when the board is back.
    connect(m_socket, &LiveChannel::connected, m_controller, &HomeController::catchUpLiveList);
    connect(m_socket, &LiveChannel::notConnectedAfterOpen, m_controller, &HomeController::refreshStaleLiveList);
    m_controller->liveLinkStatus()->watch(m_socket);
    m_controller->setLiveListWanted(this, true);
    m_socket->open();
}

void KotTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Connect once the first frame is on screen: the paint is already queued, and a
    // zero timer runs after it. A window coming back from being minimised (a
    // spontaneous show) still has its connection.
    if (m_socket || m_connectScheduled)
        return;
    m_connectScheduled = true;
    QTimer::singleShot(0, this, &KotTab::connectSocket);
}

void KotTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel's width follows the window's, and the board's columns follow what
    // the panel leaves.
    placeCounts();
}

void KotTab::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Covered by another page (or its tab left): only the board on screen listens,
    // so that one new order never refreshes the list twice.
    if (event->spontaneous())
        return;
    delete m_socket;
    if (m_controller)
        m_controller->setLiveListWanted(this, false);
}
