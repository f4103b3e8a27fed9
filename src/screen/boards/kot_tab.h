// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/live_feed.h"

#include <QWidget>

class AllDayCountsPanel;
class KitchenActions;
class KitchenSettings;
class KotActions;
class LiveChannel;
class TicketBoard;

// The live board: tickets in work (status 0), with the status selector on each item
// and the ticket button. While it is on screen it wants the live list kept current,
// so new orders arrive over the live link (see LiveFeed). At its right, when the
// kitchen wants it, the all-day counts of the tickets it shows.
class KotTab : public QWidget
{
    Q_OBJECT

public:
    // Shows `live`'s list as `kitchen` says and hands the cook's gestures to
    // `actions`; each must outlive the tab.
    KotTab(LiveFeed &live, KitchenActions &actions, KitchenSettings &kitchen, QWidget *parent = nullptr);
    ~KotTab() override;

    TicketBoard *board() const { return m_board; }
    // The live link while the board is on screen; null otherwise.
    LiveChannel *socket() const;
    KotActions *actions() const { return m_actions; }
    AllDayCountsPanel *countsPanel() const { return m_counts; }

    // Reads the terminal's categories and redraws.
    void getData();
    // Draws the live list again.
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

    LiveFeed &m_live;
    KitchenSettings &m_kitchen;
    TicketBoard *m_board = nullptr;
    AllDayCountsPanel *m_counts = nullptr;
    KotActions *m_actions = nullptr;
    LiveFeed::Demand m_demand;
};
