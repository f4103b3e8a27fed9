// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_look.h"
#include "board/category_filter.h"
#include "model/item_identity.h"
#include "model/order_list.h"
#include "model/ticket_identity.h"

#include <QWidget>

class BoardController;
class KitchenSettings;
class BoardView;
class QLabel;
class QStackedLayout;

// The body every board shares: the painted grid of ticket cards (BoardView), or the
// "no data" picture. It puts the grid and its controller together and turns what the
// controller asks for into the board's two signals, which the live board's actions
// receive. Its column count follows the window's width, divided by the
// kitchen's text size: larger cards, fewer columns.
class TicketBoard : public QWidget
{
    Q_OBJECT

public:
    // Follows `kitchen`'s timer levels, text size, highlight words and theme; `kitchen` must
    // outlive the board.
    TicketBoard(const CardLook &look, const KitchenSettings &kitchen, QWidget *parent = nullptr);

    // The column count for a window width; a width between the steps keeps `current`.
    static int columnsForWidth(int width, int current);

    // A new look draws the cards shown from now on; the cards of a list already gone
    // are not drawn again for it. Its highlight words and theme are the kitchen's,
    // whatever `look` holds.
    void setLook(const CardLook &look);
    const CardLook &look() const { return m_look; }
    void setFilter(const CategoryFilter &filter);
    const CategoryFilter &filter() const { return m_filter; }

    // The picture instead of the grid.
    void showNoData();
    // The tickets that match the terminal's categories, in list order. An empty list
    // gives an empty grid; boards that show the picture for it decide so themselves.
    void showTickets(const TicketList &tickets);
    // Recomputes the timer strips in view from the clock; repaints only those.
    void refreshTimers(const QDateTime &now = QDateTime::currentDateTimeUtc());

    bool showsNoData() const;
    int columnCount() const;
    BoardView *view() const { return m_view; }
    // What keys and taps do on the grid.
    BoardController *controller() const { return m_controller; }
    // True while cards of the last list are still to be placed.
    bool isBuilding() const;
    // The placing done in one event-loop turn (at least one card); 0 places one per turn.
    void setTurnBudgetMs(int milliseconds);
    // Width of the window taken beside the board (a panel): the columns follow what
    // is left of the window's width.
    void setSideWidth(int width);
    int sideWidth() const { return m_sideWidth; }

Q_SIGNALS:
    void itemStatusChosen(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus status);
    void ticketButtonTapped(const std::shared_ptr<OrderList> &ticket);
    // Every ticket of the list last shown has its card, placed in list order.
    void cardsSettled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateColumns();
    // Follows the kitchen's ageing thresholds, now and whenever they change.
    void applyStripThresholds();
    // Follows the kitchen's text size: the cards are laid out again at once.
    void applyTextSize();
    // Follows the kitchen's highlight words and theme: the cards are laid out again at once.
    void applyHighlights();
    CardLook withKitchenHighlights(CardLook look) const;
    void pressTicket(const QString &key, int card);
    void stepItem(const QString &key, int item);

    const KitchenSettings &m_kitchen;
    CardLook m_look;
    CategoryFilter m_filter;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_noData = nullptr;
    BoardView *m_view = nullptr;
    BoardController *m_controller = nullptr;
    // The list on show, to show it again when the look or the categories change.
    TicketList m_shown;
    bool m_showingTickets = false;
    int m_sideWidth = 0;
};
