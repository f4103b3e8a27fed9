// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/boards/all_day_counts_panel.h"

#include "board/text_lines.h"
#include "constants/app_colors.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"
#include "screen/boards/warning_mark.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Draws a side column of dishes with the quantities still to make, under a heading and a caption.
// New dishes enter through the panel, which ignores an unchanged list and otherwise hands them to
// the scrolling list. The list turns them into rows with fixed positions once, and painting then
// only draws those rows, shifted by the scroll bar. Rows depend on the dishes, the text size and
// the viewport width, so a change to one of these has to end in relayout() or stale positions are
// painted.
constexpr int kSide = 16;
constexpr int kCountGap = 12;
constexpr int kVariantIndent = 14;
// Names longer than this many lines end in an ellipsis.
constexpr int kMaxNameLines = 3;

// The number is read as alpha, red, green, blue, so the leading FF makes the fill opaque.
const QColor kPanelFill = QColor::fromRgba(0xFFF4F6F6u);

const TextStyle kDishName = normalTextStyle({.fontSize = 19, .fontWeight = 600});
const TextStyle kDishCount = normalTextStyle({.color = AppColors::primaryColor, .fontSize = 24, .fontWeight = 700});
const TextStyle kVariantName = normalTextStyle({.color = AppColors::iconGrey, .fontSize = 16});
const TextStyle kVariantCount = normalTextStyle({.fontSize = 17, .fontWeight = 600});
const TextStyle kNothing = normalTextStyle({.color = AppColors::iconGrey, .fontSize = 17});
const TextStyle kTitle = normalTextStyle({.fontSize = 22, .fontWeight = 700});
const TextStyle kCaption = normalTextStyle({.color = AppColors::iconGrey, .fontSize = 14});

// A style at the kitchen's text size (100 … 200 %).
TextStyle atSize(TextStyle style, int percent)
{
    // Multiplied before dividing, because percent / 100 alone is a whole-number division that
    // turns 150 into 1. A size of 24 at 150 % gives 36.
    style.fontSize = style.fontSize * percent / 100;
    return style;
}

// The dishes, painted in a column that scrolls: each a name (wrapped) with its count
// at the right, its variants indented under it, a thin line between dishes.
class DishList : public QAbstractScrollArea
{
public:
    DishList()
    {
        setObjectName(QStringLiteral("allDayCountsList"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setAccessibleName(QCoreApplication::translate("AllDayCountsPanel", "All-day counts"));
        // Lets the fill painted by the panel show through behind the rows.
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
    }

    void setDishes(const QList<AllDayCounts::Dish> &dishes)
    {
        m_dishes = dishes;
        QStringList lines;
        for (const AllDayCounts::Dish &dish : dishes)
            lines.append(AllDayCounts::lineOf(dish));
        // The rows are painted, not widgets, so a screen reader finds their text only here.
        setAccessibleDescription(lines.isEmpty() ? nothingText() : lines.join(QLatin1Char('\n')));
        relayout();
    }

    static QString nothingText() { return QCoreApplication::translate("AllDayCountsPanel", "Nothing to make"); }

    void setTextSizePercent(int percent)
    {
        if (percent == m_percent)
            return;
        m_percent = percent;
        relayout();
    }
    TextStyle style(const TextStyle &base) const { return atSize(base, m_percent); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // A new width wraps the names differently, and a new height changes how far the list can
        // scroll.
        relayout();
    }

    // Rows keep their positions in the content, so scrolling moves no data; the repaint reads the
    // new scroll bar value.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (m_dishes.isEmpty()) {
            painter.setFont(style(kNothing).font());
            painter.setPen(ThemeRecolour::ink(this, kNothing.color));
            painter.drawText(viewport()->rect().adjusted(kSide, 24, -kSide, 0), Qt::AlignHCenter | Qt::AlignTop,
                             nothingText());
            return;
        }
        // From here on coordinates are those of the content: with the bar at 300, a row whose top
        // is 500 appears 200 below the viewport's top. The visible rectangle is moved the opposite
        // way so that it can be compared with the rows.
        painter.translate(0, -verticalScrollBar()->value());
        const QRect seen = viewport()->rect().translated(0, verticalScrollBar()->value());
        for (const Row &row : std::as_const(m_rows)) {
            if (row.bottom < seen.top() || row.top > seen.bottom())
                continue;
            if (row.divider) {
                painter.fillRect(QRect(kSide, row.top, viewport()->width() - 2 * kSide, 1),
                                 ThemeRecolour::fill(this, AppColors::dividerColor));
                continue;
            }
            // These must be the same styles addRow() measured with, or the wrapped lines no longer
            // fit beside the count.
            const TextStyle name = style(row.variant ? kVariantName : kDishName);
            const TextStyle count = style(row.variant ? kVariantCount : kDishCount);
            painter.setFont(name.font());
            painter.setPen(ThemeRecolour::ink(this, name.color));
            const QFontMetrics nameMetrics(name.font());
            int y = row.nameTop;
            if (row.highlighted)
                WarningMark::paint(painter, QRectF(row.left, y, nameMetrics.height(), nameMetrics.height()),
                                   AppColors::warning);
            // Every wrapped line starts after the mark, not just the first, matching the width
            // addRow() took off for it.
            const int textLeft = row.left + (row.highlighted ? markWidth(nameMetrics) : 0);
            for (const QString &line : row.lines) {
                // Drawing at a point places the baseline there, so the ascent is added to get from
                // the line's top to its baseline.
                painter.drawText(QPoint(textLeft, y + nameMetrics.ascent()), line);
                y += nameMetrics.lineSpacing();
            }
            painter.setFont(count.font());
            painter.setPen(ThemeRecolour::ink(this, count.color));
            painter.drawText(QRect(row.left, row.top, viewport()->width() - kSide - row.left, row.bottom - row.top),
                             Qt::AlignRight | Qt::AlignTop, row.count);
        }
    }

private:
    struct Row
    {
        bool divider = false;
        bool variant = false;
        // A dish with a line that holds a highlight word: the warning mark before its name.
        bool highlighted = false;
        int left = kSide;
        // Top and bottom count from the start of the content, not from the visible part.
        int top = 0;
        int bottom = 0;
        // The name's first line sits on the count's first line.
        int nameTop = 0;
        QStringList lines;
        QString count;
    };

    // The mark and the gap after it.
    static int markWidth(const QFontMetrics &nameMetrics) { return nameMetrics.height() + 6; }

    // One name with its count; returns the row's bottom.
    int addRow(int top, const QString &name, qint64 quantity, bool variant, bool highlighted = false)
    {
        const TextStyle nameStyle = style(variant ? kVariantName : kDishName);
        const TextStyle countStyle = style(variant ? kVariantCount : kDishCount);
        const QFontMetrics nameMetrics(nameStyle.font());
        const QFontMetrics countMetrics(countStyle.font());
        Row row;
        row.variant = variant;
        row.left = variant ? kSide + kVariantIndent : kSide;
        row.top = top;
        row.highlighted = highlighted;
        row.count = QString::number(quantity);
        // What is left for the name after both margins, the indent, the count and the gap. In a
        // viewport 300 wide, a dish with a count 30 wide gets 300 - 16 - 16 - 30 - 12 = 226, and a
        // variant, starting 14 further in, gets 14 less.
        const int nameWidth = viewport()->width() - kSide - row.left - countMetrics.horizontalAdvance(row.count)
                              - kCountGap - (highlighted ? markWidth(nameMetrics) : 0);
        // A very narrow viewport can make the width zero or negative, so at least 1 is passed on.
        row.lines = TextLines::wrap(name, nameStyle.font(), qMax(1, nameWidth), kMaxNameLines);
        // Lowers the name until both baselines meet: with ascents of 24 for the count and 19 for
        // the name, it starts 5 lower. A name with the larger ascent stays at the row's top.
        row.nameTop = top + qMax(0, countMetrics.ascent() - nameMetrics.ascent());
        // The taller side decides: a wrapped name usually, the count when the name has a single
        // short line.
        row.bottom = qMax(row.nameTop + int(row.lines.size()) * nameMetrics.lineSpacing(), top + countMetrics.height());
        m_rows.append(row);
        return row.bottom;
    }

    // Rebuilds the rows from top to bottom, with y as the next free position. A first dish without
    // variants that is 30 high runs from 6 to 36, and y moves on to 46; the divider takes 46 to 47
    // and the next dish starts at 55.
    void relayout()
    {
        m_rows.clear();
        int y = 6;
        for (qsizetype index = 0; index < m_dishes.size(); ++index) {
            const AllDayCounts::Dish &dish = m_dishes.at(index);
            if (index > 0) {
                Row divider;
                divider.divider = true;
                divider.top = y;
                divider.bottom = y + 1;
                m_rows.append(divider);
                y += 9;
            }
            y = addRow(y, dish.name, dish.quantity, false, dish.highlighted) + 4;
            for (const AllDayCounts::Variant &variant : dish.variants)
                y = addRow(y, variant.label, variant.quantity, true) + 2;
            y += 6;
        }
        m_contentHeight = y;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(24);
        // Set after the rows are complete, because a new range can show or hide the scroll bar,
        // which resizes the viewport and runs relayout() again from resizeEvent(). Content 900
        // high in a viewport of 600 scrolls from 0 to 300; shorter content gives an empty range.
        verticalScrollBar()->setRange(0, qMax(0, m_contentHeight - viewport()->height()));
        viewport()->update();
    }

    QList<AllDayCounts::Dish> m_dishes;
    QList<Row> m_rows;
    int m_contentHeight = 0;
    int m_percent = 100;
};

} // namespace

AllDayCountsPanel::AllDayCountsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("allDayCountsPanel"));
    setAccessibleName(QCoreApplication::translate("AllDayCountsPanel", "All-day counts"));
    auto *layout = new QVBoxLayout(this);
    // Room on the left for the line that parts the panel from the board.
    layout->setContentsMargins(1, 12, 0, 8);
    layout->setSpacing(0);
    // title() also creates the heading and caption labels that setTextSizePercent() restyles.
    layout->addWidget(title());
    layout->addWidget(verticalBox(6));
    auto *list = new DishList;
    // Other methods cast this pointer back to DishList without a check, so nothing else may be
    // stored in it.
    m_list = list;
    layout->addWidget(list, 1);
    // Goes straight to the list, since the panel's own setDishes() would see no change from its
    // empty list and return, leaving the accessible description unset.
    list->setDishes({});
}

int AllDayCountsPanel::widthFor(int windowWidth)
{
    // A window 1600 wide asks for 320, which is then held between the two limits.
    return qBound(minWidth, windowWidth / 5, maxWidth);
}

void AllDayCountsPanel::setDishes(const QList<AllDayCounts::Dish> &dishes)
{
    if (dishes == m_dishes)
        return;
    m_dishes = dishes;
    static_cast<DishList *>(m_list)->setDishes(dishes);
}

void AllDayCountsPanel::setTextSizePercent(int percent)
{
    static_cast<DishList *>(m_list)->setTextSizePercent(percent);
    // Scales from the unscaled styles each time, so repeated changes don't add up: 150 % followed
    // by 100 % restores the first size.
    atSize(kTitle, percent).applyTo(m_heading);
    atSize(kCaption, percent).applyTo(m_caption);
}

QFont AllDayCountsPanel::dishNameFont() const
{
    return static_cast<const DishList *>(m_list)->style(kDishName).font();
}

QStringList AllDayCountsPanel::lines() const
{
    // Stays empty when there are no dishes; the "Nothing to make" text belongs to the list alone.
    QStringList lines;
    for (const AllDayCounts::Dish &dish : m_dishes)
        lines.append(AllDayCounts::lineOf(dish));
    return lines;
}

void AllDayCountsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelFill);
    // Drawn after the fill, which would otherwise cover it.
    painter.fillRect(QRect(0, 0, 1, height()), ThemeRecolour::fill(this, AppColors::dividerColor));
}

QWidget *AllDayCountsPanel::title()
{
    // Made without a parent; the panel's layout takes it over when the constructor adds it.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(kSide, 0, kSide, 0);
    column->setSpacing(0);
    m_heading = new QLabel(QCoreApplication::translate("AllDayCountsPanel", "All day"));
    m_heading->setObjectName(QStringLiteral("allDayCountsTitle"));
    kTitle.applyTo(m_heading);
    column->addWidget(m_heading);
    m_caption = new QLabel(QCoreApplication::translate("AllDayCountsPanel", "still to make"));
    kCaption.applyTo(m_caption);
    column->addWidget(m_caption);
    return box;
}
