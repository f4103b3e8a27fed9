// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/card_look.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

class OrderList;

// The small strip above a ticket card that tells how long the ticket has been in
// the kitchen (or, on the finished boards, how long it took), turning red at
// fifteen minutes. The count lives in the ticket's elapsedSeconds; the strip
// recomputes it from the clock whenever the start time can be read and otherwise
// shows the count the controller's tick keeps.
class TimerStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 warningSeconds = 900;

    TimerStrip(std::shared_ptr<OrderList> ticket, CardLook::Timer mode, QWidget *parent = nullptr);

    // Takes a fresh record of the same ticket and recomputes.
    void bind(std::shared_ptr<OrderList> ticket, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Recomputes the count for `now`; repaints only when the text or colour changed.
    void refresh(const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Recomputes without repainting; true when the text or colour changed. Lets a
    // board repaint only the strips in view.
    bool recompute(const QDateTime &now);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Reading a time text costs far more than the rest of a tick: keep the last
    // reading, in UTC so that the count needs no time-zone work either.
    std::optional<QDateTime> readTime(const std::optional<QString> &text, QString &cachedText,
                                      std::optional<QDateTime> &cachedTime) const;

    std::shared_ptr<OrderList> m_ticket;
    CardLook::Timer m_mode;
    QString m_startText;
    std::optional<QDateTime> m_start;
    QString m_endText;
    std::optional<QDateTime> m_end;
    QString m_text;
    QColor m_color;
};
