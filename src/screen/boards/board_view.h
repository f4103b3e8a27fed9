// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/board_model.h"
#include "board/board_selection.h"
#include "model/item_identity.h"
#include "model/ticket_identity.h"
#include "screen/boards/board_geometry.h"
#include "screen/boards/card_painter.h"

#include <QAbstractScrollArea>
#include <QLocale>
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
// The cook's controls are painted too and found by hit-testing: a tap on one, or the
// keyboard pressing the one it focused, is told as controlActivated for the board's
// controller to make sense of (see BoardController). The view opens the one real
// status selector over a painted one when asked (the only widget a card ever has).
// Every control has an accessible name (see BoardAccessible), and the keyboard moves
// through them (Tab, Shift+Tab) and presses them (Space, Enter). On the home screen
// the kitchen's own keys come first (see HomeKeys): they move the selected card,
// which the view rings.
//
// One path for a new list: the model takes it, then the selection, then the view
// repaints; so the ring is never drawn from one list around a card of another.
//
// A new list places the cards that fill the view at once and the rest a few
// milliseconds at a time between other events; the scroll bar counts the cards not
// yet placed at the average height, and scrolling to them places them at once.
class BoardView : public QAbstractScrollArea, public BoardGeometry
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
    // The language of the cards' start times.
    void setTimeLocale(const QLocale &locale);
    void setTickets(const TicketList &tickets);

    // True while cards of the list are still to be placed.
    bool isBuilding() const { return !m_model.isPlaced(); }
    // The placing done in one event-loop turn (at least one card); 0 places one per turn.
    void setSliceBudget(std::chrono::nanoseconds budget) { m_sliceBudget = budget; }

    // Where a card and its parts are, in the viewport's coordinates; empty when the card
    // is not placed yet.
    QRect cardRect(int card) const;
    QRect runRect(int card, const CardRun &run) const;
    // Where a tap reaches that run, in the same coordinates.
    QRect tapRect(int card, const CardRun &run) const;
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

    // Presses a control of a card as a tap would: tells controlActivated. Nothing on
    // boards without controls.
    void activate(int card, int run);
    // Opens the real selector over the status selector at run `run` of `card`.
    void editItem(int card, int run);
    // The real selector opened over a card's painted one, while open. It knows its
    // item by the ticket's and the item's ids, so a new list that brings the same
    // item keeps it open over that item's new place; it closes when the item left
    // or now shows another status (its choices no longer hold).
    StatusSelector *liveEditor() const { return m_editor; }
    // The control with the keyboard focus: its card and run, or -1.
    std::pair<int, int> focusedControl();

    // The selected card and item, for the keyboard and the bump bar (boards with
    // controls only; see BoardSelection), drawn with a ring.
    BoardSelection &selection() { return m_selection; }
    // The selected card, or -1 when none.
    int selectedCard() const;
    QString selectedKey() const { return m_selection.key(); }
    // The n-th item with a status selector in the selected card, or -1.
    int selectedItem() const { return m_selection.item(); }

    // BoardGeometry, in the board's coordinates.
    int cardCount() const override { return m_model.cardCount(); }
    QString keyAt(int card) const override { return m_model.keyAt(card); }
    QRect cardPlace(int card) override;
    QRect viewArea() const override { return visibleContent(); }
    QList<int> cardsInView() override;
    int itemCount(int card) override;
    void scrollPages(int pages) override;
    bool isEditing() const override { return !m_editor.isNull(); }

    // New ageing thresholds: the strips in view are repainted at once.
    void setStripThresholds(const StripThresholds &thresholds);

    // Recomputes the timer strips in view for `nowUtc` and repaints those that changed.
    void refreshTimers(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());

Q_SIGNALS:
    // By identity, not record: a selector's choice is told after the event that made
    // it, and a new list may have come in between (see KotActions).
    void itemStatusChosen(const TicketIdentity &ticket, const ItemIdentity &item, ItemStatus status);
    // A tap on a control, or the keyboard pressing it.
    void controlActivated(int card, CardPart part, int run);
    // Every card of the list is placed.
    void cardsPlaced();
    // After each paint: the cards painted, by index.
    void cardsPainted(const QList<int> &cards);
    // The cards were replaced (a new list, look, categories or width).
    void cardsChanged();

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
    // The painter's outlines, the selection ring and the board's background.
    void followTheme(const ThemePalette &theme);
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
    void closeEditor();
    void followEditor();
    void repaintControl(const Control &control);
    int cardOfControl(const Control &control);
    void moveFocus(int card, int run);

    void repaintCard(const QString &key);
    QRect itemRect(const CardGeometry &geometry, int section, int item) const;
    void paintSelection(QPainter &painter, int card, const CardGeometry &geometry) const;

    int m_textPercent = 100;
    QLocale m_timeLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    BoardModel m_model;
    CardPainter m_painter;
    // The selection's ring, in the theme's brand colour and strokes.
    QColor m_ring;
    qreal m_ringWidth = 0;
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
    BoardSelection m_selection;
};
