// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/order_list.h"
#include "screen/card_look.h"
#include "screen/category_filter.h"

#include <QList>
#include <QWidget>

class MasonryLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class TicketCard;

// The body every board shares: a scrolling masonry grid of ticket cards, or the
// "no data" picture. It keeps its cards across list changes: a fresh list is
// matched to the cards by ticket, kept cards take their new records, and only new
// or changed tickets are built, so a board of hundreds of tickets stays smooth.
// When many cards are to be built (a first list of hundreds of tickets), they are
// built a few milliseconds' worth per event-loop turn, in list order: the first
// screenful appears at once, the rest together when all are built, so that the
// screen keeps answering; cardsSettled() tells the end.
class TicketBoard : public QWidget
{
    Q_OBJECT

public:
    explicit TicketBoard(const CardLook &look, QWidget *parent = nullptr);

    // The column count for a window width; a width between the steps keeps `current`.
    static int columnsForWidth(int width, int current);

    void setLook(const CardLook &look);
    const CardLook &look() const { return m_look; }
    void setFilter(const CategoryFilter &filter);
    const CategoryFilter &filter() const { return m_filter; }

    // The picture instead of the grid.
    void showNoData();
    // The tickets that match the terminal's categories, in list order. An empty list
    // gives an empty grid; boards that show the picture for it decide so themselves.
    // A few new or changed cards are built at once; more are built over the next
    // event-loop turns (see isBuilding).
    void showTickets(const TicketList &tickets);
    // Recomputes every timer strip from the clock; builds nothing.
    void refreshTimers(const QDateTime &now = QDateTime::currentDateTimeUtc());

    bool showsNoData() const;
    int columnCount() const;
    // The cards built so far, in list order (while building, the later ones may not
    // be on the grid yet).
    QList<TicketCard *> cards() const { return m_cards; }
    // True while cards of the last list are still to be built or rebuilt.
    bool isBuilding() const { return m_toBuild > 0; }

    // Up to this many cards to build are built at once; more go in turns.
    static constexpr int cardsBuiltAtOnce = 4;
    // While building in turns, cards are shown as they come until there are this
    // many (a full screen); the others appear together once all are built.
    static constexpr int cardsOnFirstScreen = 16;
    // The building done in one event-loop turn (at least one card), so that a frame
    // still fits around it. 0 builds one card per turn.
    void setTurnBudgetMs(int milliseconds) { m_turnBudgetMs = milliseconds; }

Q_SIGNALS:
    void itemStatusChosen(const std::shared_ptr<OrderList> &ticket, int sectionIndex, int itemIndex,
                          const QString &status);
    void ticketButtonTapped(const std::shared_ptr<OrderList> &ticket);
    // Every ticket of the list last shown has its card, up to date and in list order.
    void cardsSettled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A ticket of the list being shown, and its card once there is one.
    struct Slot
    {
        std::shared_ptr<OrderList> ticket;
        QString fingerprint;
        TicketCard *card = nullptr;
        bool upToDate = false;
    };

    // Builds the next cards of m_plan (at least `atLeast`, then while the turn's
    // budget lasts), places every card built so far and plans the next turn.
    void buildCards(int atLeast);
    TicketCard *makeCard(const std::shared_ptr<OrderList> &ticket);
    void placeInOrder(const QList<TicketCard *> &order);
    void updateColumns();

    CardLook m_look;
    CategoryFilter m_filter;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_noData = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    MasonryLayout *m_masonry = nullptr;
    QList<TicketCard *> m_cards;
    QList<Slot> m_plan;
    int m_toBuild = 0;
    bool m_turnPlanned = false;
    int m_turnBudgetMs = 8;
    // The list last shown, to redraw it when the look or the categories change.
    TicketList m_shown;
    bool m_showingTickets = false;
};
