// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/dialog_overlay.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Covers the page with a dark backdrop and holds the panel in a one-cell grid. A press outside the
// panel or an Escape that reaches the overlay only emits a signal; whoever listens has to close
// it.
DialogOverlay::DialogOverlay(QWidget *panel, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("dialogOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QGridLayout(this);
    // Without margins a sheet touches the window's bottom edge.
    if (alignment & Qt::AlignBottom)
        layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel, 0, 0, alignment);
}

void DialogOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138));
}

void DialogOverlay::mousePressEvent(QMouseEvent *event)
{
    // The layout makes the panel a child of the overlay, so both positions use the same
    // coordinates.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        Q_EMIT dismissed();
}

void DialogOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT dismissed();
        return;
    }
    QWidget::keyPressEvent(event);
}
