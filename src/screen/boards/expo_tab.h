// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/live_feed.h"
#include "ticket/expo_rules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class KitchenActions;
class KitchenSettings;
class KotActions;
class QAbstractButton;
class QHBoxLayout;
class TicketBoard;

// The expeditor's board in place of a station's live board: every open ticket of the
// shop with each station's progress, all-ready tickets first. The expo reads the
// items' statuses (the stations set them) and sends orders out: the ticket button, or
// the live board's keys, finishes a ticket, asking first while anything of it is still
// open. Chips above the board narrow it to the tickets one station has work on.
class ExpoTab : public QWidget
{
    Q_OBJECT

public:
    // The shop's stations as the terminal list named them when the expo was chosen;
    // none when this screen is a station's terminal (or the login state can't be read).
    static std::optional<QList<ExpoStation>> stationsFromPreferences();

    // Shows `live`'s list with `stations`' progress and finishes through `actions`;
    // each must outlive the tab.
    ExpoTab(LiveFeed &live, KitchenActions &actions, KitchenSettings &kitchen, QList<ExpoStation> stations,
            QWidget *parent = nullptr);
    ~ExpoTab() override;

    TicketBoard *board() const { return m_board; }
    // The live link while the board is on screen; null otherwise.
    LiveChannel *socket() const;
    const QList<ExpoStation> &stations() const { return m_stations; }
    // The station the board is narrowed to; empty for every ticket.
    const QString &chosenStation() const { return m_station; }
    void chooseStation(const QString &station);
    // "All" first, then one per station, as shown above the board.
    QList<QAbstractButton *> chips() const { return m_chips; }

    // The ticket button and the press key: finishes an all-ready ticket, asks first
    // about any other.
    void tapTicketButton(const std::shared_ptr<OrderList> &ticket);
    // The question asked before finishing a ticket that is not all ready.
    static QString finishQuestion(const OrderList &ticket, const QList<ExpoStation> &stations);

    // Draws the live list again.
    void redraw();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // One chip per station the list and the terminal list know of; made again only
    // when that set changes.
    void refreshChips();
    // One console line per ticket whose progress changed since the last list (the
    // first list only sets what is known), for the kitchen's log.
    void tellChanges(const LiveChange &change);

    LiveFeed &m_live;
    KitchenActions &m_actions;
    QList<ExpoStation> m_stations;
    QString m_station;
    QStringList m_chipNames;
    // What each listed ticket's progress read as at the last list, by ticket key.
    // Its name ("KOT-12") and the progress told.
    QHash<QString, QPair<QString, QString>> m_told;
    bool m_toldFirst = false;
    QList<QAbstractButton *> m_chips;
    QHBoxLayout *m_chipRow = nullptr;
    TicketBoard *m_board = nullptr;
    KotActions *m_kotActions = nullptr;
    LiveFeed::Demand m_demand;
};
