// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/ticket_board.h"

#include "custom_widgets/sharp_picture.h"
#include "screen/boards/board_view.h"
#include "settings/kitchen_settings.h"

#include <QApplication>
#include <QLabel>
#include <QStackedLayout>

TicketBoard::TicketBoard(const CardLook &look, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    setObjectName(QStringLiteral("ticketBoard"));
    m_stack = new QStackedLayout(this);

    m_noData = new QLabel;
    m_noData->setObjectName(QStringLiteral("noData"));
    // Drawn for the densest screen there is, so it stays sharp at any scale.
    const QPixmap noData = SharpPicture::load(QStringLiteral(":/assets/ic_no_data.png"));
    m_noData->setPixmap(
        SharpPicture::fitted(noData, noData.deviceIndependentSize().toSize(), qApp->devicePixelRatio()));
    m_noData->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_noData);

    m_view = new BoardView(look);
    m_stack->addWidget(m_view);
    connect(m_view, &BoardView::itemStatusChosen, this, &TicketBoard::itemStatusChosen);
    connect(m_view, &BoardView::ticketButtonTapped, this, &TicketBoard::ticketButtonTapped);
    connect(m_view, &BoardView::cardsPlaced, this, &TicketBoard::cardsSettled);

    m_stack->setCurrentWidget(m_noData);

    applyStripThresholds();
    applyTextSize();
    KitchenSettings *settings = KitchenSettings::instance();
    connect(settings, &KitchenSettings::warnAfterMinutesChanged, this, &TicketBoard::applyStripThresholds);
    connect(settings, &KitchenSettings::lateAfterMinutesChanged, this, &TicketBoard::applyStripThresholds);
    connect(settings, &KitchenSettings::textSizePercentChanged, this, &TicketBoard::applyTextSize);
}

void TicketBoard::applyStripThresholds()
{
    const KitchenSettings *settings = KitchenSettings::instance();
    StripThresholds thresholds;
    const int warnAfter = settings->warnAfterMinutes();
    thresholds.warnAt = warnAfter == KitchenSettings::warnAfterOff ? StripThresholds::off : qint64(warnAfter) * 60;
    thresholds.lateAt = qint64(settings->lateAfterMinutes()) * 60;
    m_view->setStripThresholds(thresholds);
}

int TicketBoard::columnsForWidth(int width, int current)
{
    if (width <= 613)
        return 1;
    if (width < 854)
        return 2;
    if (width > 1054 && width < 1440)
        return 3;
    if (width > 1440)
        return 4;
    return current;
}

int TicketBoard::columnCount() const
{
    return m_view->columnCount();
}

bool TicketBoard::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

bool TicketBoard::isBuilding() const
{
    return m_showingTickets && m_view->isBuilding();
}

void TicketBoard::setTurnBudgetMs(int milliseconds)
{
    m_view->setSliceBudget(std::chrono::milliseconds(milliseconds));
}

void TicketBoard::setSideWidth(int width)
{
    width = qMax(0, width);
    if (width == m_sideWidth)
        return;
    m_sideWidth = width;
    updateColumns();
}

void TicketBoard::setLook(const CardLook &look)
{
    m_look = look;
    m_view->setLook(look);
    // The look also decides which tickets are drawn at all.
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::setFilter(const CategoryFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_view->setFilter(filter);
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::showNoData()
{
    m_showingTickets = false;
    m_shown.clear();
    // Nothing of the old list is kept but its layouts, for when it comes back.
    m_view->setTickets({});
    m_stack->setCurrentWidget(m_noData);
}

void TicketBoard::showTickets(const TicketList &tickets)
{
    m_showingTickets = true;
    m_shown = tickets;
    m_stack->setCurrentWidget(m_view);
    m_view->setTickets(tickets);
}

void TicketBoard::refreshTimers(const QDateTime &now)
{
    if (m_showingTickets)
        m_view->refreshTimers(now.toUTC());
}

void TicketBoard::applyTextSize()
{
    m_view->setTextSizePercent(KitchenSettings::instance()->textSizePercent());
    if (isVisible())
        updateColumns();
}

void TicketBoard::updateColumns()
{
    // The column steps were made for cards at 100 %.
    const int width = (window()->width() - m_sideWidth) * 100 / m_view->textSizePercent();
    m_view->setColumnCount(columnsForWidth(width, m_view->columnCount()));
}

void TicketBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateColumns();
}

void TicketBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateColumns();
}
