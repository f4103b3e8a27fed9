// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/board_view.h"

#include "custom_widgets/text_style.h"
#include "screen/boards/board_accessible.h"
#include "screen/boards/status_selector.h"
#include "status/wire_words.h"
#include "utils/date_utility.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Shows tickets as painted cards in columns and turns mouse, keyboard and assistive presses into
// signals. A setter updates the model, then relayout() gives it the width and showCards() follows
// an open selector, places the cards near the view, repaints and emits cardsChanged. A timer
// places the remaining cards in slices until cardsPlaced goes out. The model works in whole-board
// coordinates, while painting and widgets use viewport coordinates, which differ by the scroll
// value. Pressed, focused and edited controls are remembered by ticket key and run, because card
// numbers shift with a new list.
QFont cardFont(int weight, int textPercent)
{
    TextStyle style = normalTextStyle({.fontWeight = weight});
    style.fontSize = style.fontSize * textPercent / 100;
    return style.font();
}

// The card's measures at a text size; the size also names them, so that layouts made
// at one size are never reused at another.
CardMetrics metricsAt(int textPercent, const QLocale &locale)
{
    // At 100 % the selector's own sizing is used directly. At other sizes its result is scaled: a
    // width of 120 at 150 % becomes 120 * 150 / 100 = 180.
    CardMetrics::SelectorSizer selectorSize = &StatusSelector::sizeFor;
    if (textPercent != 100) {
        selectorSize = [textPercent](const QStringList &choices, const QString &shown) {
            return StatusSelector::sizeFor(choices, shown) * textPercent / 100;
        };
    }
    // The start times' language names the measures too: a card laid out in one is not
    // shown in another.
    const quint64 epoch =
        DateUtility::isEnglish(locale) ? quint64(textPercent) : quint64(textPercent) | quint64(locale.language()) << 16;
    // The epoch holds the text size in its low 16 bits and a language other than English above
    // them: 150 % gives 150 in English, and 150 + 2 * 65536 = 131222 in a language numbered 2.
    return CardMetrics(cardFont(400, textPercent), cardFont(700, textPercent), std::move(selectorSize), epoch,
                       textPercent, locale);
}

CardPainter painterAt(int textPercent)
{
    // The fonts must be the ones metricsAt() measures with, or texts would not fit the runs laid
    // out for them. Whoever changes the size replaces both.
    return CardPainter(cardFont(400, textPercent), cardFont(700, textPercent), textPercent);
}

// What the selector of the ticket's item at (section, item) offers, in its order;
// nothing where the ticket has no such item.
QList<ItemStatus> choicesFor(const OrderList &ticket, int section, int item)
{
    // The choices hang on the item's status and on the ticket's order type, so followEditor() asks
    // again after a new list.
    const ItemList *line = ticket.itemAt(section, item);
    return line ? WireWords::choicesFor(line->statusOrPending(), WireWords::orderKind(ticket.orderType))
                : QList<ItemStatus>();
}

// The run of an item's status selector, by the item's (section, item) indexes, or -1.
int selectorRunOf(const CardGeometry &geometry, std::pair<int, int> item)
{
    for (int run = 0; run < geometry.runs.size(); ++run) {
        const CardRun &candidate = geometry.runs.at(run);
        if (candidate.part == CardPart::StatusSelector && candidate.section == item.first
            && candidate.item == item.second)
            return run;
    }
    return -1;
}

// The ring the layout put inside a selector, or null.
const CardRun *ringOf(const CardGeometry &geometry, const CardRun &selector)
{
    for (const CardRun *ring : geometry.all(CardPart::CueRing)) {
        if (ring->section == selector.section && ring->item == selector.item)
            return ring;
    }
    return nullptr;
}

// The selection ring runs in the gap around its card, this far out at most, so that
// the card itself is painted exactly as without it.
constexpr int kRingWidth = 4;
// Whoever repaints a selected card has to widen its rectangle by this much, or bits of an old ring
// stay in the gap.
constexpr int kRingReach = kRingWidth + 2;

// Cards placed ahead of the view, so that the next scroll step finds them placed.
int overscan(int viewHeight)
{
    // A view 800 high has 400 more placed below it.
    return viewHeight / 2;
}

} // namespace

// The initialisers read m_textPercent and m_timeLocale, so the class must declare these two ahead
// of m_model and m_painter.
BoardView::BoardView(const CardLook &look, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(metricsAt(m_textPercent, m_timeLocale))
    , m_painter(painterAt(m_textPercent))
{
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(tr("Tickets", "the list of ticket cards, for screen readers"));
    BoardAccessible::install();
    // Comes before the other viewport() calls: setViewport() deletes the default viewport, and
    // settings made on that one would be lost.
    setViewport(new BoardViewport(this));
    viewport()->setObjectName(QStringLiteral("boardViewport"));
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    // Moves without a button held must arrive too, or mouseMoveEvent() could not show the hand
    // over a ticket button.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
    // No relayout here, as the view has no final width yet; showEvent() does it.
    m_model.setLook(look);
    followTheme(look.theme);
    m_slices.setSingleShot(true);
    // An interval of zero fires once pending events are handled, so input and painting get their
    // turn between two slices.
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &BoardView::placeSlice);
    // Both the card that lost the ring and the one that gained it need paint. When the key is
    // unchanged, the selection moved within one card and a single repaint will do.
    connect(&m_selection, &BoardSelection::changed, this, [this](const QString &previousKey) {
        repaintCard(previousKey);
        if (m_selection.key() != previousKey)
            repaintCard(m_selection.key());
    });
}

BoardView::~BoardView() = default;

void BoardView::setLook(const CardLook &look)
{
    m_model.setLook(look);
    followTheme(look.theme);
    relayout();
}

void BoardView::followTheme(const ThemePalette &theme)
{
    m_painter.setTheme(theme);
    m_ring = theme.brandMark;
    m_ringWidth = kRingWidth * theme.strokeScale;
    QPalette colours = viewport()->palette();
    // paintEvent() reads this colour back from the palette as the background the cards are painted
    // on.
    colours.setColor(QPalette::Window, theme.page.fill);
    viewport()->setPalette(colours);
    viewport()->update();
}

void BoardView::setFilter(const CategoryFilter &filter)
{
    m_model.setFilter(filter);
    relayout();
}

void BoardView::setColumnCount(int columns)
{
    // An equal value stops here, since relayout() would emit cardsChanged to listeners for
    // nothing.
    if (columns == m_columns)
        return;
    m_columns = columns;
    relayout();
}

void BoardView::setTimeLocale(const QLocale &locale)
{
    if (locale == m_timeLocale)
        return;
    m_timeLocale = locale;
    m_model.setMetrics(metricsAt(m_textPercent, m_timeLocale));
    relayout();
}

void BoardView::setTextSizePercent(int percent)
{
    if (percent == m_textPercent)
        return;
    m_textPercent = percent;
    m_model.setMetrics(metricsAt(percent, m_timeLocale));
    m_painter = painterAt(percent);
    // painterAt() returns a painter without the theme, so it is set again from the look in use.
    m_painter.setTheme(m_model.look().theme);
    relayout();
}

void BoardView::setTickets(const TicketList &tickets)
{
    // The model first, then the selection, then the paint: the ring is never drawn
    // from one list around the cards of another.
    m_model.setTickets(tickets);
    // Boards without controls have no selection.
    QStringList keys;
    if (m_model.look().interactive) {
        keys.reserve(m_model.cardCount());
        for (int card = 0; card < m_model.cardCount(); ++card)
            keys.append(m_model.keyAt(card));
    }
    // The selection asks through this callback how many items a ticket offers. A key that is not
    // on the board gives card -1, and itemCount() answers 0 for it.
    m_selection.setKeys(keys, [this](const QString &key) { return itemCount(m_model.indexOfKey(key)); });
    showCards();
}

int BoardView::selectedCard() const
{
    return m_selection.key().isEmpty() ? -1 : m_model.indexOfKey(m_selection.key());
}

void BoardView::repaintCard(const QString &key)
{
    const int card = key.isEmpty() ? -1 : m_model.indexOfKey(key);
    // A card not placed yet has no rectangle to repaint. The margin takes in the ring, which lies
    // outside the card.
    if (card >= 0 && card < m_model.placedCount())
        viewport()->update(cardRect(card).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach));
}

QRect BoardView::cardPlace(int card)
{
    // Placing comes first because the rectangle exists only afterwards. The result is in board
    // coordinates, unlike that of cardRect(), which subtracts the scroll value.
    m_model.placeUpTo(card);
    return m_model.cardRect(card);
}

QList<int> BoardView::cardsInView()
{
    return m_model.cardsIn(visibleContent());
}

int BoardView::itemCount(int card)
{
    // The n-th selectable item is the n-th selector run of the card; paintSelection() counts in
    // the same way.
    return card < 0 ? 0 : int(m_model.geometryAt(card)->all(CardPart::StatusSelector).size());
}

void BoardView::scrollPages(int pages)
{
    QScrollBar *bar = verticalScrollBar();
    // The bar clamps the value: at 100 with a page of 600, one page up asks for -500 and lands on
    // 0.
    bar->setValue(bar->value() + pages * bar->pageStep());
}

QRect BoardView::itemRect(const CardGeometry &geometry, int section, int item) const
{
    // Starts null, and uniting with a null rectangle gives the other one, so the result spans just
    // the runs that match. It is relative to the card and stays null if none do.
    QRect rect;
    for (const CardRun &run : geometry.runs) {
        if (run.section != section || run.item != item)
            continue;
        switch (run.part) {
        case CardPart::ItemQuantity:
        case CardPart::ItemName:
        case CardPart::CancelRemaining:
        case CardPart::CancelledQuantity:
        case CardPart::StatusSelector:
        case CardPart::StatusBox: rect |= run.rect; break;
        default: break;
        }
    }
    return rect;
}

void BoardView::paintSelection(QPainter &painter, int card, const CardGeometry &geometry) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_ring, m_ringWidth));
    const qreal out = kRingReach - m_ringWidth / 2.0;
    // Starts at (0, 0) because paintEvent() has moved the painter to the card's corner.
    const QRectF outline = QRectF(0, 0, m_model.cardRect(card).width(), geometry.height).adjusted(-out, -out, out, out);
    painter.drawRoundedRect(outline, 12, 12);
    if (const int item = m_selection.item(); item >= 0) {
        const auto selectors = geometry.all(CardPart::StatusSelector);
        if (item < selectors.size()) {
            const CardRun *selector = selectors.at(item);
            const QRect row = itemRect(geometry, selector->section, selector->item).adjusted(-5, -3, 5, 3);
            QColor tint = m_ring;
            // Mostly transparent, since the row is tinted after its card is painted and its text
            // has to show through.
            tint.setAlpha(40);
            painter.setPen(QPen(m_ring, 3 * m_model.look().theme.strokeScale));
            painter.setBrush(tint);
            painter.drawRoundedRect(QRectF(row), 6, 6);
        }
    }
    painter.restore();
}

void BoardView::relayout()
{
    m_model.setWidth(viewport()->width(), m_columns);
    showCards();
}

void BoardView::showCards()
{
    // The new arrangement gets its own cardsPlaced, even if the last one was already announced.
    m_placedAnnounced = false;
    // Comes before cardsChanged, so listeners find the open selector already moved to its new
    // place or closed.
    followEditor();
    placeInView();
    viewport()->update();
    Q_EMIT cardsChanged();
}

int BoardView::contentTop() const
{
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
    // Scrolled to 1000 in a view 800 high, the bottom is 1799 and the overscan 400, so cards are
    // placed through 2199.
    m_model.placeThrough(visibleContent().bottom() + overscan(viewport()->height()));
    updateScrollBar();
    placeTheRest();
}

void BoardView::placeTheRest()
{
    // Either one more slice is scheduled or the end is announced. The flag keeps later calls for
    // the same arrangement, such as from a resize, from announcing it again.
    if (!m_model.isPlaced()) {
        m_slices.start();
    } else if (!m_placedAnnounced) {
        m_placedAnnounced = true;
        Q_EMIT cardsPlaced();
    }
}

void BoardView::updateScrollBar()
{
    // setRange() may move the value, which calls scrollContentsBy(), which calls back here; the
    // flag ends that circle.
    if (m_inScrollUpdate)
        return;
    m_inScrollUpdate = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content 2500 high in a view of 800 scrolls from 0 to 1700; content shorter than the view
    // does not scroll.
    bar->setRange(0, qMax(0, m_model.contentHeight() - viewport()->height()));
    m_inScrollUpdate = false;
}

void BoardView::placeSlice()
{
    // The cards from this number up to the new placed count are the ones this slice added.
    const int before = m_model.placedCount();
    m_model.placeSome(m_sliceBudget);
    updateScrollBar();
    // Cards that land in view (after a jump ahead of the placing) are painted.
    const QRect visible = visibleContent();
    for (int card = before; card < m_model.placedCount(); ++card) {
        // The test compares board coordinates with board coordinates, while update() wants those
        // of the viewport, hence the two different cardRect() calls.
        if (m_model.cardRect(card).intersects(visible))
            viewport()->update(cardRect(card));
    }
    placeTheRest();
}

QRect BoardView::cardRect(int card) const
{
    // Null stands for a card without a place, be it out of range or not placed yet. runRect(),
    // tapRect() and the accessible interfaces pass that on.
    if (card < 0 || card >= m_model.placedCount())
        return {};
    return m_model.cardRect(card).translated(0, -contentTop());
}

QRect BoardView::runRect(int card, const CardRun &run) const
{
    const QRect rect = cardRect(card);
    return rect.isNull() ? QRect() : run.rect.translated(rect.topLeft());
}

QRect BoardView::tapRect(int card, const CardRun &run) const
{
    const QRect rect = cardRect(card);
    return rect.isNull() ? QRect() : run.tapArea().translated(rect.topLeft());
}

void BoardView::ensureCardVisible(int card)
{
    if (card < 0 || card >= m_model.cardCount())
        return;
    // The card is placed and the scroll range widened before the value is set; otherwise the bar
    // would clamp the value to the old range.
    m_model.placeUpTo(card);
    updateScrollBar();
    const QRect rect = m_model.cardRect(card);
    const QRect visible = visibleContent();
    constexpr int margin = 12;
    // A card that starts above the view, or is too tall for it with both margins, is aligned by
    // its top: 790 + 24 is more than 800. One that ends below is aligned by its bottom: for a
    // bottom at 1299 the value becomes 1299 + 12 - 800 + 1 = 512, so the view ends at 1311, 12
    // below the card.
    if (rect.top() < visible.top() || rect.height() + 2 * margin > visible.height())
        verticalScrollBar()->setValue(rect.top() - margin);
    else if (rect.bottom() > visible.bottom())
        verticalScrollBar()->setValue(rect.bottom() + margin - visible.height() + 1);
}

BoardView::Hit BoardView::hitTest(const QPoint &point)
{
    Hit hit;
    const QPoint content = point + QPoint(0, contentTop());
    // A rectangle of one pixel finds the card under the point; in the gaps between cards the list
    // is empty.
    const QList<int> cards = m_model.cardsIn(QRect(content, QSize(1, 1)));
    if (cards.isEmpty())
        return hit;
    hit.card = cards.first();
    hit.geometry = m_model.geometryAt(hit.card);
    // The point is made relative to the card, as runs are. Only the kinds listed are looked for,
    // so a point on other text gives a card without a run.
    const CardRun *run = hit.geometry->runAt(
        content - m_model.cardRect(hit.card).topLeft(),
        {CardPart::StatusSelector, CardPart::TicketButton, CardPart::StatusBox, CardPart::SectionTab});
    // The run points into the runs of hit.geometry, so the difference to their start is its index.
    // The hit holds the geometry, which keeps that run alive for target().
    if (run)
        hit.run = int(run - hit.geometry->runs.constData());
    return hit;
}

void BoardView::activate(int card, int run)
{
    // Mouse, keys and assistive tools all end up here, so the numbers are checked once for the
    // lot.
    if (!m_model.look().interactive || card < 0 || card >= m_model.cardCount())
        return;
    const auto geometry = m_model.geometryAt(card);
    if (run < 0 || run >= geometry->runs.size())
        return;
    // Copied out before the signal, because a listener may change the board in answer.
    const CardPart part = geometry->runs.at(run).part;
    if (part == CardPart::TicketButton || part == CardPart::StatusSelector)
        Q_EMIT controlActivated(card, part, run);
}

std::pair<int, int> BoardView::focusedControl()
{
    const int card = cardOfControl(m_focus);
    // The pair (-1, -1) stands for no focus as well as for a control that is gone; callers test
    // the card alone.
    return card < 0 ? std::pair(-1, -1) : std::pair(card, m_focus.run);
}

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

void BoardView::editItem(int card, int run)
{
    if (card < 0 || card >= m_model.cardCount() || run < 0 || run >= m_model.geometryAt(card)->runs.size()
        || m_model.geometryAt(card)->runs.at(run).part != CardPart::StatusSelector)
        return;
    // One selector at a time: m_editor and its companions describe a single one.
    closeEditor();
    // Scrolls before the selector is made, because runRect() depends on the scroll value and is
    // null for a card not yet placed.
    ensureCardVisible(card);
    const auto geometry = m_model.geometryAt(card);
    const CardRun &target = geometry->runs.at(run);
    const OrderList &ticket = *m_model.ticketAt(card);
    auto *editor = new StatusSelector(target.text, QColor::fromRgba(target.color),
                                      choicesFor(ticket, target.section, target.item), viewport());
    editor->setGeometry(runRect(card, target));
    // The ring's rectangle is relative to the card and the selector needs it relative to itself: a
    // ring at (210, 45) in a selector at (200, 40) moves to (10, 5).
    if (const CardRun *ring = ringOf(*geometry, target))
        editor->setRing(ring->rect.translated(-target.rect.topLeft()), QColor::fromRgba(ring->color));
    editor->show();
    // The real selector takes the painted one's place.
    viewport()->update(editor->geometry());
    m_editor = editor;
    // paintEvent() leaves out this run while m_editor is set, so the painted selector does not
    // show under the real one.
    m_editorControl = {m_model.keyAt(card), run};
    m_editorItem = ItemIdentity(ticket, target.section, target.item);
    // The choice is told by identity: it may be carried out after a new list came in.
    connect(
        editor, &QComboBox::activated, this,
        [this, editor, chosenTicket = TicketIdentity(ticket), chosenItem = m_editorItem](int index) {
            // Read now, while the selector exists; the queued call below carries values and does
            // not touch it.
            const ItemStatus status = editor->choiceAt(index);
            // Queued: the choice redraws the board, which closes this selector.
            QMetaObject::invokeMethod(
                this,
                [this, chosenTicket, chosenItem, status] { Q_EMIT itemStatusChosen(chosenTicket, chosenItem, status); },
                Qt::QueuedConnection);
        });
    // Covers a list closed without a choice as well. Queuing lets the selector finish the handling
    // that hid its list before it is taken down.
    connect(editor, &StatusSelector::popupHidden, this, &BoardView::closeEditor, Qt::QueuedConnection);
    editor->setFocus(Qt::MouseFocusReason);
    // Comes last, as the list opens from the geometry set above.
    editor->showPopup();
}

void BoardView::closeEditor()
{
    StatusSelector *editor = m_editor;
    const Control covered = m_editorControl;
    // The members are cleared before anything else happens, so a second call, such as the queued
    // one after the list hides, finds no editor and returns. paintEvent() then paints the covered
    // run again.
    m_editor = nullptr;
    m_editorControl = {};
    if (!editor)
        return;
    repaintControl(covered);
    editor->hide();
    // Not deleted at once, since this may run while the selector is still handling an event of its
    // own.
    editor->deleteLater();
}

void BoardView::followEditor()
{
    if (!m_editor)
        return;
    // The list may hold the ticket in a new record and the item in another place:
    // both are found again by their ids.
    const int card = m_model.indexOfKey(m_editorControl.key);
    // Each step yields nothing if the one before found nothing: a ticket or an item that has left
    // ends in run -1, and the selector is closed below.
    const auto item = card < 0 ? std::nullopt : m_editorItem.findIn(*m_model.ticketAt(card));
    const auto geometry = item ? m_model.geometryAt(card) : nullptr;
    const int run = geometry ? selectorRunOf(*geometry, *item) : -1;
    // The selector stays open while it offers what it did: a new status or order
    // type would change its choices.
    const bool offersTheSame = run >= 0 && geometry->runs.at(run).text == m_editor->status()
                               && choicesFor(*m_model.ticketAt(card), item->first, item->second) == m_editor->choices();
    if (!offersTheSame) {
        // Has to come before closeEditor(), which clears m_editor.
        m_editor->hidePopup();
        closeEditor();
        return;
    }
    // The item's run may have moved, for instance from 9 to 14 when a line was added above it; the
    // key still fits, as the ticket was found by it.
    m_editorControl.run = run;
    // Without a place for the card runRect() would be null, and the open selector would shrink to
    // nothing.
    m_model.placeUpTo(card);
    m_editor->setGeometry(runRect(card, geometry->runs.at(run)));
}

void BoardView::repaintControl(const Control &control)
{
    const int card = cardOfControl(control);
    // cardOfControl() has checked the run against the card's present content, so just the placing
    // is left to test.
    if (card >= 0 && card < m_model.placedCount())
        viewport()->update(runRect(card, m_model.geometryAt(card)->runs.at(control.run)));
}

void BoardView::setStripThresholds(const StripThresholds &thresholds)
{
    if (thresholds == m_model.stripThresholds())
        return;
    m_model.setStripThresholds(thresholds);
    if (m_model.look().timer == CardLook::Timer::None)
        return;
    // The first run of a card is its strip, as paintEvent() takes it too. Cards out of view need
    // nothing: they read the new thresholds when their strip is painted.
    for (int card : m_model.cardsIn(visibleContent()))
        viewport()->update(runRect(card, m_model.geometryAt(card)->runs.first()));
}

void BoardView::refreshTimers(const QDateTime &nowUtc)
{
    if (m_model.look().timer == CardLook::Timer::None)
        return;
    for (int card : m_model.cardsIn(visibleContent())) {
        const BoardModel::Strip strip = m_model.stripAt(card, nowUtc);
        // Compares with the text last painted, so a tick that leaves the text as it was costs no
        // repaint.
        if (strip.text != m_model.shownStripText(card))
            viewport()->update(runRect(card, m_model.geometryAt(card)->runs.first()));
    }
}

void BoardView::paintEvent(QPaintEvent *event)
{
    const int top = contentTop();
    // The region, not its bounding rectangle: a tick asks for a few small strips.
    const QRegion exposed = event->region().translated(0, top);
    // The exposed part may reach beyond what is placed so far, and cardsIn() below should find its
    // cards.
    m_model.placeThrough(exposed.boundingRect().bottom());
    // Taken once, so the strips painted together are read at the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool focused = hasFocus();
    QPainter painter(viewport());
    m_painter.setBackground(viewport()->palette().color(QPalette::Window));
    QList<int> painted;
    QList<int> cards;
    // One card can cross several rectangles of the region; it is collected once and painted once.
    for (const QRect &rect : exposed) {
        for (int card : m_model.cardsIn(rect)) {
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
        // The strip is read only when it is about to be painted. Noting a text for a strip outside
        // the region would make refreshTimers() take it for shown and leave the old one on screen.
        if (!strip.rect.isEmpty() && inCard.intersects(strip.rect)) {
            const BoardModel::Strip reading = m_model.stripAt(card, now);
            state.stripText = reading.text;
            state.stripColor = reading.color;
            state.stripTextColor = reading.textColor;
            state.stripMarks = reading.marks;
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
        // Moves the origin to the card's corner in the viewport: a card at 1000 with the board
        // scrolled to 900 starts at 100.
        painter.translate(rect.left(), rect.top() - top);
        m_painter.paint(painter, *geometry, inCard, state);
        painter.restore();
        painted.append(card);
    }
    // The selected card's ring reaches into the gap around it, beyond its card.
    const int selected = selectedCard();
    // Painted after the cards, so that no neighbour paints over the ring. A selected card that
    // only had its ring exposed is not in the list cardsPainted reports.
    if (selected >= 0 && selected < m_model.placedCount()) {
        const QRect rect = m_model.cardRect(selected);
        if (exposed.intersects(rect.adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach))) {
            painter.save();
            painter.translate(rect.left(), rect.top() - top);
            paintSelection(painter, selected, *m_model.geometryAt(selected));
            painter.restore();
        }
    }
    Q_EMIT cardsPainted(painted);
}

void BoardView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // placeInView() does nothing while the view is hidden, so changes made until then are laid out
    // now.
    relayout();
}

void BoardView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes the layout; a new height merely shows more or less of it, so placing the
    // cards that came into view is enough.
    if (viewport()->width() != m_model.width())
        relayout();
    else
        placeInView();
}

void BoardView::scrollContentsBy(int dx, int dy)
{
    // During updateScrollBar() the value moves because the range changed. The placing is skipped
    // then, but the picture must still be shifted below.
    if (!m_inScrollUpdate) {
        // Scrolling ahead of the placing places what comes into view at once.
        m_model.placeThrough(visibleContent().bottom() + overscan(viewport()->height()));
        updateScrollBar();
    }
    // Moves the painted pixels and the viewport's child widgets, so an open selector stays on its
    // item; only the strip uncovered needs painting.
    viewport()->scroll(dx, dy);
}

bool BoardView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitTest(help->pos());
        if (const CardRun *run = hit.target(); run && run->part == CardPart::SectionTab)
            QToolTip::showText(help->globalPos(), run->text, viewport(), runRect(hit.card, *run));
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Leave: viewport()->unsetCursor(); break;
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons get an empty hit and so go on to the base class.
    const Hit hit = event->button() == Qt::LeftButton ? hitTest(event->position().toPoint()) : Hit();
    const CardRun *run = hit.target();
    if (!run || !run->isControl() || !m_model.look().interactive)
        return QAbstractScrollArea::mousePressEvent(event);
    event->accept();
    // The press also sets the keyboard's place, so Tab goes on from the control tapped.
    m_focus = {m_model.keyAt(hit.card), hit.run};
    if (run->part == CardPart::StatusSelector) {
        // The press opens the list, as a selector's press does.
        activate(hit.card, hit.run);
        return;
    }
    // A ticket button acts on release. Until then the press is just remembered and painted.
    m_pressed = m_focus;
    repaintControl(m_pressed);
}

void BoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed.key.isEmpty())
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const Control pressed = m_pressed;
    // Cleared before activate(), whose listeners may change the board, and before the repaint,
    // which would otherwise show the button still pressed.
    m_pressed = {};
    repaintControl(pressed);
    const Hit hit = hitTest(event->position().toPoint());
    // Acts only when the release falls on the control that was pressed, so sliding off it cancels.
    // Comparing by key still holds if the list moved the card meanwhile.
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
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                       || event->key() == Qt::Key_Select;
    // Without a focused control these keys go to the base class like any other.
    if (press && card >= 0) {
        event->accept();
        activate(card, run);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void BoardView::moveFocus(int card, int run)
{
    // Kept so that the old focus mark can be wiped once m_focus names the new control.
    const Control before = m_focus;
    m_focus = {m_model.keyAt(card), run};
    repaintControl(before);
    // Comes before the second repaint, since a card that is not placed yet would have nothing to
    // repaint.
    ensureCardVisible(card);
    repaintControl(m_focus);
    // With no tool listening, no interface is made just for the event.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *part = BoardAccessible::controlInterface(this, card, run)) {
            QAccessibleEvent focus(part, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

bool BoardView::focusNextPrevChild(bool next)
{
    if (!m_model.look().interactive || m_model.cardCount() == 0 || !hasFocus())
        return QAbstractScrollArea::focusNextPrevChild(next);
    auto [card, run] = focusedControl();
    if (card < 0) {
        // With no control focused the walk starts outside the board's ends: before the first run
        // of the first card, or after the last run of the last.
        card = next ? 0 : m_model.cardCount() - 1;
        run = next ? -1 : std::numeric_limits<int>::max();
    }
    // The next control after (card, run) in list order, looking card by card.
    while (card >= 0 && card < m_model.cardCount()) {
        const auto geometry = m_model.geometryAt(card);
        const int count = int(geometry->runs.size());
        // Forward from run 3 starts at 4, backward at 2. After a step to another card, run is -1
        // or the largest int: forward then starts at 0, and backward on 5 runs at qMin(run, 5) - 1
        // = 4.
        for (int index = next ? run + 1 : qMin(run, count) - 1; index >= 0 && index < count; index += next ? 1 : -1) {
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
    // As m_focus is now empty, coming back by Tab starts at the first control again, and by
    // Backtab at the last.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void BoardView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A control remembered from before keeps the focus if it still exists, and only its mark has
    // to be painted again.
    if (!m_model.look().interactive || m_model.cardCount() == 0 || focusedControl().first >= 0) {
        repaintControl(m_focus);
        return;
    }
    // Tab enters at the first control and Backtab at the last. Other reasons choose none here; for
    // a tap, mousePressEvent() does.
    if (event->reason() == Qt::TabFocusReason)
        focusNextPrevChild(true);
    else if (event->reason() == Qt::BacktabFocusReason)
        focusNextPrevChild(false);
}

void BoardView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // m_focus is kept for the way back. paintEvent() draws the mark only while the view has the
    // focus, so this repaint wipes it.
    repaintControl(m_focus);
}
