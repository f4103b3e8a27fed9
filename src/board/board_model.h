// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "board/card_look.h"
#include "board/card_metrics.h"
#include "board/category_filter.h"
#include "board/layout_cache.h"
#include "board/masonry_index.h"
#include "board/ticket_clock.h"
#include "model/order_list.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <chrono>
#include <memory>

// What a board shows, without widgets: the cards of a ticket list in list order, their
// layouts and their places in the columns.
//
// Cost follows what is on screen. A card's height comes from its layout, kept per
// fingerprint and width (LayoutCache), so a refetch lays out only new or changed
// tickets; placing is arithmetic (MasonryIndex). Cards are laid out and placed in list
// order, on demand: up to a point on the board (placeThrough), or a slice of time at a
// time (placeSome), so that a long list never stalls the screen. Whole layouts (texts
// and rectangles) are kept only for the cards recently painted.
class BoardModel
{
public:
    explicit BoardModel(CardMetrics metrics);

    void setLook(const CardLook &look);
    const CardLook &look() const { return m_look; }
    void setFilter(const CategoryFilter &filter);
    const CategoryFilter &filter() const { return m_filter; }
    void setMetrics(CardMetrics metrics);
    const CardMetrics &metrics() const { return m_metrics; }
    // The board's width (cards and margins) and its column count.
    void setWidth(int width, int columns);
    int width() const { return m_width; }
    int columnCount() const { return m_columns; }

    // The tickets the look and categories let through, in list order, each prepared
    // for its card. Cards of tickets whose content is unchanged keep their layout.
    void setTickets(const TicketList &tickets);
    void clear();

    int cardCount() const { return int(m_cards.size()); }
    const std::shared_ptr<OrderList> &ticketAt(int card) const { return m_cards.at(card).ticket; }
    const QString &keyAt(int card) const { return m_cards.at(card).key; }
    quint64 fingerprintAt(int card) const { return m_cards.at(card).fingerprint; }
    // The card of a ticket ("kot_id" and "order_id", see CardFingerprint), or -1.
    int indexOfKey(const QString &key) const;

    int placedCount() const { return m_masonry.placedCount(); }
    bool isPlaced() const { return placedCount() == cardCount(); }
    // Places cards until every column reaches below `y` (or all are placed).
    void placeThrough(int y);
    // Places cards for about `budget`, at least one; true when all are placed.
    bool placeSome(std::chrono::nanoseconds budget);
    // Places cards up to and including `card`.
    void placeUpTo(int card);
    void placeAll() { placeUpTo(cardCount() - 1); }

    // The board's height: exact once every card is placed; until then the height of
    // what is placed plus the rest at the average height so far.
    int contentHeight() const;
    // Placed cards only.
    QRect cardRect(int card) const { return m_masonry.rectOf(card); }
    QList<int> cardsIn(const QRect &area) const { return m_masonry.cardsIn(area); }
    // The card's whole layout (laid out again if it was forgotten).
    std::shared_ptr<const CardGeometry> geometryAt(int card);

    // When running strips turn amber and red. Duration strips (a finished ticket's
    // time) keep the plain thresholds: the kitchen's ageing is about open tickets.
    void setStripThresholds(const StripThresholds &thresholds) { m_thresholds = thresholds; }
    const StripThresholds &stripThresholds() const { return m_thresholds; }

    // The card's timer strip for `nowUtc`: its text and colour, and the marks that tell
    // its tone without the colour (the ticket is only read).
    struct Strip
    {
        QString text;
        QColor color;
        QList<CardRun> marks;
        QColor textColor;
    };
    Strip stripAt(int card, const QDateTime &nowUtc);
    // The strip text last painted for a card, so that a tick repaints changed strips only.
    QString &shownStripText(int card) { return m_cards[card].shownStrip; }

    // How many card layouts were worked out (not found kept): a refetch should add
    // only the new and changed tickets.
    qint64 layoutsComputed() const { return m_layoutsComputed; }
    const LayoutCache &cache() const { return m_cache; }

private:
    struct Card
    {
        std::shared_ptr<OrderList> ticket;
        QString key;
        quint64 fingerprint = 0;
        int height = -1;
        TicketClock clock;
        QString shownStrip;
    };

    LayoutKey keyOf(const Card &card) const;
    int heightOf(Card &card);
    std::shared_ptr<const CardGeometry> layOut(const Card &card);
    void placeNext();
    void contextChanged();

    CardMetrics m_metrics;
    CardLook m_look;
    CategoryFilter m_filter;
    StripThresholds m_thresholds;
    quint64 m_context = 0;
    int m_width = 0;
    int m_columns = 1;
    QList<Card> m_cards;
    MasonryIndex m_masonry;
    LayoutCache m_cache;
    qint64 m_layoutsComputed = 0;
    qint64 m_placedHeights = 0;
};
