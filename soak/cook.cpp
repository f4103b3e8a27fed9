// SPDX-License-Identifier: GPL-3.0-or-later
#include "cook.h"

#include "board_probe.h"
#include "controller/live_feed.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/submit_button.h"
#include "model/order_list.h"
#include "screen/boards/kot_tab.h"
#include "screen/boards/ticket_board.h"
#include "screen/home/home_screen.h"
#include "screen/home/home_tab.h"
#include "screen/main_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <algorithm>

namespace {

// A cook works the oldest tickets first, but not strictly in order.
constexpr int kOldestConsidered = 6;
constexpr int kLiveTab = 0;
constexpr int kFingerTravelMs = 200;

} // namespace

Cook::Cook(MainWindow *window, LiveFeed &live, quint32 seed, int stepEveryMs, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_live(live)
    , m_random(seed)
    , m_stepEveryMs(stepEveryMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Cook::step);
}

void Cook::start()
{
    scheduleNext();
}

void Cook::stop()
{
    m_timer.stop();
}

void Cook::scheduleNext()
{
    // ±40 % so that the steps don't beat with the back office's own one-second rhythm.
    const int jitter = m_stepEveryMs * 4 / 10;
    m_timer.start(m_stepEveryMs - jitter + int(m_random.bounded(2 * jitter + 1)));
}

HomeScreen *Cook::homeScreen() const
{
    return m_window ? qobject_cast<HomeScreen *>(m_window->pageStack()->currentPage()) : nullptr;
}

int Cook::ticketsOnBoard() const
{
    return int(m_live.tickets().size());
}

void Cook::watchOrders()
{
    QSet<QString> now;
    for (const auto &ticket : m_live.tickets())
        now.insert(ticket->orderId.value_or(QString()));
    for (const QString &order : std::as_const(now))
        m_ordersSeen += m_lastOrders.contains(order) ? 0 : 1;
    m_lastOrders = std::move(now);
}

void Cook::watchBoard(TicketBoard *board)
{
    // The board's signals fire once the queued tap reaches it: proof the click took.
    if (!board || board == m_watchedBoard)
        return;
    m_watchedBoard = board;
    connect(board, &TicketBoard::itemStatusChosen, this, [this] { ++m_counts.itemMoves; });
    connect(board, &TicketBoard::ticketButtonTapped, this, [this] { ++m_counts.ticketTaps; });
}

void Cook::step()
{
    scheduleNext();
    ++m_counts.steps;
    watchOrders();
    HomeScreen *home = homeScreen();
    if (!home || answerQuestion())
        return;

    if (home->selectedTab() != kLiveTab) {
        if (--m_stepsAway <= 0)
            switchTab(home, kLiveTab);
        return;
    }
    if (--m_stepsUntilTabVisit <= 0) {
        m_stepsUntilTabVisit = 8 + int(m_random.bounded(9));
        m_stepsAway = 1 + int(m_random.bounded(2));
        // Pending, served, cancelled tickets, cancelled items.
        switchTab(home, 1 + int(m_random.bounded(HomeScreen::tabCount - 1)));
        return;
    }

    auto *live = qobject_cast<KotTab *>(home->board());
    if (!live)
        return;
    TicketBoard *board = live->board();
    watchBoard(board);
    QList<int> workable;
    for (int card = 0; card < BoardProbe::cardCount(board) && workable.size() < kOldestConsidered; ++card) {
        // "Finish" cards are on their way out.
        if (BoardProbe::buttonText(board, card) != QLatin1String("Finish"))
            workable.append(card);
    }
    if (workable.isEmpty()) {
        ++m_counts.idle;
        return;
    }
    // Mostly the cook carries on with a ticket already started ("Complete"): that is
    // what empties the board and lets new orders in.
    int card = workable.at(int(m_random.bounded(qsizetype(workable.size()))));
    for (int candidate : std::as_const(workable)) {
        if (BoardProbe::buttonText(board, candidate) == QLatin1String("Complete") && m_random.bounded(10) < 6) {
            card = candidate;
            break;
        }
    }
    const bool hasItems = !BoardProbe::runs(board, card, {CardPart::StatusSelector}).isEmpty();
    if (hasItems && m_random.bounded(2) == 0)
        moveItem(board, card);
    else
        tapTicket(board, card);
}

bool Cook::answerQuestion()
{
    const QList<ConfirmDialog *> dialogs = m_window->findChildren<ConfirmDialog *>();
    for (ConfirmDialog *dialog : dialogs) {
        if (!dialog->isVisible())
            continue;
        // Mostly "Yes"; now and then the cook thinks again.
        if (m_random.bounded(10) == 0) {
            QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
            ++m_counts.declined;
        } else {
            QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
            ++m_counts.confirmed;
        }
        return true;
    }
    return false;
}

void Cook::switchTab(HomeScreen *home, int index)
{
    HomeTab *tab = home->tabAt(index);
    if (!tab)
        return;
    QTest::mouseClick(tab, Qt::LeftButton);
    if (home->selectedTab() == index)
        ++m_counts.tabSwitches;
    else
        ++m_counts.missed;
}

void Cook::moveItem(TicketBoard *board, int card)
{
    const QList<CardRun> selectors = BoardProbe::runs(board, card, {CardPart::StatusSelector});
    // Pressing the selector opens its list; a click on the row chooses it. The list
    // ignores a release that comes within a double-click time of its opening (that
    // is the opening press's own release), so the finger moves on a little later.
    BoardProbe::click(board, card, selectors.at(int(m_random.bounded(qsizetype(selectors.size())))));
    QPointer<StatusSelector> selector = board->view()->liveEditor();
    if (!selector || !selector->view()->isVisible()) {
        ++m_counts.missed;
        return;
    }
    const int target = std::min(selector->currentIndex() + 1, selector->count() - 1);
    QTimer::singleShot(QApplication::doubleClickInterval() + kFingerTravelMs, this, [this, selector, target] {
        if (!selector || !selector->view()->isVisible()) {
            // The card changed under the finger (a refetch) and the list went with it.
            ++m_counts.missed;
            return;
        }
        QAbstractItemView *list = selector->view();
        const QRect row = list->visualRect(list->model()->index(target, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        if (selector && selector->view()->isVisible()) {
            selector->hidePopup();
            ++m_counts.missed;
        }
    });
}

void Cook::tapTicket(TicketBoard *board, int card)
{
    BoardProbe::tap(board, card);
}
