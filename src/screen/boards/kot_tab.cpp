// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/kot_tab.h"

#include "board/all_day_counts.h"
#include "board/category_filter.h"
#include "live/live_channel.h"
#include "screen/boards/all_day_counts_panel.h"
#include "screen/boards/kot_actions.h"
#include "screen/boards/ticket_board.h"
#include "settings/kitchen_settings.h"
#include "utils/console.h"

#include <QHBoxLayout>
#include <QShowEvent>

KotTab::KotTab(LiveFeed &live, KitchenActions &actions, KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_live(live)
    , m_kitchen(kitchen)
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
    connect(&m_kitchen, &KitchenSettings::highlightWordsChanged, this, &KotTab::refreshCounts);
    m_counts->setTextSizePercent(m_kitchen.textSizePercent());
    connect(&m_kitchen, &KitchenSettings::textSizePercentChanged, m_counts, &AllDayCountsPanel::setTextSizePercent);
    placeCounts();
    connect(&m_live, &LiveFeed::listChanged, this, &KotTab::redraw);
    // The tick only moves the clocks: repaint the strips, rebuild nothing.
    connect(&m_live, &LiveFeed::timersAdvanced, m_board, [this] { m_board->refreshTimers(); });
    m_actions = new KotActions(m_live, actions, m_kitchen, this, this);
    connect(m_board, &TicketBoard::itemStatusChosen, m_actions, &KotActions::chooseItemStatus);
    connect(m_board, &TicketBoard::ticketButtonTapped, m_actions, &KotActions::tapTicketButton);
    getData();
}

KotTab::~KotTab() = default;

LiveChannel *KotTab::socket() const
{
    return m_demand ? m_live.channel() : nullptr;
}

void KotTab::getData()
{
    const CategoryFilter filter = CategoryFilter::fromPreferences();
    Console::line(QStringLiteral("Terminal Categorys : ") + filter.terminalCatIds());
    m_board->setFilter(filter);
    redraw();
}

void KotTab::redraw()
{
    if (m_live.tickets().isEmpty())
        m_board->showNoData();
    else
        m_board->showTickets(m_live.tickets());
    refreshCounts();
}

void KotTab::refreshCounts()
{
    if (m_counts->isHidden())
        return;
    // The list the board was just given (an empty one while it shows the picture):
    // the same tickets, after the same categories.
    m_counts->setDishes(!m_board->showsNoData() ? AllDayCounts::of(m_live.tickets(), m_board->filter(),
                                                                   HighlightWords(m_kitchen.highlightWords()))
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

void KotTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from being minimised (a spontaneous show) still wants it.
    if (!m_demand)
        m_demand = m_live.demand();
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
    // Covered by another page (or its tab left): only what is on screen wants the list
    // kept current.
    if (event->spontaneous())
        return;
    m_demand.release();
}
