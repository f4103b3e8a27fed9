// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class HomeController;
class KitchenSettings;
class TicketBoard;

// The read-only board of finished tickets: served (3), cancelled tickets (5) or
// tickets with cancelled items (4), each with how long it took. One board serves all
// three; switching between them changes its status without building it again.
class ServedPage : public QWidget
{
    Q_OBJECT

public:
    // Shows `controller`'s board for `statusId` as `kitchen` says; both must outlive the page.
    ServedPage(int statusId, HomeController &controller, const KitchenSettings &kitchen, QWidget *parent = nullptr);
    ~ServedPage() override;

    // Redraws with the other status's colours and texts; fetching its list is the
    // caller's business.
    void setStatusId(int statusId);
    int statusId() const { return m_statusId; }

    TicketBoard *board() const { return m_board; }

    // Reads the terminal's categories and redraws.
    void getData();
    void redraw();

private:
    HomeController &m_controller;
    TicketBoard *m_board = nullptr;
    int m_statusId = 3;
};
