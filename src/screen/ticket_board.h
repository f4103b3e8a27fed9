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
    void showTickets(const TicketList &tickets);
    // Recomputes every timer strip from the clock; builds nothing.
    void refreshTimers(const QDateTime &now = QDateTime::currentDateTimeUtc());

    bool showsNoData() const;
    int columnCount() const;
    QList<TicketCard *> cards() const { return m_cards; }

Q_SIGNALS:
    void itemStatusChosen(const std::shared_ptr<OrderList> &ticket, int sectionIndex, int itemIndex,
                          const QString &status);
    void ticketButtonTapped(const std::shared_ptr<OrderList> &ticket);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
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
    // The list last shown, to redraw it when the look or the categories change.
    TicketList m_shown;
    bool m_showingTickets = false;
};
