// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/timer_strip.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "model/order_list.h"
#include "utils/date_utility.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const TextStyle kStripText = normalTextStyle({.color = AppColors::white, .fontWeight = 700});

} // namespace

TimerStrip::TimerStrip(std::shared_ptr<OrderList> ticket, CardLook::Timer mode, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("timerStrip"));
    setFont(kStripText.font());
    // The strip paints its whole rectangle (the corners in the board's colour), so a
    // tick repaints the strip alone and not the card and grid behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (mode == CardLook::Timer::None)
        setFixedHeight(0);
    else
        setFixedSize(sizeHint());
    bind(std::move(ticket));
}

void TimerStrip::bind(std::shared_ptr<OrderList> ticket, const QDateTime &now)
{
    m_ticket = std::move(ticket);
    refresh(now);
}

void TimerStrip::refresh(const QDateTime &now)
{
    if (recompute(now))
        update();
}

bool TimerStrip::recompute(const QDateTime &now)
{
    if (m_mode == CardLook::Timer::None || !m_ticket)
        return false;
    OrderList &ticket = *m_ticket;
    const auto start = readTime(ticket.kotStartTime, m_startText, m_start);
    // The count starts at 2 rather than 0, as the kitchen has always read it.
    if (m_mode == CardLook::Timer::Running) {
        if (start)
            ticket.elapsedSeconds = DateUtility::secondsBetween(*start, now) + 2;
    } else {
        const auto end = readTime(ticket.kotEndTime, m_endText, m_end);
        if (start && end)
            ticket.elapsedSeconds = DateUtility::secondsBetween(*start, *end) + 2;
    }
    const QString text = DateUtility::intToTimeLeft(ticket.elapsedSeconds);
    const QColor color = ticket.elapsedSeconds < warningSeconds ? AppColors::primaryColor : AppColors::red;
    if (text == m_text && color == m_color)
        return false;
    m_text = text;
    m_color = color;
    return true;
}

std::optional<QDateTime> TimerStrip::readTime(const std::optional<QString> &text, QString &cachedText,
                                              std::optional<QDateTime> &cachedTime) const
{
    const QString value = text.value_or(QString());
    if (value != cachedText || (value.isEmpty() && cachedTime)) {
        cachedText = value;
        const auto time = DateUtility::readStartTime(value);
        cachedTime = time ? std::optional<QDateTime>(time->toUTC()) : std::nullopt;
    }
    return cachedTime;
}

QSize TimerStrip::sizeHint() const
{
    if (m_mode == CardLook::Timer::None)
        return {0, 0};
    // Wide enough for "10:00:00" so that the strip never jumps as the count grows.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 40, metrics.height() + 12};
}

void TimerStrip::paintEvent(QPaintEvent *)
{
    if (m_mode == CardLook::Timer::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.fillRect(area, palette().window());
    const qreal radius = 8;
    // Rounded top corners, square bottom ones: the strip sits on the card's edge.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, radius, radius);
    path.addRect(area.adjusted(0, radius, 0, 0));
    painter.fillPath(path.simplified(), m_color);
    painter.setPen(AppColors::white);
    painter.drawText(area, Qt::AlignCenter, m_text);
}
