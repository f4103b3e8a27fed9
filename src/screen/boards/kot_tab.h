// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/live_channel.h"

#include <QPointer>
#include <QWidget>

class AllDayCountsPanel;
class HomeController;
class KitchenSettings;
class KotActions;
class ShopContext;
class TicketBoard;

// The live board: tickets in work (status 0), with the status selector on each item
// and the ticket button. New orders arrive over the board's own live connection,
// which it holds only while it is on screen. At its right, when the kitchen wants it,
// the all-day counts of the tickets it shows.
class KotTab : public QWidget
{
    Q_OBJECT

public:
    // Shows `controller`'s live list as `kitchen` says, and opens its live link to
    // `liveAddress` for `shop`. Each must outlive the tab.
    KotTab(HomeController &controller, KitchenSettings &kitchen, const ShopContext &shop, const QString &liveAddress,
           QWidget *parent = nullptr);
    ~KotTab() override;

    TicketBoard *board() const { return m_board; }
    // The live connection while the board is on screen; null otherwise.
    LiveChannel *socket() const { return m_socket; }
    KotActions *actions() const { return m_actions; }
    AllDayCountsPanel *countsPanel() const { return m_counts; }

    // Reads the terminal's categories and redraws.
    void getData();
    // Opens the live connection; "new-order" refetches the live list, and so does the
    // link coming up (see HomeController::catchUpLiveList).
    void connectSocket();
    // Draws the controller's live list again (after a list change or a local edit).
    void redraw();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows or hides the counts as the kitchen settings say, sized for the window,
    // and leaves the board the rest of the width.
    void placeCounts();
    // Counts the tickets the board shows now (only while the panel is shown).
    void refreshCounts();

    HomeController *m_controller = nullptr;
    KitchenSettings &m_kitchen;
    const ShopContext &m_shop;
    QString m_liveAddress;
    TicketBoard *m_board = nullptr;
    AllDayCountsPanel *m_counts = nullptr;
    KotActions *m_actions = nullptr;
    QPointer<LiveChannel> m_socket;
    bool m_connectScheduled = false;
};
