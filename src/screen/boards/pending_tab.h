// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class HomeController;
class KitchenSettings;
class TicketBoard;

// The pending board (status 1): read-only cards of tickets waiting in the kitchen,
// with running timers.
class PendingTab : public QWidget
{
    Q_OBJECT

public:
    // Shows `controller`'s pending list as `kitchen` says; both must outlive the tab.
    PendingTab(HomeController &controller, const KitchenSettings &kitchen, QWidget *parent = nullptr);
    ~PendingTab() override;

    TicketBoard *board() const { return m_board; }

    // Reads the terminal's categories and redraws.
    void getData();
    void redraw();

private:
    static constexpr int statusId = 1;

    HomeController &m_controller;
    TicketBoard *m_board = nullptr;
};
