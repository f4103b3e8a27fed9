// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_layout.h"

#include "board/box_math.h"
#include "board/card_metrics.h"
#include "board/cue_marks.h"
#include "board/detail_lines.h"
#include "board/text_lines.h"
#include "constants/touch_size.h"
#include "model/order_list.h"
#include "status/wire_words.h"

#include <QCoreApplication>
#include <QtMath>

using BoxMath::Box;

namespace {

// The card body's margins: a shadow's width outside the outline, then the padding.
constexpr int kShadow = 4;
constexpr int kInset = kShadow + 5;
constexpr int kBottom = kShadow + 12;
constexpr int kSectionPadding = 8;
// Between the parts of a section block.
constexpr int kPartGap = 4;
// From one item row to the next: a gap, the divider, a gap.
constexpr int kRowsApart = 2 * kPartGap + 1;
// A row with a status selector is at least this high, so that the selector's tap area,
// a fingertip high, reaches into the room above the row and never into the next row's.
constexpr int kSelectorRowHeight = TouchSize::minimum - kRowsApart;
// Between the parts of an item row, a detail line, a heading: the toolkit's usual gap.
constexpr int kGap = 6;
// Also the least height of the title's row, since kotTitle takes it into the row's maximum.
constexpr int kTitleDividerHeight = 40;
// The button's size before scaling; ticketButton passes both numbers through the metrics' scale.
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 48;
// The cap for item names, detail lines and the cancelled text; what is longer is elided by the
// wrapping.
constexpr int kNameLines = 4;
constexpr int kSectionLines = 2;
// High enough to act as no limit, for looks that show a section's name in full.
constexpr int kUnlimitedLines = 10000;
constexpr int kCancelMarkLeft = 6; // room for the stroke, which starts a little before the number
const QString kAbsent = QStringLiteral("--");

// How a text label of the toolkit sizes itself. Its preferred width for wrapping text
// is one line if that is short, else a width that keeps it to a few lines.
struct Label
{
    // Borrowed, so a Label must not outlive the CardMetrics it measures with.
    const QFontMetrics &metrics;
    QString text;
    bool wraps = false;
    int leftMargin = 0;

    QRect bounds(int width) const
    {
        return metrics.boundingRect(QRect(0, 0, width, 2000), wraps ? int(Qt::TextWordWrap) : int(Qt::AlignLeft), text);
    }
    int hintWidth() const
    {
        // An empty label still keeps room for a character.
        if (text.isEmpty())
            return metrics.averageCharWidth() + leftMargin;
        if (!wraps)
            return bounds(2000).width() + leftMargin;
        const int width = metrics.averageCharWidth() * 80;
        QRect rect = bounds(width);
        if (rect.height() < 4 * metrics.lineSpacing() && rect.width() > width / 2)
            rect = bounds(width / 2);
        if (rect.height() < 2 * metrics.lineSpacing() && rect.width() > width / 4)
            rect = bounds(width / 4);
        return rect.width() + leftMargin;
    }
    // Wrapping text can shrink to its longest word.
    int minimumWidth() const { return wraps ? bounds(0).width() : hintWidth(); }
    // An empty text counts as one line, so an item without a quantity or a heading without a time
    // still gets a row of normal height.
    int hintHeight() const { return text.isEmpty() ? metrics.lineSpacing() : bounds(2000).height(); }
    // The margin is taken off before wrapping; the floor of 0 keeps a column narrower than its
    // margin from giving a negative width.
    int heightFor(int width) const { return bounds(qMax(0, width - leftMargin)).height(); }
};

// How the card's multi-line texts size themselves: as wide as their text up to forty
// average characters, shrinking to two characters, as high as their lines.
struct Lines
{
    const QFont &font;
    const QFontMetrics &metrics;
    QString text;
    int maxLines;

    int hintWidth() const
    {
        // With an average character of 9 the cap is 360: a text 100.2 wide asks for 101 + 2 = 103,
        // one 500 wide for 360. The minimum wins over both, so a very short text still gets room
        // for a letter and an ellipsis.
        return qMax(minimumWidth(),
                    qMin(qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 2, 40 * metrics.averageCharWidth()));
    }
    // The same for any text in this font, unlike Label's longest word: a long word in an item's
    // name cannot force the column wider, it is left to the wrapping instead.
    int minimumWidth() const { return metrics.horizontalAdvance(QStringLiteral("M\u2026")); }
    QStringList at(int width) const { return TextLines::wrap(text, font, width, maxLines); }
    // No lines still count as one, so an empty text keeps its row from collapsing.
    int heightOf(const QStringList &lines) const { return qMax(1, int(lines.size())) * metrics.lineSpacing(); }
};

// A whole count, or nothing when the text is not one.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    bool ok = false;
    // An absent text reads as 0, while an empty one or "1.5" fails to parse and gives nothing.
    // orderCard relies on the difference when it decides whether to show the cancelled part.
    const qint64 value = text.value_or(QStringLiteral("0")).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Ready green, Pending red, any other the brand's: an item without a status shows the
// brand's too, as its empty selector shows no word.
const InkOn &selectorPair(const ThemePalette &theme, const std::optional<ItemStatus> &status)
{
    if (status == ItemStatus::Ready)
        return theme.ready;
    if (status == ItemStatus::Pending)
        return theme.pending;
    return theme.brand;
}

} // namespace

bool CardLayout::isShown(const CardLook &look, const CategoryFilter &filter, const OrderList &ticket)
{
    // Goes by `kotStatus`, not by the `localKotStatus` that the button can show.
    if (look.skipsCancelledTickets && WireWords::isCancelledTicket(ticket.kotStatus))
        return false;
    return filter.matchesIds(ticket.categoryIds);
}

QSize CardLayout::timerStripSize(const CardMetrics &metrics)
{
    // Measured on a fixed text rather than the running time, so the strip keeps its size while the
    // clock runs and the card need not be laid out again.
    const QFontMetrics &bold = metrics.boldMetrics();
    return {bold.horizontalAdvance(QStringLiteral("00:00:00")) + 40, bold.height() + 12};
}

CardLayout::CardLayout(const OrderList &ticket, const CardLook &look, const CategoryFilter &filter,
                       const CardMetrics &metrics)
    : m_ticket(ticket)
    , m_look(look)
    , m_filter(filter)
    , m_metrics(metrics)
{
    if (look.expoStations) {
        m_progress = ExpoRules::progressOf(ticket, *look.expoStations);
        m_allReady = ExpoRules::allReady(ticket);
    }
}

CardGeometry CardLayout::compute(const OrderList &ticket, const CardLook &look, const CategoryFilter &filter,
                                 const CardMetrics &metrics, int width)
{
    CardLayout layout(ticket, look, filter, metrics);
    const int bodyTop = layout.timerContainer(width);
    CardRun &frame = layout.add(CardPart::Frame, QRect(0, bodyTop, width, 0));
    frame.color = look.filledBody ? look.theme.card.fill.rgba() : 0;
    const int left = kInset;
    const int inner = width - 2 * kInset;
    int y = bodyTop;
    y += layout.kotTitle(left, y, inner);
    y += layout.readyBanner(left, y, inner);
    y += layout.kotHeading(left, y, inner);
    const int line = look.theme.strokeScale;
    layout.add(CardPart::HeadingLine, QRect(left, y, inner, line)).color = look.theme.card.ink.rgba();
    y += line;
    // A ticket without a section list shows its strips, heading and button alone.
    if (ticket.sectionData) {
        for (int index = 0; index < ticket.sectionData->size(); ++index)
            y += layout.kotInfo(ticket.sectionData->at(index), index, left, y, inner);
    }
    y += 8;
    y += layout.ticketButton(left, y, inner);
    layout.m_geometry.runs.append(layout.m_rings);
    y += kBottom;
    layout.m_geometry.runs[1].rect.setBottom(y - 1);
    layout.m_geometry.height = y;
    return std::move(layout.m_geometry);
}

// The reference points into the run list, and the next add() may move that list's storage. Callers
// finish filling in a run before they add another, or keep its index as orderCard does for the
// name.
CardRun &CardLayout::add(CardPart part, const QRect &rect, int sectionIndex, int itemIndex)
{
    CardRun run;
    run.part = part;
    run.rect = rect;
    run.section = qint16(sectionIndex);
    run.item = qint16(itemIndex);
    m_geometry.runs.append(run);
    return m_geometry.runs.last();
}

int CardLayout::timerContainer(int width)
{
    // The strip always has its run, so that a board can find it; without a strip it
    // is an empty box of no height.
    const QSize size = m_look.timer == CardLook::Timer::None ? QSize(0, 0) : timerStripSize(m_metrics);
    add(CardPart::TimerStrip, QRect((width - size.width()) / 2, 0, size.width(), size.height()));
    // The body starts directly below the strip, or at 0 when there is none.
    return size.height();
}

int CardLayout::kotTitle(int left, int top, int width)
{
    const OrderList &ticket = m_ticket;
    const QFontMetrics &plain = m_metrics.plainMetrics();
    const QFontMetrics &bold = m_metrics.boldMetrics();
    const bool dineIn = ticket.orderType.value_or(QString()).toLower() == QLatin1String("dine in");
    const Label order{plain, QStringLiteral("#") + ticket.orderId.value_or(kAbsent), true};
    const Label type{
        bold,
        dineIn ? QCoreApplication::translate("CardLayout", "Table: %1").arg(ticket.tableNo.value_or(QString()))
               : ticket.orderType.value_or(kAbsent),
        true};
    const Label kot{plain, QCoreApplication::translate("CardLayout", "KOT - %1").arg(ticket.kotId.value_or(QString())),
                    true};
    const Label user{plain, ticket.posUserName.value_or(kAbsent), true};

    // Three cells of text with a white bar between them, 6 in from the sides and 8
    // from top and bottom; a cell may not get narrower than its longest word.
    QList<Box> cells{Box::stretched(qMax(order.minimumWidth(), type.minimumWidth()), 1), Box::fixed(2),
                     Box::stretched(kot.minimumWidth(), 1), Box::fixed(2), Box::stretched(user.minimumWidth(), 1)};
    BoxMath::share(cells, left + 6, width - 12, 4);
    const int orderHeight = order.heightFor(cells[0].size);
    const int typeHeight = type.heightFor(cells[0].size);
    const int rowHeight = std::max(
        {orderHeight + typeHeight, kTitleDividerHeight, kot.heightFor(cells[2].size), user.heightFor(cells[4].size)});
    const int rowTop = top + 8;

    CardRun &strip = add(CardPart::TitleStrip, QRect(left, top, width, rowHeight + 16));
    strip.color = (m_allReady ? m_look.theme.allReady.fill : m_look.titleFill).rgba();
    QList<Box> orderLines{Box::preferred(orderHeight), Box::preferred(typeHeight)};
    BoxMath::share(orderLines, rowTop, rowHeight, 0);
    const auto text = [this](CardPart part, const QRect &rect, const Label &label, bool isBold) {
        CardRun &run = add(part, rect);
        run.text = label.text;
        run.flags = Qt::AlignCenter | Qt::TextWordWrap;
        run.bold = isBold;
        run.color = m_look.titleTextColor.rgba();
    };
    text(CardPart::OrderNumber, QRect(cells[0].pos, orderLines[0].pos, cells[0].size, orderLines[0].size), order,
         false);
    text(CardPart::OrderTypeText, QRect(cells[0].pos, orderLines[1].pos, cells[0].size, orderLines[1].size), type,
         true);
    for (int divider : {1, 3}) {
        add(CardPart::TitleDivider,
            QRect(cells[divider].pos, rowTop + (rowHeight - kTitleDividerHeight) / 2, 2, kTitleDividerHeight))
            .color = m_look.titleTextColor.rgba();
    }
    text(CardPart::KotNumber, QRect(cells[2].pos, rowTop, cells[2].size, rowHeight), kot, false);
    text(CardPart::PosUserName, QRect(cells[4].pos, rowTop, cells[4].size, rowHeight), user, false);
    return rowHeight + 16;
}

int CardLayout::kotHeading(int left, int top, int width)
{
    const QFontMetrics &plain = m_metrics.plainMetrics();
    const Label qty{plain, QCoreApplication::translate("CardLayout", "Qty", "the column of quantities")};
    const Label items{plain, QCoreApplication::translate("CardLayout", "Items", "the column of dishes")};
    const Label time{plain, m_metrics.headingTime(m_ticket.kotStartTime.value_or(QString()))};
    QList<Box> cells{Box::stretched(qty.hintWidth(), 1), Box::stretched(items.hintWidth(), 6),
                     Box::preferred(time.hintWidth())};
    BoxMath::share(cells, left + kSectionPadding, width - 2 * kSectionPadding, kGap);
    const int rowHeight = std::max({qty.hintHeight(), items.hintHeight(), time.hintHeight()});
    const auto text = [&](CardPart part, const Box &cell, const Label &label) {
        CardRun &run = add(part, QRect(cell.pos, top + 6, cell.size, rowHeight));
        run.text = label.text;
        run.flags = Qt::AlignLeft | Qt::AlignVCenter;
        run.color = m_look.theme.card.ink.rgba();
    };
    text(CardPart::HeadingQty, cells[0], qty);
    text(CardPart::HeadingItems, cells[1], items);
    text(CardPart::HeadingTime, cells[2], time);
    return rowHeight + 12;
}

int CardLayout::readyBanner(int left, int top, int width)
{
    if (!m_allReady)
        return 0;
    const QFontMetrics &bold = m_metrics.boldMetrics();
    const Label words{bold, QCoreApplication::translate("CardLayout", "All ready"), true};
    const int height = words.heightFor(width - 16) + 8;
    CardRun &band = add(CardPart::ReadyBanner, QRect(left, top, width, height));
    band.text = words.text;
    band.flags = Qt::AlignCenter | Qt::TextWordWrap;
    band.bold = true;
    band.color = m_look.theme.allReady.fill.rgba();
    band.textColor = m_look.theme.allReady.ink.rgba();
    return height;
}

QString CardLayout::stationLabel(const SectionData &section) const
{
    const QString station = ExpoRules::stationOf(section, *m_look.expoStations);
    for (const StationProgress &progress : m_progress) {
        if (progress.station == station && progress.owed > 0)
            return QCoreApplication::translate("CardLayout", "%1 %2/%3", "station, items ready, items owed")
                .arg(station)
                .arg(progress.ready)
                .arg(progress.owed);
    }
    return station;
}

int CardLayout::kotInfo(const SectionData &section, int sectionIndex, int left, int top, int width)
{
    // The block's parts, top to bottom, kPartGap apart; 6 in from its top, 8 from its sides.
    const int inner = width - 2 * kSectionPadding;
    const int x = left + kSectionPadding;
    int y = top + 6;
    bool first = true;
    const auto next = [&](int height) {
        if (height < 0)
            return; // nothing placed
        y += height + kPartGap;
        first = false;
    };
    next(orderType(section, sectionIndex, x, y, inner));
    const QList<ItemList> items = section.itemList.value_or(QList<ItemList>());
    const bool dividerEach = m_look.detailDividers == CardLook::DetailDividers::AfterEachCustomisation;
    for (int index = 0; index < items.size(); ++index) {
        const ItemList &item = items.at(index);
        next(orderCard(item, sectionIndex, index, x, y, inner));
        if (index + 1 < items.size())
            next(itemDivider(sectionIndex, index, x, y, inner));
        const int lines = detailLines(item, [&](const QString &line, bool customisation) {
            next(itemValue(line, sectionIndex, index, x, y, inner));
            if (customisation && dividerEach)
                next(itemDivider(sectionIndex, index, x, y, inner));
        });
        if (lines > 0 && !dividerEach)
            next(itemDivider(sectionIndex, index, x, y, inner));
    }
    // The last part's gap is not part of the block.
    return first ? 6 : y - kPartGap - top;
}

int CardLayout::detailLines(const ItemList &item,
                            const std::function<void(const QString &line, bool customisation)> &add) const
{
    if (!m_filter.matchesItem(item.categoryId))
        return 0;
    const QList<DetailLine> lines = DetailLine::of(item);
    for (const DetailLine &line : lines)
        add(line.text, line.customisation);
    return int(lines.size());
}

int CardLayout::orderType(const SectionData &section, int sectionIndex, int left, int top, int width)
{
    if (!m_filter.matchesIds(section.sectionCategoryIds))
        return -1;
    const QString received = section.sectionName.value_or(kAbsent);
    const QString label = m_look.expoStations ? stationLabel(section) : received;
    const Lines name{m_metrics.bold(), m_metrics.boldMetrics(), m_look.sectionNameElided ? label : label.trimmed(),
                     m_look.sectionNameElided ? kSectionLines : kUnlimitedLines};
    // Centred, as wide as its name (at most forty characters) plus 12 on each side.
    const int tabWidth = qMin(name.hintWidth() + 24, width);
    const QStringList lines = name.at(tabWidth - 24);
    const int height = name.heightOf(lines) + 8;
    const int x = left + (width - tabWidth) / 2;
    CardRun &tab = add(CardPart::SectionTab, QRect(x, top, tabWidth, height), sectionIndex);
    InkOn tabColours = m_look.theme.sectionTab;
    if (m_look.expoStations) {
        // A station done with its share shows it at a glance.
        const QString station = ExpoRules::stationOf(section, *m_look.expoStations);
        for (const StationProgress &progress : m_progress) {
            if (progress.station == station && progress.owed > 0 && progress.ready == progress.owed)
                tabColours = m_look.theme.ready;
        }
    }
    tab.color = tabColours.fill.rgba();
    tab.text = received;
    CardRun &shown = add(CardPart::SectionName, QRect(x + 12, top + 4, tabWidth - 24, height - 8), sectionIndex);
    shown.text = name.text;
    shown.lines = lines;
    shown.flags = Qt::AlignHCenter;
    shown.bold = true;
    shown.color = tabColours.ink.rgba();
    return height;
}

int CardLayout::orderCard(const ItemList &item, int sectionIndex, int itemIndex, int left, int top, int width)
{
    if (!m_filter.matchesItem(item.categoryId))
        return -1;
    const QFontMetrics &plain = m_metrics.plainMetrics();
    const QFontMetrics &bold = m_metrics.boldMetrics();
    const auto ordered = wholeNumber(item.quantity);
    const auto cancelled = wholeNumber(item.cancelQuantity);
    const bool cancelledPart = m_look.showsCancelledPart && ordered && cancelled && *cancelled >= 1;

    // The status place at the right: the selector, or a fixed box (8 and 2 of padding).
    // Shown as it came: an item without a status shows an empty selector.
    const QString status = item.statusWord().value_or(QString());
    const ItemStatus read = item.statusOrPending();
    const bool selector = m_look.statusBox == CardLook::StatusBox::Selector && read != ItemStatus::Cancelled;
    QString boxText;
    QSize boxSize;
    const QList<ItemStatus> choices =
        selector ? WireWords::choicesFor(read, WireWords::orderKind(m_ticket.orderType)) : QList<ItemStatus>();
    if (selector) {
        boxSize = m_metrics.selectorSize(WireWords::shown(WireWords::itemWords(choices)), WireWords::shown(status));
    } else {
        if (m_look.statusBox == CardLook::StatusBox::Selector)
            boxText = WireWords::shown(WireWords::itemWord(ItemStatus::Cancelled));
        else if (m_look.boxText == CardLook::BoxText::ItemStatus)
            boxText = WireWords::shown(item.statusWord().value_or(WireWords::itemWord(ItemStatus::Pending)));
        else
            boxText = WireWords::shown(m_look.boxTextFor(m_ticket));
        const Label box{bold, boxText};
        boxSize = QSize(box.hintWidth() + 16, box.hintHeight() + 4);
    }

    const Label quantity{plain, item.quantity.value_or(QString()), false, kCancelMarkLeft};
    const Lines name{m_metrics.plain(), plain,
                     item.itemName.value_or(QString()) + QLatin1Char(' ') + item.weight.value_or(QString())
                         + QLatin1Char(' ') + item.unit.value_or(QString()),
                     kNameLines};
    const Label remaining{plain, QStringLiteral(" ") + QString::number(ordered.value_or(0) - cancelled.value_or(0)),
                          false, kCancelMarkLeft};
    const Lines cancelledText{
        m_metrics.bold(), bold,
        QStringLiteral("  ") + QString::number(cancelled.value_or(0)) + QStringLiteral(" Cancelled"), kNameLines};

    // Texts take the free width, the status box its own.
    int textsMinimum = quantity.hintWidth() + 2 + name.minimumWidth();
    if (cancelledPart)
        textsMinimum = qMax(textsMinimum, remaining.hintWidth() + kGap + cancelledText.minimumWidth());
    QList<Box> row{Box::stretched(textsMinimum, 1), Box::preferred(boxSize.width())};
    BoxMath::share(row, left, width, kGap);
    const int textsLeft = row[0].pos;
    const int textsWidth = row[0].size;

    // The quantity, then about eight times its width for the name.
    QList<Box> firstLine{Box::stretched(quantity.hintWidth(), 1), Box::stretched(name.minimumWidth(), 8)};
    BoxMath::share(firstLine, textsLeft, textsWidth, 2);
    const QStringList nameLines = name.at(firstLine[1].size);
    const int firstHeight = qMax(quantity.hintHeight(), name.heightOf(nameLines));
    int textsHeight = firstHeight;

    if (cancelledPart) {
        // Drawn before the number, through it.
        add(CardPart::CancelMark, QRect(firstLine[0].pos, top, 20, 16), sectionIndex, itemIndex).color =
            m_look.theme.dangerMark.rgba();
    }
    CardRun &quantityRun =
        add(CardPart::ItemQuantity,
            QRect(firstLine[0].pos + kCancelMarkLeft, top, firstLine[0].size - kCancelMarkLeft, quantity.hintHeight()),
            sectionIndex, itemIndex);
    quantityRun.text = quantity.text;
    quantityRun.flags = Qt::AlignLeft | Qt::AlignTop;
    quantityRun.color = m_look.theme.card.ink.rgba();
    const qsizetype nameIndex = m_geometry.runs.size();
    CardRun &nameRun =
        add(CardPart::ItemName, QRect(firstLine[1].pos, top, firstLine[1].size, firstHeight), sectionIndex, itemIndex);
    nameRun.text = name.text;
    nameRun.lines = nameLines;
    nameRun.flags = Qt::AlignLeft;
    nameRun.color = m_look.theme.card.ink.rgba();

    if (cancelledPart) {
        const int cancelTop = top + firstHeight + 2;
        QList<Box> cancelLine{Box::stretched(remaining.hintWidth(), 1),
                              Box::stretched(cancelledText.minimumWidth(), 8)};
        BoxMath::share(cancelLine, textsLeft, textsWidth, kGap);
        const QStringList lines = cancelledText.at(cancelLine[1].size);
        const int cancelHeight = qMax(remaining.hintHeight(), cancelledText.heightOf(lines));
        CardRun &left = add(CardPart::CancelRemaining,
                            QRect(cancelLine[0].pos + kCancelMarkLeft, cancelTop, cancelLine[0].size - kCancelMarkLeft,
                                  remaining.hintHeight()),
                            sectionIndex, itemIndex);
        left.text = remaining.text;
        left.flags = Qt::AlignLeft | Qt::AlignVCenter;
        left.color = m_look.theme.card.ink.rgba();
        CardRun &right =
            add(CardPart::CancelledQuantity, QRect(cancelLine[1].pos, cancelTop, cancelLine[1].size, cancelHeight),
                sectionIndex, itemIndex);
        right.text = cancelledText.text;
        right.lines = lines;
        right.flags = Qt::AlignLeft;
        right.bold = true;
        right.color = m_look.theme.cardDanger.ink.rgba();
        textsHeight += 2 + cancelHeight;
    }

    CardRun &box = add(selector ? CardPart::StatusSelector : CardPart::StatusBox,
                       QRect(row[1].pos, top, row[1].size, boxSize.height()), sectionIndex, itemIndex);
    box.bold = true;
    if (selector) {
        box.text = WireWords::shown(status);
        box.isChoice = item.status && choices.contains(*item.status);
        const InkOn &pair = selectorPair(m_look.theme, item.status);
        box.color = pair.fill.rgba();
        box.textColor = pair.ink.rgba();
    } else {
        box.text = boxText;
        box.flags = Qt::AlignCenter;
        box.color = m_look.boxFill.rgba();
        box.textColor = m_look.boxTextColor.rgba();
        if (m_look.boxText == CardLook::BoxText::ItemStatus && read != ItemStatus::Cancelled) {
            const InkOn &pair = selectorPair(m_look.theme, item.status);
            box.color = pair.fill.rgba();
            box.textColor = pair.ink.rgba();
        }
    }
    int height = qMax(textsHeight, boxSize.height());
    if (selector) {
        height = qMax(height, kSelectorRowHeight);
        // As painted, widened to a fingertip and reaching up into the room between
        // this row and the one above, which is the rest of what a fingertip needs.
        box.tapRect = QRect(QPoint(), TouchSize::around(box.rect.size()));
        box.tapRect.moveCenter(box.rect.center());
        box.tapRect.moveTop(top - qMin(kRowsApart, box.tapRect.height() - box.rect.height()));
    }
    // Kept aside until the card is done: the board holds its focus and a pressed control by
    // run index, which a ring placed here would shift whenever an item above turns Ready.
    // The live board's fixed box is the cancelled one; the finished boards' say their word.
    const CardLook::BoxText fixedText =
        m_look.statusBox == CardLook::StatusBox::Fixed ? m_look.boxText : CardLook::BoxText::Cancelled;
    auto ring = selector ? CueMarks::onSelector(box.rect, item.status, m_metrics, box.textColor)
                         : CueMarks::onFixedBox(box.rect, fixedText, m_metrics, box.textColor);
    if (ring) {
        ring->section = box.section;
        ring->item = box.item;
        m_rings.append(*ring);
    }
    // Alone in its column, the name takes the row's whole height.
    if (!cancelledPart)
        m_geometry.runs[nameIndex].rect.setHeight(height);
    return height;
}

int CardLayout::itemValue(const QString &text, int sectionIndex, int itemIndex, int left, int top, int width)
{
    if (m_look.highlights.marks(text))
        return highlightedValue(text, sectionIndex, itemIndex, left, top, width);
    const QFontMetrics &plain = m_metrics.plainMetrics();
    const Label dot{plain, QString(QChar(0x2022))};
    const Lines value{m_metrics.plain(), plain, text.trimmed(), kNameLines};
    QList<Box> line{Box::preferred(dot.hintWidth()), Box::stretched(value.minimumWidth(), 1)};
    BoxMath::share(line, left, width, kGap);
    const QStringList lines = value.at(line[1].size);
    const int height = qMax(dot.hintHeight(), value.heightOf(lines));
    CardRun &dotRun =
        add(CardPart::DetailDot, QRect(line[0].pos, top, line[0].size, dot.hintHeight()), sectionIndex, itemIndex);
    dotRun.text = dot.text;
    dotRun.flags = Qt::AlignLeft | Qt::AlignVCenter;
    dotRun.color = m_look.theme.card.ink.rgba();
    CardRun &textRun =
        add(CardPart::DetailText, QRect(line[1].pos, top, line[1].size, height), sectionIndex, itemIndex);
    textRun.text = value.text;
    textRun.lines = lines;
    textRun.flags = Qt::AlignLeft;
    textRun.color = m_look.theme.card.ink.rgba();
    return height;
}

int CardLayout::highlightedValue(const QString &text, int sectionIndex, int itemIndex, int left, int top, int width)
{
    // The mark is a square as high as a line of the bold text, so it grows with the text.
    const QFontMetrics &bold = m_metrics.boldMetrics();
    const int mark = bold.lineSpacing();
    const Lines value{m_metrics.bold(), bold, text.trimmed(), kNameLines};
    QList<Box> line{Box::fixed(mark), Box::stretched(value.minimumWidth(), 1)};
    BoxMath::share(line, left, width, kGap);
    const QStringList lines = value.at(line[1].size);
    const int height = qMax(mark, value.heightOf(lines));
    add(CardPart::HighlightMark, QRect(line[0].pos, top, mark, mark), sectionIndex, itemIndex).color =
        m_look.theme.warningMark.rgba();
    CardRun &textRun =
        add(CardPart::DetailText, QRect(line[1].pos, top, line[1].size, height), sectionIndex, itemIndex);
    textRun.text = value.text;
    textRun.lines = lines;
    textRun.flags = Qt::AlignLeft;
    textRun.bold = true;
    textRun.color = m_look.theme.cardWarning.ink.rgba();
    return height;
}

int CardLayout::itemDivider(int sectionIndex, int itemIndex, int left, int top, int width)
{
    const int line = m_look.theme.strokeScale;
    add(CardPart::ItemDivider, QRect(left, top, width, line), sectionIndex, itemIndex).color =
        m_look.theme.itemDivider.rgba();
    return line;
}

int CardLayout::ticketButton(int left, int top, int width)
{
    const QSize size(m_metrics.scaled(kButtonWidth), m_metrics.scaled(kButtonHeight));
    CardRun &button = add(CardPart::TicketButton, QRect(QPoint(left + (width - size.width()) / 2, top), size));
    button.tapRect = QRect(QPoint(), TouchSize::around(size));
    button.tapRect.moveCenter(button.rect.center());
    button.text = WireWords::shown(m_look.buttonText ? *m_look.buttonText : WireWords::stageWord(m_ticket.stage));
    button.flags = Qt::AlignCenter | Qt::TextWordWrap;
    button.bold = true;
    button.color = m_look.buttonFill.rgba();
    button.textColor = m_look.buttonTextColor.rgba();
    if (m_look.expoStations) {
        // The expo sends the order out: the word its items leave the kitchen with.
        if (m_ticket.stage != TicketStage::Finish)
            button.text =
                WireWords::shown(WireWords::itemWord(WireWords::finalStatus(WireWords::orderKind(m_ticket.orderType))));
        if (m_allReady) {
            button.color = m_look.theme.allReady.fill.rgba();
            button.textColor = m_look.theme.allReady.ink.rgba();
        }
    }
    return size.height();
}
