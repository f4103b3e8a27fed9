// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/board_model.h"
#include "model/item_identity.h"
#include "model/ticket_identity.h"
#include "screen/boards/card_painter.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>

#include "screen/boards/status_selector.h"

// The cards of a board, painted: a vertically scrolling masonry grid whose cost
// follows what is in view. Only the cards in view are painted; scrolling moves the
// pixels already painted and paints the strip that comes into view; a timer tick
// repaints the timer strips in view and nothing else.
//
// The cook's controls are painted too and found by hit-testing: a press on a status
// selector opens one real selector over the painted one (the only widget a card ever
// has), a tap on a ticket button reports it. Every control has an accessible name
// (see BoardAccessible), and the keyboard moves through them (Tab, Shift+Tab) and
// presses them (Space, Enter). On the home screen the kitchen's own keys come first
// (see HomeKeys): they move a selected card instead, which works without the focus.
//
// A new list places the cards that fill the view at once and the rest a few
// milliseconds at a time between other events; the scroll bar counts the cards not
// yet placed at the average height, and scrolling to them places them at once.
class BoardView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit BoardView(const CardLook &look, QWidget *parent = nullptr);
    ~BoardView() override;

    BoardModel &model() { return m_model; }
    const BoardModel &model() const { return m_model; }

    void setLook(const CardLook &look);
    void setFilter(const CategoryFilter &filter);
    void setColumnCount(int columns);
    int columnCount() const { return m_columns; }
    // The cards' text size, 100 … 200: fonts and the card's parts grow with it.
    void setTextSizePercent(int percent);
    int textSizePercent() const { return m_textPercent; }
    void setTickets(const TicketList &tickets);

    // True while cards of the list are still to be placed.
    bool isBuilding() const { return !m_model.isPlaced(); }
    // The placing done in one event-loop turn (at least one card); 0 places one per turn.
    void setSliceBudget(std::chrono::nanoseconds budget) { m_sliceBudget = budget; }

    // Where a card and its parts are, in the viewport's coordinates; empty when the card
    // is not placed yet.
    QRect cardRect(int card) const;
    QRect runRect(int card, const CardRun &run) const;
    // Places the card if need be and scrolls it into view.
    void ensureCardVisible(int card);

    // What is under a point of the viewport: a card and, when it is a control, a status
    // box or a section tab, that run.
    struct Hit
    {
        int card = -1;
        int run = -1;
        std::shared_ptr<const CardGeometry> geometry;

        const CardRun *target() const { return run >= 0 ? &geometry->runs.at(run) : nullptr; }
    };
    Hit hitTest(const QPoint &point);

    // Presses a control of a card as a tap would: a ticket button reports the tap, a
    // status selector opens. Nothing on boards without controls.
    void activate(int card, int run);
    // The real selector opened over a card's painted one, while open. It knows its
    // item by the ticket's and the item's ids, so a new list that brings the same
    // item keeps it open over that item's new place; it closes when the item left
    // or now shows another status (its choices no longer hold).
    StatusSelector *liveEditor() const { return m_editor; }
    // The control with the keyboard focus: its card and run, or -1.
    std::pair<int, int> focusedControl();

    // The selected card, for the keyboard and the bump bar (boards with controls only):
    // drawn with a ring, the first card as soon as there are cards, following its
    // ticket across new lists, and the next card in reading order when its ticket
    // leaves. -1 when none.
    int selectedCard() const;
    QString selectedKey() const { return m_selected; }
    // Selects a card and scrolls it into view.
    void selectCard(int card);
    enum class Step { Previous, Next, Up, Down };
    // Previous and Next follow the reading order (the list order), Up and Down the
    // card's column. Nothing happens at the ends.
    void moveSelection(Step step);
    // Selects the n-th card (from 1) of those in view, in reading order.
    void selectInView(int n);
    // Scrolls by a screen (pages < 0: up); a selection that leaves the view moves to
    // the first card in it.
    void scrollPages(int pages);
    // Presses the selected card's ticket button, as a tap does.
    void pressSelected();

    // The item selection inside the selected card: the n-th item with a status
    // selector, or -1. It starts empty and is cleared when the card selection moves.
    int selectedItem() const { return m_selectedItem; }
    // Moves the item selection by `delta` (from none: to the first or the last item).
    void moveItemSelection(int delta);
    // Moves the selected item to its next status, as choosing it in its selector does;
    // with no item selected, selects the first one.
    void stepSelectedItem();

    // New ageing thresholds: the strips in view are repainted at once.
    void setStripThresholds(const StripThresholds &thresholds);

    // Recomputes the timer strips in view for `nowUtc` and repaints those that changed.
    void refreshTimers(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());

Q_SIGNALS:
    // By identity, not record: a selector's choice is told after the event that made
    // it, and a new list may have come in between (see KotActions).
    void itemStatusChosen(const TicketIdentity &ticket, const ItemIdentity &item, const QString &status);
    void ticketButtonTapped(const std::shared_ptr<OrderList> &ticket);
    // Every card of the list is placed.
    void cardsPlaced();
    // After each paint: the cards painted, by index.
    void cardsPainted(const QList<int> &cards);
    // The cards were replaced (a new list, look, categories or width).
    void cardsChanged();
    // The selected card or item changed.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A control of a card, known by its ticket so that it survives a new list.
    struct Control
    {
        QString key;
        int run = -1;
        bool operator==(const Control &other) const = default;
    };

    void relayout();
    // Shows the model's cards as they now are: placed in view, the rest planned.
    void showCards();
    // Places what the view needs, fits the scroll bar to the board and plans the rest.
    void placeInView();
    // Plans the next slice of placing, or tells that every card is placed.
    void placeTheRest();
    void updateScrollBar();
    void planSlice();
    void placeSlice();
    int contentTop() const;
    QRect visibleContent() const;
    void openSelector(int card, int run);
    void closeEditor();
    void followEditor();
    void repaintControl(const Control &control);
    int cardOfControl(const Control &control);
    void moveFocus(int card, int run);

    bool isSelectable() const { return m_model.look().interactive; }
    // After a new list: the same ticket, else the next of the old order still here.
    void followSelection(const QStringList &oldKeys);
    void setSelection(const QString &key, int item);
    void repaintCard(const QString &key);
    QList<std::pair<int, int>> selectableItems(int card);
    QRect itemRect(const CardGeometry &geometry, int section, int item) const;
    void paintSelection(QPainter &painter, int card, const CardGeometry &geometry) const;

    int m_textPercent = 100;
    BoardModel m_model;
    CardPainter m_painter;
    int m_columns = 2;
    QTimer m_slices;
    std::chrono::nanoseconds m_sliceBudget = std::chrono::milliseconds(4);
    bool m_inScrollUpdate = false;
    bool m_placedAnnounced = false;
    Control m_pressed;
    Control m_focus;
    QPointer<StatusSelector> m_editor;
    Control m_editorControl;
    ItemIdentity m_editorItem;
    QString m_selected;
    int m_selectedItem = -1;
};
