// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_model.h"

#include "board/card_fingerprint.h"
#include "board/card_layout.h"
#include "board/cue_marks.h"
#include "utils/release_elsewhere.h"

#include <QHash>

namespace {

// Until every card is placed, the rest count at the average height so far; before
// any is, at a typical card's.
constexpr int kTypicalCardHeight = 480;

} // namespace

BoardModel::BoardModel(CardMetrics metrics)
    : m_metrics(std::move(metrics))
{
    // Gives the cache key and the columns a valid state before the first list arrives, with width
    // 0 and one column until setWidth.
    contextChanged();
}

// Every call drops all placements, even for an equal look. The card list is not filtered again
// here: isShown runs in setTickets, so a look or filter that shows other tickets takes effect with
// the next list.
void BoardModel::setLook(const CardLook &look)
{
    m_look = look;
    contextChanged();
}

void BoardModel::setFilter(const CategoryFilter &filter)
{
    m_filter = filter;
    contextChanged();
}

void BoardModel::setMetrics(CardMetrics metrics)
{
    m_metrics = std::move(metrics);
    contextChanged();
}

void BoardModel::setWidth(int width, int columns)
{
    columns = qMax(1, columns);
    // An unchanged width returns early because contextChanged would throw away every placement.
    if (width == m_width && columns == m_columns)
        return;
    m_width = width;
    m_columns = columns;
    contextChanged();
}

// Whatever changes a layout ends up here. The columns are reset before the heights are looked up,
// since keyOf reads the new column width from them. Cards without a kept height under the new key
// get -1 and are laid out when they are next placed.
void BoardModel::contextChanged()
{
    m_context = qHashMulti(m_metrics.epoch(), m_look.key(), m_filter.terminalCatIds());
    m_masonry.reset(m_width, m_columns);
    m_placedHeights = 0;
    for (Card &card : m_cards)
        card.height = m_cache.height(keyOf(card)).value_or(-1);
}

void BoardModel::setTickets(const TicketList &tickets)
{
    QHash<QString, qsizetype> previous;
    previous.reserve(m_cards.size());
    // Should a key occur twice, the later card wins.
    for (qsizetype index = 0; index < m_cards.size(); ++index)
        previous.insert(m_cards.at(index).key, index);

    QList<Card> cards;
    cards.reserve(tickets.size());
    for (const std::shared_ptr<OrderList> &ticket : tickets) {
        if (!CardLayout::isShown(m_look, m_filter, *ticket))
            continue;
        Card card;
        card.ticket = ticket;
        card.key = CardFingerprint::ticketKey(*ticket);
        card.fingerprint = CardFingerprint::of(*ticket);
        // The same ticket keeps its clock's readings and its strip's last text.
        if (const auto old = previous.constFind(card.key); old != previous.cend()) {
            card.clock = m_cards.at(*old).clock;
            card.shownStrip = m_cards.at(*old).shownStrip;
        }
        card.height = m_cache.height(keyOf(card)).value_or(-1);
        cards.append(std::move(card));
    }

    // Placements stand up to the first card whose height differs.
    int same = 0;
    const int placed = m_masonry.placedCount();
    // An unknown height (-1) ends the run. If five cards are placed and the heights 300, 200, 400
    // become 300, 200, 250, two placements stay and m_placedHeights restarts at 500.
    while (same < placed && same < cards.size() && cards.at(same).height >= 0
           && cards.at(same).height == m_cards.at(same).height)
        ++same;
    m_masonry.truncate(same);
    m_placedHeights = 0;
    for (int index = 0; index < same; ++index)
        m_placedHeights += cards.at(index).height;
    // Only now may the old list go: the clocks, strip texts and heights above were read from it.
    // After the swap, `cards` holds the old cards.
    std::swap(m_cards, cards);
    releaseElsewhere(std::move(cards));

    // Keep the heights of what is on the board (and a board or two before it), not of
    // every card ever shown.
    if (m_cache.heightCount() > 4 * m_cards.size() + 512) {
        // With 100 cards this begins above 912 kept heights. The keys carry the current context
        // and column width, so heights from an earlier look or width are not among those kept.
        QSet<LayoutKey> keep;
        for (const Card &card : std::as_const(m_cards))
            keep.insert(keyOf(card));
        m_cache.keepOnly(keep);
    }
}

void BoardModel::clear()
{
    setTickets({});
}

int BoardModel::indexOfKey(const QString &key) const
{
    for (int index = 0; index < m_cards.size(); ++index) {
        if (m_cards.at(index).key == key)
            return index;
    }
    return -1;
}

LayoutKey BoardModel::keyOf(const Card &card) const
{
    return {card.fingerprint, m_context, m_masonry.columnWidth()};
}

// Only computes and counts; storing the result is left to heightOf and geometryAt.
std::shared_ptr<const CardGeometry> BoardModel::layOut(const Card &card)
{
    ++m_layoutsComputed;
    return std::make_shared<const CardGeometry>(
        CardLayout::compute(*card.ticket, m_look, m_filter, m_metrics, m_masonry.columnWidth()));
}

int BoardModel::heightOf(Card &card)
{
    if (card.height < 0) {
        // A record changed in place since the list was shown is laid out under its
        // new content, never kept under the old one.
        card.fingerprint = CardFingerprint::of(*card.ticket);
        // Built after the fingerprint is refreshed, so lookup and storage both use the new
        // content.
        const LayoutKey key = keyOf(card);
        if (const auto known = m_cache.height(key)) {
            card.height = *known;
        } else {
            auto geometry = layOut(card);
            card.height = geometry->height;
            m_cache.put(key, std::move(geometry));
        }
    }
    return card.height;
}

// Needs a card still to place: the placed count is the index of the next one. The sum of heights
// grows with it for the average in contentHeight.
void BoardModel::placeNext()
{
    const int height = heightOf(m_cards[m_masonry.placedCount()]);
    m_masonry.place(height);
    m_placedHeights += height;
}

void BoardModel::placeThrough(int y)
{
    while (!isPlaced() && m_masonry.nextTop() <= y)
        placeNext();
}

void BoardModel::placeUpTo(int card)
{
    // An index past the end stops at the last card, and -1, which placeAll passes for an empty
    // board, places nothing.
    while (placedCount() <= card && !isPlaced())
        placeNext();
}

bool BoardModel::placeSome(std::chrono::nanoseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is read after each card, so a zero budget still places one and a slow layout can
    // overrun the budget.
    do {
        if (isPlaced())
            break;
        placeNext();
    } while (std::chrono::nanoseconds(clock.nsecsElapsed()) < budget);
    return isPlaced();
}

int BoardModel::contentHeight() const
{
    const int placed = m_masonry.placedCount();
    const int rest = int(m_cards.size()) - placed;
    if (rest == 0)
        return m_masonry.contentHeight();
    // For example, 4 placed cards totalling 1600 average 400; with 6 left, spacing 10 and 3
    // columns, the estimate adds 6 * 410 / 3 = 820.
    const qint64 average = placed > 0 ? m_placedHeights / placed : kTypicalCardHeight;
    const qint64 estimate =
        qint64(m_masonry.contentHeight()) + (qint64(rest) * (average + m_masonry.spacing())) / m_masonry.columnCount();
    return int(qMin<qint64>(estimate, std::numeric_limits<int>::max() / 2));
}

std::shared_ptr<const CardGeometry> BoardModel::geometryAt(int index)
{
    Card &card = m_cards[index];
    // Tried under the stored fingerprint first, so a kept layout costs no new fingerprint.
    if (auto kept = m_cache.geometry(keyOf(card)))
        return kept;
    const quint64 fingerprint = CardFingerprint::of(*card.ticket);
    if (fingerprint != card.fingerprint) {
        // Changed in place: its old layout must not be kept under its new content.
        card.fingerprint = fingerprint;
        if (auto kept = m_cache.geometry(keyOf(card)))
            return kept;
    }
    auto geometry = layOut(card);
    m_cache.put(keyOf(card), geometry);
    return geometry;
}

BoardModel::Strip BoardModel::stripAt(int index, const QDateTime &nowUtc)
{
    Card &card = m_cards[index];
    const TicketClock::Count count = card.clock.count(*card.ticket, m_look.timer, nowUtc);
    const StripThresholds thresholds = m_look.timer == CardLook::Timer::Running ? m_thresholds : StripThresholds{};
    const StripTone tone = stripToneFor(count.seconds, thresholds);
    const InkOn &colours = stripColoursOf(tone, m_look.theme);
    Strip strip{count.text, colours.fill, {}, colours.ink};
    // The marks are positioned in the rectangle of the layout's first run, so a layout must have
    // one. Only tones other than Running need the layout, which may have to be computed here.
    if (tone != StripTone::Running)
        strip.marks = CueMarks::onStrip(geometryAt(index)->runs.first().rect, tone, m_metrics, colours.ink.rgba());
    return strip;
}
