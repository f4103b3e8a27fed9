// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/board_view.h"

#include "board/status_choices.h"
#include "custom_widgets/text_style.h"
#include "screen/board_accessible.h"
#include "screen/status_selector.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Shows tickets as painted cards in one scroll area: the model places them, the painter draws
// them, and the view decides what to place, repaint and focus. Changes of look, filter, columns,
// text size or width pass through relayout() to showCards(), which places what is in view and
// leaves the rest to timer slices. The model counts from the top of the content; cardRect() and
// runRect() subtract the scroll position. Controls are remembered by card key and run index, so
// focus, press and open selector can be found again after the list changes.
QFont cardFont(int weight, int textPercent)
{
    TextStyle style = normalTextStyle({.fontWeight = weight});
    style.fontSize = style.fontSize * textPercent / 100;
    return style.font();
}

// The card's measures at a text size; the size also names them, so that layouts made
// at one size are never reused at another.
CardMetrics metricsAt(int textPercent)
{
    CardMetrics::SelectorSizer selectorSize = &StatusSelector::sizeFor;
    if (textPercent != 100) {
        selectorSize = [textPercent](const QStringList &choices, const QString &shown) {
            return StatusSelector::sizeFor(choices, shown) * textPercent / 100;
        };
    }
    return CardMetrics(cardFont(400, textPercent), cardFont(700, textPercent), std::move(selectorSize),
                       quint64(textPercent), textPercent);
}

// Fonts and percentage must match those of metricsAt(), or the text would be drawn into rectangles
// measured for another size.
CardPainter painterAt(int textPercent)
{
    return CardPainter(cardFont(400, textPercent), cardFont(700, textPercent), textPercent);
}

// Cards placed ahead of the view, so that the next scroll step finds them placed.
int overscan(int viewHeight)
{
    // A view 600 pixels high has another 300 placed below it.
    return viewHeight / 2;
}

} // namespace

// The model and the painter are built from m_textPercent, so that member has to be declared before
// both of them.
BoardView::BoardView(const CardLook &look, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(metricsAt(m_textPercent))
    , m_painter(painterAt(m_textPercent))
{
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(QStringLiteral("Tickets"));
    BoardAccessible::install();
    setViewport(new BoardViewport(this));
    viewport()->setObjectName(QStringLiteral("boardViewport"));
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hovering over a button.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
    m_model.setLook(look);
    // Each timeout places one slice and placeTheRest() starts the timer again, so the event loop
    // can handle input between slices.
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &BoardView::placeSlice);
}

BoardView::~BoardView() = default;

void BoardView::setLook(const CardLook &look)
{
    m_model.setLook(look);
    relayout();
}

void BoardView::setFilter(const CategoryFilter &filter)
{
    m_model.setFilter(filter);
    relayout();
}

void BoardView::setColumnCount(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
}

void BoardView::setTextSizePercent(int percent)
{
    if (percent == m_textPercent)
        return;
    m_textPercent = percent;
    // Measures and painter change together, before the relayout, so no card is painted with the
    // fonts of one size in the layout of another.
    m_model.setMetrics(metricsAt(percent));
    m_painter = painterAt(percent);
    relayout();
}

void BoardView::setTickets(const TicketList &tickets)
{
    // The width and the column count stay as they are, so setWidth() is not needed here.
    m_model.setTickets(tickets);
    showCards();
}

void BoardView::relayout()
{
    m_model.setWidth(viewport()->width(), m_columns);
    showCards();
}

void BoardView::showCards()
{
    // Lets cardsPlaced() be emitted once more when the new layout is complete.
    m_placedAnnounced = false;
    followEditor();
    placeInView();
    viewport()->update();
    Q_EMIT cardsChanged();
}

int BoardView::contentTop() const
{
    // The scroll bar counts in pixels, so its value is the content's y coordinate at the top edge
    // of the viewport.
    return verticalScrollBar()->value();
}

QRect BoardView::visibleContent() const
{
    return {0, contentTop(), viewport()->width(), viewport()->height()};
}

void BoardView::placeInView()
{
    // Cards are laid out for the width they are shown at: nothing before the view has one.
    if (!isVisible())
        return;
    m_model.placeThrough(visibleContent().bottom() + overscan(viewport()->height()));
    updateScrollBar();
    placeTheRest();
}

// Ends each placing step: it starts another slice while cards are left, and otherwise announces
// the end once per showCards().
void BoardView::placeTheRest()
{
    if (!m_model.isPlaced()) {
        m_slices.start();
    } else if (!m_placedAnnounced) {
        m_placedAnnounced = true;
        Q_EMIT cardsPlaced();
    }
}

void BoardView::updateScrollBar()
{
    if (m_inScrollUpdate)
        return;
    // Setting the range can clamp the value, which calls scrollContentsBy(). The flag keeps that
    // call from placing cards and updating the bar again from inside this one; the scroll itself
    // still happens.
    m_inScrollUpdate = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content 1500 pixels high in a view of 600 gives the range 0 to 900, and content that fits
    // gives 0 to 0.
    bar->setRange(0, qMax(0, m_model.contentHeight() - viewport()->height()));
    m_inScrollUpdate = false;
}

void BoardView::placeSlice()
{
    const int before = m_model.placedCount();
    m_model.placeSome(m_sliceBudget);
    updateScrollBar();
    // Cards that land in view (after a jump ahead of the placing) are painted.
    const QRect visible = visibleContent();
    // The cards from the old count up to the new one are those that this slice has placed.
    for (int card = before; card < m_model.placedCount(); ++card) {
        if (m_model.cardRect(card).intersects(visible))
            viewport()->update(cardRect(card));
    }
    placeTheRest();
}

QRect BoardView::cardRect(int card) const
{
    // A card that is not placed yet has no position; the null rectangle makes an update() for it
    // do nothing.
    if (card < 0 || card >= m_model.placedCount())
        return {};
    return m_model.cardRect(card).translated(0, -contentTop());
}

QRect BoardView::runRect(int card, const CardRun &run) const
{
    const QRect rect = cardRect(card);
    // Without the check, a run of an unplaced card would appear near the viewport's top left
    // corner.
    return rect.isNull() ? QRect() : run.rect.translated(rect.topLeft());
}

void BoardView::ensureCardVisible(int card)
{
    if (card < 0 || card >= m_model.cardCount())
        return;
    // The card needs a position, and the range has to reach it, before setValue() is called,
    // because the bar clamps values to its range.
    m_model.placeUpTo(card);
    updateScrollBar();
    const QRect rect = m_model.cardRect(card);
    const QRect visible = visibleContent();
    constexpr int margin = 12;
    // In a view 600 pixels high, a card taller than 576 can't have both margins and is shown from
    // its top. A smaller one that ends at 999, below the view, scrolls to 412, so the last visible
    // row is 1011, 12 below the card.
    if (rect.top() < visible.top() || rect.height() + 2 * margin > visible.height())
        verticalScrollBar()->setValue(rect.top() - margin);
    else if (rect.bottom() > visible.bottom())
        verticalScrollBar()->setValue(rect.bottom() + margin - visible.height() + 1);
}

BoardView::Hit BoardView::hitTest(const QPoint &point)
{
    Hit hit;
    const QPoint content = point + QPoint(0, contentTop());
    const QList<int> cards = m_model.cardsIn(QRect(content, QSize(1, 1)));
    if (cards.isEmpty())
        return hit;
    hit.card = cards.first();
    hit.geometry = m_model.geometryAt(hit.card);
    // Runs are placed relative to their card: a point at y 50 with the view scrolled by 400 is at
    // 450 in the content, and at 30 in a card that starts at 420.
    const CardRun *run = hit.geometry->runAt(content - m_model.cardRect(hit.card).topLeft(),
                                             {CardPart::StatusSelector, CardPart::TicketButton, CardPart::StatusBox,
                                              CardPart::SectionTab});
    // The distance from the first run is the index that Control and activate() work with.
    if (run)
        hit.run = int(run - hit.geometry->runs.constData());
    return hit;
}

void BoardView::activate(int card, int run)
{
    // Cards and runs out of range are ignored, as is any activation on a board that is not
    // interactive.
    if (!m_model.look().interactive || card < 0 || card >= m_model.cardCount())
        return;
    const auto geometry = m_model.geometryAt(card);
    if (run < 0 || run >= geometry->runs.size())
        return;
    switch (geometry->runs.at(run).part) {
    case CardPart::TicketButton: {
        // A copy: what the tap does may replace the board's list, and the record with it.
        const std::shared_ptr<OrderList> ticket = m_model.ticketAt(card);
        Q_EMIT ticketButtonTapped(ticket);
        break;
    }
    case CardPart::StatusSelector:
        openSelector(card, run);
        break;
    default:
        break;
    }
}

std::pair<int, int> BoardView::focusedControl()
{
    const int card = cardOfControl(m_focus);
    return card < 0 ? std::pair(-1, -1) : std::pair(card, m_focus.run);
}

// Finds the present index of a remembered control's card, or gives -1 when the card or the run is
// gone. After a result of 0 or more, callers may use control.run as an index without checking it
// again.
int BoardView::cardOfControl(const Control &control)
{
    if (control.key.isEmpty())
        return -1;
    const int card = m_model.indexOfKey(control.key);
    // A card whose content changed may no longer have the run.
    if (card < 0 || control.run < 0 || control.run >= m_model.geometryAt(card)->runs.size())
        return -1;
    return card;
}

void BoardView::openSelector(int card, int run)
{
    // Only one selector is open at a time.
    closeEditor();
    // Scrolling comes before the selector is positioned, because runRect() depends on the scroll
    // position.
    ensureCardVisible(card);
    const auto geometry = m_model.geometryAt(card);
    const CardRun &target = geometry->runs.at(run);
    const std::shared_ptr<OrderList> ticket = m_model.ticketAt(card);
    auto *editor = new StatusSelector(target.text, StatusChoices::forItem(target.text, ticket->orderType), viewport());
    editor->setGeometry(runRect(card, target));
    editor->show();
    // The real selector takes the painted one's place.
    viewport()->update(editor->geometry());
    // From here on paintEvent() passes this run to the painter as hidden. The fingerprint records
    // the content the choices were made for, which followEditor() compares later.
    m_editor = editor;
    m_editorControl = {m_model.keyAt(card), run};
    m_editorFingerprint = m_model.fingerprintAt(card);
    const int section = target.section;
    const int item = target.item;
    // The ticket, section and item are captured by value, so the choice still names the right item
    // if the board's list is replaced before it is delivered.
    connect(editor, &QComboBox::activated, this, [this, editor, ticket, section, item](int index) {
        // The text is read at once, since the selector may be gone when the queued call runs.
        const QString status = editor->itemText(index);
        // Queued: the choice redraws the board, which closes this selector.
        QMetaObject::invokeMethod(
            this, [this, ticket, section, item, status] { Q_EMIT itemStatusChosen(ticket, section, item, status); },
            Qt::QueuedConnection);
    });
    // Queued, so the selector is not closed from inside its own signal.
    connect(editor, &StatusSelector::popupHidden, this, &BoardView::closeEditor, Qt::QueuedConnection);
    editor->setFocus(Qt::MouseFocusReason);
    editor->showPopup();
}

// The members are cleared before anything else happens, so a repeated call, such as the queued one
// from popupHidden, finds no editor and returns. The local copy still tells which painted control
// to bring back.
void BoardView::closeEditor()
{
    StatusSelector *editor = m_editor;
    const Control covered = m_editorControl;
    m_editor = nullptr;
    m_editorControl = {};
    if (!editor)
        return;
    repaintControl(covered);
    editor->hide();
    // Deletion waits for the event loop, because the selector's own code may still be on the call
    // stack.
    editor->deleteLater();
}

void BoardView::followEditor()
{
    if (!m_editor)
        return;
    const int card = cardOfControl(m_editorControl);
    // The selector stays open over a ticket that did not change; otherwise its
    // choices may no longer hold.
    if (card < 0 || m_model.fingerprintAt(card) != m_editorFingerprint) {
        // The popup has to be hidden first, as closeEditor() sets m_editor to null.
        m_editor->hidePopup();
        closeEditor();
        return;
    }
    // A new layout may not have reached this card yet, and runRect() would then give a null
    // rectangle.
    m_model.placeUpTo(card);
    m_editor->setGeometry(runRect(card, m_model.geometryAt(card)->runs.at(m_editorControl.run)));
}

// A control that is empty or no longer exists is ignored, so callers can pass m_focus or m_pressed
// unchecked.
void BoardView::repaintControl(const Control &control)
{
    const int card = cardOfControl(control);
    if (card >= 0 && card < m_model.placedCount())
        viewport()->update(runRect(card, m_model.geometryAt(card)->runs.at(control.run)));
}

void BoardView::setStripThresholds(const StripThresholds &thresholds)
{
    if (thresholds == m_model.stripThresholds())
        return;
    m_model.setStripThresholds(thresholds);
    // A board without timers has nothing to repaint, but the model keeps the thresholds for a
    // later look.
    if (m_model.look().timer == CardLook::Timer::None)
        return;
    // A card's first run is its timer strip. All strips in view are repainted, since new
    // thresholds can change a colour while the text stays the same.
    for (int card : m_model.cardsIn(visibleContent()))
        viewport()->update(runRect(card, m_model.geometryAt(card)->runs.first()));
}

void BoardView::refreshTimers(const QDateTime &nowUtc)
{
    if (m_model.look().timer == CardLook::Timer::None)
        return;
    for (int card : m_model.cardsIn(visibleContent())) {
        const BoardModel::Strip strip = m_model.stripAt(card, nowUtc);
        // The comparison is with the text paintEvent() last recorded, so a tick repaints only the
        // strips whose reading has changed.
        if (strip.text != m_model.shownStripText(card))
            viewport()->update(runRect(card, m_model.geometryAt(card)->runs.first()));
    }
}

void BoardView::paintEvent(QPaintEvent *event)
{
    const int top = contentTop();
    // The region, not its bounding rectangle: a tick asks for a few small strips.
    const QRegion exposed = event->region().translated(0, top);
    m_model.placeThrough(exposed.boundingRect().bottom());
    // One time serves the whole pass, so strips painted together agree with each other.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool focused = hasFocus();
    QPainter painter(viewport());
    m_painter.setBackground(viewport()->palette().color(QPalette::Window));
    QList<int> painted;
    QList<int> cards;
    for (const QRect &rect : exposed) {
        for (int card : m_model.cardsIn(rect)) {
            // A card can touch several rectangles of the region but is to be painted once.
            if (!cards.contains(card))
                cards.append(card);
        }
    }
    for (int card : std::as_const(cards)) {
        const QRect rect = m_model.cardRect(card);
        const auto geometry = m_model.geometryAt(card);
        const QRegion inCard = exposed.translated(-rect.topLeft());
        CardPainter::State state;
        const CardRun &strip = geometry->runs.first();
        // The shown text is recorded only when the strip itself is painted. Recording it for a
        // strip outside the region would make refreshTimers() take an old reading on the screen
        // for the current one.
        if (!strip.rect.isEmpty() && inCard.intersects(strip.rect)) {
            const BoardModel::Strip reading = m_model.stripAt(card, now);
            state.stripText = reading.text;
            state.stripColor = reading.color;
            m_model.shownStripText(card) = reading.text;
        }
        const QString &key = m_model.keyAt(card);
        if (m_pressed.key == key)
            state.pressedRun = m_pressed.run;
        if (focused && m_focus.key == key)
            state.focusRun = m_focus.run;
        if (m_editor && m_editorControl.key == key)
            state.hiddenRun = m_editorControl.run;
        painter.save();
        // The painter works in the card's own coordinates, as does inCard; taking off the scroll
        // position puts the card in its place in the viewport.
        painter.translate(rect.left(), rect.top() - top);
        m_painter.paint(painter, *geometry, inCard, state);
        painter.restore();
        painted.append(card);
    }
    Q_EMIT cardsPainted(painted);
}

void BoardView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // placeInView() does nothing while the view is hidden, so changes made until now take effect
    // here, at the width the view now has.
    relayout();
}

void BoardView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only a new width changes the layout; a new height just needs more cards placed and another
    // scroll range.
    if (viewport()->width() != m_model.width())
        relayout();
    else
        placeInView();
}

void BoardView::scrollContentsBy(int dx, int dy)
{
    if (!m_inScrollUpdate) {
        // Scrolling ahead of the placing places what comes into view at once.
        m_model.placeThrough(visibleContent().bottom() + overscan(viewport()->height()));
        updateScrollBar();
    }
    // QWidget::scroll() moves child widgets along with the pixels, so an open selector stays on
    // its card.
    viewport()->scroll(dx, dy);
}

bool BoardView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        // Given the tab's rectangle, Qt hides the tip as soon as the pointer leaves the tab.
        if (const CardRun *run = hit.target(); run && run->part == CardPart::SectionTab)
            QToolTip::showText(help->globalPos(), run->text, viewport(), runRect(hit.card, *run));
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Leave:
        viewport()->unsetCursor();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons get an empty hit and so go to the base class.
    const Hit hit = event->button() == Qt::LeftButton ? hitTest(event->position().toPoint()) : Hit();
    const CardRun *run = hit.target();
    if (!run || !run->isControl() || !m_model.look().interactive)
        return QAbstractScrollArea::mousePressEvent(event);
    event->accept();
    m_focus = {m_model.keyAt(hit.card), hit.run};
    if (run->part == CardPart::StatusSelector) {
        // The press opens the list, as a selector's press does.
        openSelector(hit.card, hit.run);
        return;
    }
    // A ticket button only shows as pressed for now; its action waits for the release.
    m_pressed = m_focus;
    repaintControl(m_pressed);
}

void BoardView::mouseReleaseEvent(QMouseEvent *event)
{
    // An empty key means that no press on a ticket button is pending.
    if (m_pressed.key.isEmpty())
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const Control pressed = m_pressed;
    // The press is over before activate() runs, as the signal it emits may replace the tickets.
    m_pressed = {};
    repaintControl(pressed);
    const Hit hit = hitTest(event->position().toPoint());
    // Releasing elsewhere cancels the press. The comparison goes by key, so if the list moved in
    // the meantime, another ticket under the pointer is not activated.
    if (hit.card >= 0 && Control{m_model.keyAt(hit.card), hit.run} == pressed)
        activate(hit.card, hit.run);
}

void BoardView::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitTest(event->position().toPoint());
    const CardRun *run = hit.target();
    if (run && run->part == CardPart::TicketButton && m_model.look().interactive)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void BoardView::keyPressEvent(QKeyEvent *event)
{
    const auto [card, run] = focusedControl();
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                       || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Select;
    // Without a focused control these keys go to the base class like all others.
    if (press && card >= 0) {
        event->accept();
        activate(card, run);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void BoardView::moveFocus(int card, int run)
{
    const Control before = m_focus;
    m_focus = {m_model.keyAt(card), run};
    // The control that loses the focus is repainted as well, or its focus mark would stay on the
    // screen.
    repaintControl(before);
    ensureCardVisible(card);
    repaintControl(m_focus);
    // The controls are painted rather than widgets of their own, so assistive tools learn of a
    // move between them only through this event.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *part = BoardAccessible::controlInterface(this, card, run)) {
            QAccessibleEvent focus(part, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

bool BoardView::focusNextPrevChild(bool next)
{
    // Without the focus, the base class decides where it goes; focusInEvent() picks a control once
    // the board receives it.
    if (!m_model.look().interactive || m_model.cardCount() == 0 || !hasFocus())
        return QAbstractScrollArea::focusNextPrevChild(next);
    auto [card, run] = focusedControl();
    if (card < 0) {
        card = next ? 0 : m_model.cardCount() - 1;
        // Going forward starts before run 0. Going backward starts beyond any run, and qMin()
        // below brings that down to the card's count.
        run = next ? -1 : std::numeric_limits<int>::max();
    }
    // The next control after (card, run) in list order, looking card by card.
    while (card >= 0 && card < m_model.cardCount()) {
        const auto geometry = m_model.geometryAt(card);
        const int count = int(geometry->runs.size());
        // With 5 runs and the focus on run 2, forward tries 3 and 4, backward tries 1 and 0; a
        // card entered backward starts at run 4.
        for (int index = next ? run + 1 : qMin(run, count) - 1; index >= 0 && index < count;
             index += next ? 1 : -1) {
            if (geometry->runs.at(index).isControl()) {
                moveFocus(card, index);
                return true;
            }
        }
        card += next ? 1 : -1;
        run = next ? -1 : std::numeric_limits<int>::max();
    }
    // Past the last control: the focus leaves the board.
    m_focus = {};
    // With the remembered control cleared, tabbing back into the board starts at its first or last
    // control again.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void BoardView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A control that still exists keeps the focus when the board gets it back, for example when
    // the window becomes active again.
    if (!m_model.look().interactive || m_model.cardCount() == 0 || focusedControl().first >= 0) {
        repaintControl(m_focus);
        return;
    }
    // Focus that comes by a click or from code selects no control here; a click on a control sets
    // m_focus in mousePressEvent().
    if (event->reason() == Qt::TabFocusReason)
        focusNextPrevChild(true);
    else if (event->reason() == Qt::BacktabFocusReason)
        focusNextPrevChild(false);
}

void BoardView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // m_focus is kept for the board's next turn; the repaint removes the mark because hasFocus()
    // is false by now.
    repaintControl(m_focus);
}
