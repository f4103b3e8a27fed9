// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/ticket_board.h"

#include "custom_widgets/sharp_picture.h"
#include "screen/boards/board_controller.h"
#include "screen/boards/board_view.h"
#include "settings/kitchen_settings.h"
#include "status/wire_words.h"

#include <QApplication>
#include <QLabel>
#include <QStackedLayout>

// Stacks a picture and a painted grid and shows one of them, with m_showingTickets telling which.
// Timer levels, text size, highlight words and theme are applied at construction and again on
// their change signals. A list given to showTickets goes to the view and stays in m_shown, so a
// new look or filter can show it again without the caller. Requests from the grid's controller
// reach pressTicket and stepItem, which turn positions on the board into tickets and items and
// emit signals; the tickets themselves are not changed here.
TicketBoard::TicketBoard(const CardLook &look, const KitchenSettings &kitchen, QWidget *parent)
    : QWidget(parent)
    , m_kitchen(kitchen)
    , m_look(withKitchenHighlights(look))
{
    setObjectName(QStringLiteral("ticketBoard"));
    m_stack = new QStackedLayout(this);

    m_noData = new QLabel;
    m_noData->setObjectName(QStringLiteral("noData"));
    // Drawn for the densest screen there is, so it stays sharp at any scale.
    const QPixmap noData = SharpPicture::load(QStringLiteral(":/assets/ic_no_data.png"));
    m_noData->setPixmap(
        SharpPicture::fitted(noData, noData.deviceIndependentSize().toSize(), qApp->devicePixelRatio()));
    m_noData->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_noData);

    m_view = new BoardView(m_look);
    m_view->setTimeLocale(kitchen.locale());
    m_stack->addWidget(m_view);
    // Built after the view, because it takes both the view and its selection.
    m_controller = new BoardController(*m_view, m_view->selection(), this);
    connect(m_view, &BoardView::controlActivated, m_controller, &BoardController::activate);
    connect(m_controller, &BoardController::revealCard, m_view, &BoardView::ensureCardVisible);
    connect(m_controller, &BoardController::chooseItemStatus, m_view, &BoardView::editItem);
    connect(m_controller, &BoardController::pressTicket, this, &TicketBoard::pressTicket);
    connect(m_controller, &BoardController::stepItem, this, &TicketBoard::stepItem);
    connect(m_view, &BoardView::itemStatusChosen, this, &TicketBoard::itemStatusChosen);
    connect(m_view, &BoardView::cardsPlaced, this, &TicketBoard::cardsSettled);

    m_stack->setCurrentWidget(m_noData);

    applyStripThresholds();
    applyTextSize();
    const KitchenSettings *settings = &m_kitchen;
    connect(settings, &KitchenSettings::warnAfterMinutesChanged, this, &TicketBoard::applyStripThresholds);
    connect(settings, &KitchenSettings::lateAfterMinutesChanged, this, &TicketBoard::applyStripThresholds);
    connect(settings, &KitchenSettings::textSizePercentChanged, this, &TicketBoard::applyTextSize);
    connect(settings, &KitchenSettings::highlightWordsChanged, this, &TicketBoard::applyHighlights);
    // A theme lays the cards out again too: their colours are part of the layout.
    connect(settings, &KitchenSettings::themeChanged, this, &TicketBoard::applyHighlights);
}

// Runs in the constructor's initialiser list and reads m_kitchen, so m_kitchen must stay declared
// before m_look. The look comes in by value: the caller's own is left as it was.
CardLook TicketBoard::withKitchenHighlights(CardLook look) const
{
    // The kitchen's theme too: a board is drawn in the one chosen, whatever `look` says.
    if (look.theme.name != m_kitchen.theme())
        look = look.inTheme(m_kitchen.palette());
    look.highlights = HighlightWords(m_kitchen.highlightWords());
    return look;
}

void TicketBoard::applyHighlights()
{
    m_look = withKitchenHighlights(m_look);
    // A look with other words lays every card out anew.
    m_view->setLook(m_look);
}

void TicketBoard::pressTicket(const QString &key, int card)
{
    // The list may have changed since the press was recorded, so the position counts only if the
    // card there still has the same key.
    const BoardModel &model = m_view->model();
    if (card < 0 || card >= model.cardCount() || model.keyAt(card) != key)
        return;
    // A copy: what the tap does may replace the board's list, and the record with it.
    const std::shared_ptr<OrderList> ticket = model.ticketAt(card);
    Q_EMIT ticketButtonTapped(ticket);
}

void TicketBoard::stepItem(const QString &key, int item)
{
    // The n-th item with a status selector, as the card shows it.
    const int card = m_view->model().indexOfKey(key);
    if (card < 0)
        return;
    const auto selectors = m_view->model().geometryAt(card)->all(CardPart::StatusSelector);
    if (item < 0 || item >= selectors.size())
        return;
    // `item` counts selectors, not the ticket's rows, so the geometry translates it into the
    // section and line that the ticket and ItemIdentity use.
    const int section = selectors.at(item)->section;
    const int line = selectors.at(item)->item;
    const std::shared_ptr<OrderList> ticket = m_view->model().ticketAt(card);
    const ItemList *shown = ticket->itemAt(section, line);
    if (!shown)
        return;
    const ItemStatus status = shown->statusOrPending();
    const QList<ItemStatus> choices = WireWords::choicesFor(status, WireWords::orderKind(ticket->orderType));
    const qsizetype at = choices.indexOf(status);
    // A status outside the choices starts them over, as the selector offers them.
    const qsizetype next = at < 0 ? 0 : at + 1;
    // The last choice is the end and does not wrap round. With three choices, index 1 moves on to
    // 2, index 2 gives 3 and nothing is emitted; an unlisted status (-1) goes to 0.
    if (next >= choices.size())
        return;
    Q_EMIT itemStatusChosen(TicketIdentity(*ticket), ItemIdentity(*ticket, section, line), choices.at(next));
}

void TicketBoard::applyStripThresholds()
{
    const KitchenSettings *settings = &m_kitchen;
    StripThresholds thresholds;
    const int warnAfter = settings->warnAfterMinutes();
    // Minutes become seconds, so 10 gives 600. The "off" setting is mapped to the view's own
    // marker instead of being multiplied, and the cast comes first so that the product is computed
    // in 64 bits.
    thresholds.warnAt = warnAfter == KitchenSettings::warnAfterOff ? StripThresholds::off : qint64(warnAfter) * 60;
    thresholds.lateAt = qint64(settings->lateAfterMinutes()) * 60;
    m_view->setStripThresholds(thresholds);
}

int TicketBoard::columnsForWidth(int width, int current)
{
    // Up to 613 gives one column, 614 to 853 two, 1055 to 1439 three and from 1441 four. Widths of
    // 854 to 1054, and exactly 1440, keep `current`: at 900 a board coming from 800 stays at two
    // columns, one coming from 1200 stays at three.
    if (width <= 613)
        return 1;
    if (width < 854)
        return 2;
    if (width > 1054 && width < 1440)
        return 3;
    if (width > 1440)
        return 4;
    return current;
}

int TicketBoard::columnCount() const
{
    return m_view->columnCount();
}

bool TicketBoard::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

bool TicketBoard::isBuilding() const
{
    return m_showingTickets && m_view->isBuilding();
}

void TicketBoard::setTurnBudgetMs(int milliseconds)
{
    m_view->setSliceBudget(std::chrono::milliseconds(milliseconds));
}

void TicketBoard::setSideWidth(int width)
{
    width = qMax(0, width);
    if (width == m_sideWidth)
        return;
    m_sideWidth = width;
    updateColumns();
}

void TicketBoard::setLook(const CardLook &look)
{
    m_look = withKitchenHighlights(look);
    m_view->setLook(m_look);
    // The look also decides which tickets are drawn at all.
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::setFilter(const CategoryFilter &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_view->setFilter(filter);
    // The list is passed as a copy because showTickets assigns its reference parameter to m_shown;
    // without it, source and target would be the same object.
    if (m_showingTickets)
        showTickets(TicketList(m_shown));
}

void TicketBoard::showNoData()
{
    // Once this is false, a later setLook or setFilter does not bring the old list back, and
    // refreshTimers does nothing.
    m_showingTickets = false;
    m_shown.clear();
    // Nothing of the old list is kept but its layouts, for when it comes back.
    m_view->setTickets({});
    m_stack->setCurrentWidget(m_noData);
}

void TicketBoard::showTickets(const TicketList &tickets)
{
    m_showingTickets = true;
    m_shown = tickets;
    m_stack->setCurrentWidget(m_view);
    m_view->setTickets(tickets);
}

void TicketBoard::refreshTimers(const QDateTime &now)
{
    if (m_showingTickets)
        m_view->refreshTimers(now.toUTC());
}

void TicketBoard::applyTextSize()
{
    // The view gets the size first, since updateColumns reads the percentage back from it. A
    // hidden board, as during construction, skips the columns; showEvent works them out later.
    m_view->setTextSizePercent(m_kitchen.textSizePercent());
    if (isVisible())
        updateColumns();
}

// Measures the whole window, not this widget, and takes off the side panel. A window of 1500 with
// a panel of 300 leaves 1200, three columns at 100 %; at 150 % it counts as 800, two columns.
void TicketBoard::updateColumns()
{
    // The column steps were made for cards at 100 %.
    const int width = (window()->width() - m_sideWidth) * 100 / m_view->textSizePercent();
    m_view->setColumnCount(columnsForWidth(width, m_view->columnCount()));
}

void TicketBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateColumns();
}

void TicketBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateColumns();
}
