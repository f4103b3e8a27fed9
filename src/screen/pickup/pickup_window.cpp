// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/pickup/pickup_window.h"

#include "controller/pickup_board.h"
#include "live/live_link_status.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

namespace {

// Paints the pick-up screen from the board's current lists and keeps no copy of the numbers. A
// change of board, link, theme or sign-in state asks for a repaint, and paintEvent then reads
// everything afresh and scales it to the window's height. A board change also starts or stops the
// pulse timer, whose ticks flip m_pulseBright, the flag that paintEvent uses to dim blinking
// numbers.
constexpr int kPulseMs = 500;

// A pixel size must be above zero, and a very low window rounds to none: a height of 8 with a
// share of 0.06 gives 0, which becomes 1 here.
QFont sized(const QFont &base, int pixelSize, bool bold)
{
    QFont font = base;
    font.setPixelSize(qMax(1, pixelSize));
    font.setBold(bold);
    return font;
}

// Draws `numbers` in a grid filling `area` row by row; those that don't fit are left
// out. `colourOf` picks each number's colour.
void paintNumbers(QPainter &painter, const QRect &area, const QStringList &numbers, const QFont &font,
                  const std::function<QColor(int)> &colourOf)
{
    if (numbers.isEmpty())
        return;
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &number : numbers)
        widest = qMax(widest, metrics.horizontalAdvance(number));
    const int gap = metrics.height() / 2;
    const int cellWidth = widest + gap;
    const int cellHeight = metrics.height() + gap / 2;
    // The last column needs no gap after it, so one gap is added to the width before dividing.
    // With numbers 80 wide, a gap of 20 and an area of 380, (380 + 20) / 100 gives 4 columns,
    // which fill 4 * 80 + 3 * 20 = 380 exactly. An area too small for one cell still gets one
    // column and one row.
    const int columns = qMax(1, (area.width() + gap) / cellWidth);
    const int rows = qMax(1, area.height() / cellHeight);
    painter.setFont(font);
    for (int index = 0; index < numbers.size() && index < columns * rows; ++index) {
        // With 4 columns, index 5 lands in column 1 of row 1, both counted from zero. The cell
        // leaves out the gap, which stays empty to its right.
        const QRect cell(area.left() + (index % columns) * cellWidth, area.top() + (index / columns) * cellHeight,
                         cellWidth - gap, cellHeight);
        painter.setPen(colourOf(index));
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, numbers.at(index));
    }
}

} // namespace

PickupWindow::PickupWindow(const PickupBoard &board, const LiveLinkStatus &link, bool signedIn, QWidget *parent)
    : QWidget(parent)
    , m_board(board)
    , m_link(link)
    , m_signedIn(signedIn)
{
    setWindowTitle(tr("Ravelmoor KDS pick-up"));
    setObjectName(QStringLiteral("pickupWindow"));
    // For guests to look at, not to touch: no pointer, no focus, nothing to press.
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background with this set, so paintEvent has to cover every pixel
    // itself; its two panel fills do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pulse.setInterval(kPulseMs);
    // Each tick is half a pulse: 500 ms bright and 500 ms dim make one pulse a second.
    connect(&m_pulse, &QTimer::timeout, this, [this] {
        m_pulseBright = !m_pulseBright;
        update();
    });
    connect(&board, &PickupBoard::changed, this, &PickupWindow::boardChanged);
    connect(&link, &LiveLinkStatus::changed, this, qOverload<>(&QWidget::update));
    // The board may already hold blinking numbers, for which no signal will come, so the pulse is
    // settled once here.
    boardChanged();
}

void PickupWindow::setTheme(const ThemePalette &theme)
{
    m_theme = theme;
    update();
}

void PickupWindow::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    update();
}

int PickupWindow::numberPixelSize() const
{
    // What the eye reads is the digits' own height, which a typeface makes a share of
    // its size: the size grows until the digits are as tall as asked.
    const int size = qMax(1, qRound(height() * numberShare));
    // Measured in bold, as paintEvent draws the numbers; another weight could have digits of
    // another height.
    const int digits = QFontMetrics(sized(font(), size, true)).tightBoundingRect(QStringLiteral("0123456789")).height();
    const qreal wanted = height() * digitShare;
    // In a window 1000 high the size starts at 100 and the digits should be 65 tall. If they
    // measure 60, the size becomes 109, rounded up from 108.3; if they measure 72, it stays 100. A
    // font that reports no digit height keeps its first size, which also avoids dividing by zero.
    return digits > 0 && digits < wanted ? qCeil(size * wanted / digits) : size;
}

QString PickupWindow::linkNote() const
{
    // Each state is named and there is no default, so that a compiler can warn when a new state is
    // added without deciding whether guests see a note.
    switch (m_link.state()) {
    case LiveLinkStatus::State::Reconnecting:
    case LiveLinkStatus::State::Offline:
    case LiveLinkStatus::State::NotLoading: return tr("Reconnecting…");
    case LiveLinkStatus::State::Connecting:
    case LiveLinkStatus::State::Live:
    case LiveLinkStatus::State::Paused: break;
    }
    return {};
}

void PickupWindow::boardChanged()
{
    const QList<PickupBoard::Called> &ready = m_board.ready();
    const bool anyBlinking =
        std::any_of(ready.cbegin(), ready.cend(), [](const PickupBoard::Called &called) { return called.blinking; });
    // A running timer is left alone: starting it again would restart its interval, and a board
    // that changes more often than every 500 ms would never let the numbers dim.
    if (anyBlinking && !m_pulse.isActive()) {
        m_pulseBright = true;
        m_pulse.start();
    } else if (!anyBlinking) {
        m_pulse.stop();
        // The pulse may stop in its dim half; the next one has to begin bright.
        m_pulseBright = true;
    }
    update();
}

void PickupWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ThemePalette &theme = m_theme;
    painter.fillRect(rect(), theme.pickupPreparing.fill);

    const int margin = qRound(height() * 0.04);
    const int half = width() / 2;
    // The right panel takes the odd pixel: a width of 1367 is split into 683 and 684, with no
    // strip left between them.
    const QRect readyPanel(half, 0, width() - half, height());
    painter.fillRect(readyPanel, theme.pickupReady.fill);

    const QFont heading = sized(font(), qRound(height() * headingShare), true);
    const QFontMetrics headingMetrics(heading);
    const int headingBottom = margin + headingMetrics.height();
    painter.setFont(heading);
    painter.setPen(theme.pickupHeading.ink);
    painter.drawText(QRect(margin, margin, half - 2 * margin, headingMetrics.height()), Qt::AlignLeft,
                     tr("Preparing", "a column of orders still being made"));
    painter.setPen(theme.pickupReady.ink);
    painter.drawText(QRect(half + margin, margin, half - 2 * margin, headingMetrics.height()), Qt::AlignLeft,
                     tr("Ready", "a column of orders to be picked up"));

    const QFont numbers = sized(font(), numberPixelSize(), true);
    const int top = headingBottom + margin;
    // Two note sizes and a margin are kept free below the numbers for the corner's note. At a
    // height of 1000 that is 1000 - 40 - 50 = 910.
    const int bottom = height() - margin - qRound(height() * noteShare) * 2;
    paintNumbers(painter, QRect(margin, top, half - 2 * margin, bottom - top), m_board.preparing(), numbers,
                 [&theme](int) { return theme.pickupPreparing.ink; });
    // Copied in the board's order, because the colour callback below uses a number's index here to
    // find the same order in ready().
    QStringList called;
    for (const PickupBoard::Called &order : m_board.ready())
        called.append(order.orderId);
    paintNumbers(painter, QRect(half + margin, top, width() - half - 2 * margin, bottom - top), called, numbers,
                 [this, &theme](int index) {
                     return m_board.ready().at(index).blinking && !m_pulseBright ? theme.pickupReadyDim.ink
                                                                                 : theme.pickupReady.ink;
                 });

    // Being signed out outranks link trouble: its text replaces the reconnecting note, so one line
    // at most is shown.
    QString note = linkNote();
    if (!m_signedIn)
        note = tr("Sign in on the kitchen board of this computer");
    if (!note.isEmpty()) {
        const QFont small = sized(font(), qRound(height() * noteShare), false);
        painter.setFont(small);
        painter.setPen(theme.pickupNote.ink);
        const int noteHeight = QFontMetrics(small).height();
        painter.drawText(QRect(margin, height() - margin / 2 - noteHeight, width() - 2 * margin, noteHeight),
                         Qt::AlignRight | Qt::AlignVCenter, note);
    }
}
