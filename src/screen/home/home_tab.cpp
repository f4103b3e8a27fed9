// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/home/home_tab.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 8;
constexpr int kHeight = 52;
// Room between the box's edges and its caption.
constexpr int kTextPadding = 12;
// Room around the box for the raised look's shadow.
const QMarginsF kShadowRoom(4, 4, 4, 7);
} // namespace

HomeTab::HomeTab(const QString &title, CountText countText, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_countText(std::move(countText))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(normalTextStyle({.fontWeight = 700}).font());
    refreshCaption();
}

void HomeTab::setSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    update();
}

void HomeTab::refreshCaption()
{
    const QString count = m_countText ? m_countText().value_or(QStringLiteral("0")) : QStringLiteral("0");
    const QString caption = m_title + countSuffix(count);
    if (caption == text())
        return;
    m_count = count;
    setText(caption); // repaints this tab only
    setAccessibleName(caption);
    // A longer count may need a wider tab.
    updateGeometry();
    Q_EMIT captionChanged();
}

QString HomeTab::countSuffix(const QString &count)
{
    return QStringLiteral("  (") + count + QLatin1Char(')');
}

QString HomeTab::shownCaption() const
{
    // Short of room the title gives way, never the count: "Cancel I…  (12)".
    const int room = int((QRectF(rect()) - kShadowRoom).width()) - 2 * kTextPadding;
    if (fontMetrics().horizontalAdvance(text()) <= room)
        return text();
    const QString suffix = countSuffix(m_count);
    const int titleRoom = qMax(0, room - fontMetrics().horizontalAdvance(suffix));
    return fontMetrics().elidedText(m_title, Qt::ElideRight, titleRoom) + suffix;
}

QSize HomeTab::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + int(kShadowRoom.left() + kShadowRoom.right()) + 2 * kTextPadding,
            kHeight};
}

QSize HomeTab::minimumSizeHint() const
{
    // The count, the ellipsis and a letter of the title always show.
    return {fontMetrics().horizontalAdvance(QStringLiteral("W\u2026") + countSuffix(m_count))
                + int(kShadowRoom.left() + kShadowRoom.right()) + 2 * kTextPadding,
            kHeight};
}

void HomeTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()) - kShadowRoom;
    if (m_isSelected) {
        // A soft shadow under the box: a few widening, faint layers.
        painter.setPen(Qt::NoPen);
        for (int layer = 3; layer >= 1; --layer) {
            painter.setBrush(QColor(0, 0, 0, 22));
            painter.drawRoundedRect(box.adjusted(-layer * 0.7, layer * 0.5, layer * 0.7, layer * 1.2), kRadius + layer,
                                    kRadius + layer);
        }
        QPainterPath path;
        path.addRoundedRect(box, kRadius, kRadius);
        painter.fillPath(path, ThemeRecolour::fill(this, AppColors::primaryColor));
    }
    // Pressing shows no highlight: the look depends on the selection alone.
    painter.setFont(font());
    painter.setPen(ThemeRecolour::ink(this, m_isSelected ? AppColors::white : AppColors::black));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shownCaption());
}
