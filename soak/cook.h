// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QTimer>

class LiveFeed;
class HomeScreen;
class MainWindow;
class TicketBoard;

// A scripted cook at the live board: every few seconds one step, by mouse clicks
// where the board painted its controls. Takes an item one status further through its
// selector's pop-up, or taps a ticket's button (and answers the question that may
// follow), and now and then looks at the other tabs before coming back.
class Cook : public QObject
{
    Q_OBJECT

public:
    struct Counts
    {
        qint64 steps = 0;
        qint64 itemMoves = 0;  // a selector choice reached the board
        qint64 ticketTaps = 0; // a ticket button tap reached the board
        qint64 confirmed = 0;  // "Yes" on the question
        qint64 declined = 0;   // "No" on the question
        qint64 tabSwitches = 0;
        qint64 idle = 0;   // nothing to do: the board was empty
        qint64 missed = 0; // a click that did not take (a card changed under the pointer)

        qint64 actions() const { return itemMoves + ticketTaps + confirmed + declined + tabSwitches; }
    };

    // Works the live board of `window`, whose list is `live`'s; `live` must outlive the cook.
    Cook(MainWindow *window, LiveFeed &live, quint32 seed, int stepEveryMs, QObject *parent = nullptr);

    void start();
    void stop();

    const Counts &counts() const { return m_counts; }
    // Distinct orders that appeared on the live list while watched.
    qint64 ordersSeen() const { return m_ordersSeen; }
    int ticketsOnBoard() const;

private:
    void step();
    void scheduleNext();
    HomeScreen *homeScreen() const;
    void watchOrders();
    void watchBoard(TicketBoard *board);
    bool answerQuestion();
    void switchTab(HomeScreen *home, int index);
    void moveItem(TicketBoard *board, int card);
    void tapTicket(TicketBoard *board, int card);

    QPointer<MainWindow> m_window;
    LiveFeed &m_live;
    QRandomGenerator m_random;
    int m_stepEveryMs;
    QTimer m_timer;
    Counts m_counts;
    qint64 m_ordersSeen = 0;
    // The order ids on the live list at the last look; bounded by the board's size.
    QSet<QString> m_lastOrders;
    QPointer<TicketBoard> m_watchedBoard;
    int m_stepsUntilTabVisit = 10;
    int m_stepsAway = 0;
};
