// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/toast_banner.h"

#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
// Vertical travel between press and release, up or down, that counts as a swipe: 24 pixels dismiss
// the banner, 23 do not.
constexpr int kSwipeDistance = 24;
constexpr int kPadding = 14;
} // namespace

// The host must not be null: it is the parent, it is watched for resizes, and every position is
// worked out from its size. The label gets its font before layoutInHost(), which measures the text
// with it. Nothing is visible until present().
ToastBanner::ToastBanner(const QString &text, const QColor &background, QWidget *host)
    : QWidget(host)
    , m_background(background)
    , m_label(new QLabel(text, this))
{
    setObjectName(QStringLiteral("toast"));
    setAccessibleName(text);
    setProperty("floatsAbovePages", true);
    m_label->setObjectName(QStringLiteral("toastText"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // Markup in the text is shown as typed, never interpreted.
    m_label->setTextFormat(Qt::PlainText);
    normalTextStyle({.color = AppColors::white}).applyTo(m_label);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(m_label);
    host->installEventFilter(this);
    layoutInHost();
}

QString ToastBanner::text() const
{
    return m_label->text();
}

void ToastBanner::present()
{
    // Placed below the host's edge before show(), so the banner does not flash at its resting
    // place first.
    move(hiddenPosition());
    show();
    raise();

    auto *group = new QSequentialAnimationGroup(this);
    auto *slideIn = new QPropertyAnimation(this, "pos", group);
    slideIn->setDuration(kSlideMs);
    slideIn->setStartValue(hiddenPosition());
    slideIn->setEndValue(shownPosition());
    slideIn->setEasingCurve(QEasingCurve::OutCirc);
    group->addAnimation(slideIn);
    group->addPause(kStayMs);
    auto *slideOut = new QPropertyAnimation(this, "pos", group);
    slideOut->setDuration(kSlideMs);
    slideOut->setStartValue(shownPosition());
    slideOut->setEndValue(hiddenPosition());
    slideOut->setEasingCurve(QEasingCurve::OutCirc);
    group->addAnimation(slideOut);
    // finished() comes only when the group runs to its end, after 1000 + 2000 + 1000 ms. stop()
    // does not emit it, so leave() has to arrange the deletion itself.
    connect(group, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    m_animation = group;
    group->start();
}

void ToastBanner::leave(int durationMs)
{
    if (m_leaving)
        return;
    m_leaving = true;
    // Both animations drive "pos", so the first must stop before the second starts. The new one
    // has no start value and so carries on from wherever the banner is.
    if (m_animation)
        m_animation->stop();
    auto *slideOut = new QPropertyAnimation(this, "pos", this);
    slideOut->setDuration(durationMs);
    slideOut->setEndValue(hiddenPosition());
    slideOut->setEasingCurve(QEasingCurve::OutCirc);
    connect(slideOut, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    slideOut->start();
}

void ToastBanner::layoutInHost()
{
    const int maxWidth = qMax(0, parentWidget()->width() - 2 * kSideMargin);
    const QFontMetrics metrics(m_label->font());
    // The last 2 pixels are slack against wrapping. In a host 400 wide the limit is 350: a 200
    // pixel text gives 230, a 340 pixel one is held to 350 and wraps.
    const int textWidth = metrics.horizontalAdvance(m_label->text()) + 2 * kPadding + 2;
    const int width = qMin(maxWidth, qMax(textWidth, 2 * kPadding));
    setFixedWidth(width);
    // heightForWidth() is negative when the layout has no height that depends on width; the size
    // hint serves then.
    setFixedHeight(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    // A running group sets the position at each step and would overwrite a move made here.
    if (!m_animation || m_animation->state() != QAbstractAnimation::Running)
        move(m_leaving ? hiddenPosition() : shownPosition());
}

QPoint ToastBanner::shownPosition() const
{
    const QWidget *host = parentWidget();
    return {(host->width() - width()) / 2, host->height() - height() - kBottomMargin};
}

QPoint ToastBanner::hiddenPosition() const
{
    const QWidget *host = parentWidget();
    return {(host->width() - width()) / 2, host->height()};
}

bool ToastBanner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutInHost();
    return QWidget::eventFilter(watched, event);
}

void ToastBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, ThemeRecolour::fill(this, m_background));
}

void ToastBanner::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates, because the banner itself may be sliding between press and release.
    m_pressPosition = event->globalPosition().toPoint();
}

void ToastBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (qAbs(event->globalPosition().toPoint().y() - m_pressPosition.y()) >= kSwipeDistance)
        leave(250);
}
