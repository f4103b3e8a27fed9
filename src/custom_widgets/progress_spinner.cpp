// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

// Draws a three-quarter ring that turns once a second. A looping animation writes its value to
// m_angle and asks for a repaint, and the show and hide events start and stop it.
ProgressSpinner::ProgressSpinner(const QColor &color, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_rotation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progressSpinner"));
    setAccessibleName(tr("Loading"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(1000);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ninth of the width, at least 2: a diameter of 28 gives about 3.1.
    const qreal pen = qMax(2.0, width() / 9.0);
    painter.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // drawArc counts in sixteenths of a degree, counter-clockwise, so the minus sign turns the
    // ring clockwise.
    painter.drawArc(arc, int(-m_angle * 16), 270 * 16);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_rotation->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_rotation->stop();
}
