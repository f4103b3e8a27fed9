// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/live_link_chip.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"
#include "live/live_link_status.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

// Draws the state of the live link as a dot with two lines of text. The constructor fixes the size
// once, from the widest text the chip may need, and follow answers each change of the status by
// renewing the tooltip and the accessible name and asking for a repaint. paintEvent then reads the
// words and the colour afresh from the status, so the chip keeps no copy that could fall behind.
constexpr int kDot = 10;
constexpr int kDotGap = 8;

// Used both to measure in the constructor and to draw in paintEvent. The two must agree, or the
// text could outgrow the fixed width.
TextStyle captionStyle()
{
    return normalTextStyle({.fontSize = 14, .fontWeight = 600});
}

TextStyle updatedStyle()
{
    return normalTextStyle({.color = AppColors::iconGrey, .fontSize = 11});
}

QString toolTipFor(LiveLinkStatus::State state)
{
    // There is no default case, so a compiler can warn when a new state is left without a text. A
    // value outside the cases ends in an empty tooltip.
    switch (state) {
    case LiveLinkStatus::State::Connecting:
        return QCoreApplication::translate("LiveLinkChip", "Connecting to the live updates");
    case LiveLinkStatus::State::Live:
        return QCoreApplication::translate("LiveLinkChip", "New orders show as they come in");
    case LiveLinkStatus::State::NotLoading:
        return QCoreApplication::translate(
            "LiveLinkChip", "The live link is up, but the back office does not send the order list; asking again "
                            "every few seconds: new orders may be missing");
    case LiveLinkStatus::State::Reconnecting:
        return QCoreApplication::translate("LiveLinkChip", "The live link is down; trying again");
    case LiveLinkStatus::State::Offline:
        return QCoreApplication::translate("LiveLinkChip",
                                           "No live updates for 30 seconds or more: new orders may be missing");
    case LiveLinkStatus::State::Paused:
        return QCoreApplication::translate(
            "LiveLinkChip", "Live updates come to the KOT board only; this board shows what was fetched when "
                            "its tab was tapped");
    }
    return {};
}

} // namespace

LiveLinkChip::LiveLinkChip(LiveLinkStatus *status, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
{
    setObjectName(QStringLiteral("liveLinkChip"));
    // Wide enough for the longest caption, so the seconds never move the header.
    const QFontMetrics caption(captionStyle().font());
    const QFontMetrics updated(updatedStyle().font());
    // Every state's caption is measured: in another language the longest may be another.
    int text = updated.horizontalAdvance(
        QCoreApplication::translate("LiveLinkStatus", "Updated %1", "%1: the time of the last update")
            .arg(QStringLiteral("00:00:00")));
    // Measured with a two-digit figure, so the room is there before a count passes from 9 to 10.
    for (const auto state :
         {LiveLinkStatus::State::Connecting, LiveLinkStatus::State::Live, LiveLinkStatus::State::NotLoading,
          LiveLinkStatus::State::Reconnecting, LiveLinkStatus::State::Offline, LiveLinkStatus::State::Paused})
        text = qMax(text, caption.horizontalAdvance(LiveLinkStatus::captionOf(state, 29)));
    // Dot, gap, widest text and 2 pixels to spare: a text 150 wide makes the chip 10 + 8 + 150 + 2
    // = 170 wide.
    setFixedSize(kDot + kDotGap + text + 2, caption.height() + updated.height());
    connect(status, &LiveLinkStatus::changed, this, &LiveLinkChip::follow);
    // The signal tells only of later changes; this call fills in the state the link has now.
    follow();
}

QString LiveLinkChip::caption() const
{
    // The pointer turns null by itself when the status is destroyed. The chip then shows no words
    // instead of reading a dead object.
    return m_status ? m_status->caption() : QString();
}

QString LiveLinkChip::updatedCaption() const
{
    return m_status ? m_status->updatedCaption() : QString();
}

QColor LiveLinkChip::dotColor() const
{
    // A missing status is coloured like a paused one. Paused and Connecting share the colour after
    // the switch.
    switch (m_status ? m_status->state() : LiveLinkStatus::State::Paused) {
    case LiveLinkStatus::State::Live: return AppColors::lightGreen;
    case LiveLinkStatus::State::NotLoading:
    case LiveLinkStatus::State::Reconnecting: return AppColors::amber;
    case LiveLinkStatus::State::Offline: return AppColors::red;
    case LiveLinkStatus::State::Connecting:
    case LiveLinkStatus::State::Paused: break;
    }
    return AppColors::cancelKotTabColor;
}

QSize LiveLinkChip::sizeHint() const
{
    return size();
}

void LiveLinkChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont captionFont = captionStyle().font();
    const QFontMetrics captionMetrics(captionFont);
    const int textLeft = kDot + kDotGap;

    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeRecolour::fill(this, dotColor()));
    painter.drawEllipse(QRectF(0, (captionMetrics.height() - kDot) / 2.0, kDot, kDot));

    painter.setFont(captionFont);
    painter.setPen(ThemeRecolour::ink(this, captionStyle().color));
    painter.drawText(QRect(textLeft, 0, width() - textLeft, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     caption());
    painter.setFont(updatedStyle().font());
    painter.setPen(ThemeRecolour::ink(this, updatedStyle().color));
    painter.drawText(QRect(textLeft, captionMetrics.height(), width() - textLeft, height() - captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, updatedCaption());
}

void LiveLinkChip::follow()
{
    if (!m_status)
        return;
    setToolTip(toolTipFor(m_status->state()));
    // The words are painted, not held by a label, so a screen reader can find them only through
    // this name.
    setAccessibleName(tr("Live link: %1, %2").arg(caption(), updatedCaption()));
    update();
}
