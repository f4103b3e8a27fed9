// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ticket_board.h"

#include "custom_widgets/masonry_layout.h"
#include "screen/ticket_card.h"
#include "screen/timer_strip.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

TicketBoard::TicketBoard(const CardLook &look, QWidget *parent) : QWidget(parent), m_look(look)
{
    setObjectName(QStringLiteral("ticketBoard"));
    m_stack = new QStackedLayout(this);

    m_noData = new QLabel;
    m_noData->setObjectName(QStringLiteral("noData"));
    m_noData->setPixmap(QPixmap(QStringLiteral(":/assets/ic_no_data.png")));
    m_noData->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_noData);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("boardScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("boardGrid"));
    m_masonry = new MasonryLayout(m_grid);
    m_masonry->setContentsMargins(12, 12, 12, 12);
    m_masonry->setSpacing(12);
    m_masonry->setColumnCount(2);
    m_scroll->setWidget(m_grid);
    m_stack->addWidget(m_scroll);

    m_stack->setCurrentWidget(m_noData);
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
    return m_masonry->columnCount();
}

bool TicketBoard::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

void TicketBoard::setLook(const CardLook &look)
{
    m_look = look;
    for (TicketCard *card : std::as_const(m_cards)) {
        card->restyle(m_look, m_filter);
        m_masonry->forgetHeight(card);
    }
    // The look also decides which tickets are drawn at all.
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::setFilter(const CategoryFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    for (TicketCard *card : std::as_const(m_cards)) {
        card->restyle(m_look, m_filter);
        m_masonry->forgetHeight(card);
    }
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::showNoData()
{
    m_showingTickets = false;
    m_plan.clear();
    m_toBuild = 0;
    m_shown.clear();
    m_stack->setCurrentWidget(m_noData);
}

void TicketBoard::showTickets(const TicketList &tickets)
{
    m_showingTickets = true;
    m_shown = tickets;
    m_stack->setCurrentWidget(m_scroll);

    // Cards by ticket; a list may name a ticket twice, so keep them in line.
    QHash<QString, QList<TicketCard *>> previous;
    for (TicketCard *card : std::as_const(m_cards))
        previous[TicketCard::ticketKey(*card->ticket())].append(card);

    m_plan.clear();
    m_plan.reserve(tickets.size());
    m_toBuild = 0;
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        if (m_look.skipsCancelledTickets && ticket->kotStatus.value_or(QString()).compare(
                                                QLatin1String("Cancelled"), Qt::CaseInsensitive) == 0)
            continue;
        if (!m_filter.matchesIds(ticket->categoryIds))
            continue;
        TicketCard::prepare(m_look, *ticket);
        Slot slot{ticket, TicketCard::fingerprint(*ticket)};
        QList<TicketCard *> &same = previous[TicketCard::ticketKey(*ticket)];
        if (!same.isEmpty()) {
            slot.card = same.takeFirst();
            // An unchanged card takes the fresh record at once; a changed one keeps
            // its old record (and fingerprint) until its turn to be rebuilt comes.
            slot.upToDate = slot.card->shownFingerprint() == slot.fingerprint;
            if (slot.upToDate)
                slot.card->bind(ticket, slot.fingerprint);
        }
        if (!slot.upToDate)
            ++m_toBuild;
        m_plan.append(slot);
    }
    for (const QList<TicketCard *> &gone : std::as_const(previous)) {
        for (TicketCard *card : gone)
            m_cards.removeOne(card);
        qDeleteAll(gone);
    }
    // A handful (a refetch with a new ticket) is built now; a long list goes in turns.
    buildCards(m_toBuild <= cardsBuiltAtOnce ? m_toBuild : 1);
}

void TicketBoard::buildCards(int atLeast)
{
    QElapsedTimer clock;
    clock.start();
    int built = 0;
    QList<TicketCard *> order;
    order.reserve(m_plan.size());
    for (Slot &slot : m_plan) {
        if (!slot.upToDate && (built < atLeast || clock.elapsed() < m_turnBudgetMs)) {
            if (slot.card) {
                slot.card->rebuild(slot.ticket, slot.fingerprint);
                m_masonry->forgetHeight(slot.card);
            } else {
                slot.card = makeCard(slot.ticket);
                // Sized for its column while hidden, the card lays its contents out once,
                // when shown, instead of at a default size and again in the grid.
                if (const int width = m_masonry->columnWidth(); width > 0)
                    slot.card->resize(width, slot.card->heightForWidth(width));
            }
            slot.upToDate = true;
            ++built;
            --m_toBuild;
        }
        if (slot.card)
            order.append(slot.card);
    }
    m_cards = order;
    // Laying the grid out measures every card placed, so the cards go in while they
    // fill the first screen, and the rest (built hidden) all at once at the end.
    if (m_toBuild == 0 || order.size() <= cardsOnFirstScreen)
        placeInOrder(order);
    if (m_toBuild == 0) {
        m_plan.clear();
        emit cardsSettled();
        return;
    }
    if (m_turnPlanned)
        return;
    m_turnPlanned = true;
    QTimer::singleShot(0, this, [this] {
        m_turnPlanned = false;
        if (m_toBuild > 0)
            buildCards(1);
    });
}

void TicketBoard::refreshTimers(const QDateTime &now)
{
    const QDateTime nowUtc = now.toUTC();
    // Every count follows the clock, but only strips in view are repainted: asking
    // hundreds of hidden widgets to repaint each second is what would cost.
    const QRect inView(-m_grid->pos(), m_scroll->viewport()->size());
    for (TicketCard *card : std::as_const(m_cards)) {
        if (card->timerStrip()->recompute(nowUtc) && card->geometry().intersects(inView))
            card->timerStrip()->update();
    }
}

TicketCard *TicketBoard::makeCard(const std::shared_ptr<OrderList> &ticket)
{
    auto *card = new TicketCard(ticket, m_look, m_filter, m_grid);
    connect(card, &TicketCard::itemStatusChosen, this, &TicketBoard::itemStatusChosen);
    connect(card, &TicketCard::ticketButtonTapped, this, &TicketBoard::ticketButtonTapped);
    return card;
}

void TicketBoard::placeInOrder(const QList<TicketCard *> &order)
{
    bool inOrder = m_masonry->count() == order.size();
    for (int index = 0; inOrder && index < order.size(); ++index)
        inOrder = m_masonry->itemAt(index)->widget() == order.at(index);
    if (inOrder)
        return;
    // Cards already on the grid keep their layout items and measured heights; only
    // new ones are measured, and only cards not yet shown are shown.
    m_masonry->setWidgetOrder(QList<QWidget *>(order.cbegin(), order.cend()));
    for (TicketCard *card : order) {
        if (card->isHidden())
            card->show();
    }
}

void TicketBoard::updateColumns()
{
    const int columns = columnsForWidth(window()->width(), m_masonry->columnCount());
    if (columns != m_masonry->columnCount())
        m_masonry->setColumnCount(columns);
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
