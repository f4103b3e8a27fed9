// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/eliding_label.h"

// Keeps the whole text in m_fullText and hands QLabel only the part that fits. Both a new text and
// a resize end in elide(), which cuts from the whole text and not from the shown one. A label that
// grows again therefore gets its lost letters back.
ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidingLabel::setFullText(const QString &text)
{
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    setToolTip(text);
    setAccessibleName(text);
    elide();
    updateGeometry();
}

QSize ElidingLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Measured from the whole text: a shortened label that asked for its shortened width would
    // never grow back.
    return {fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 2,
            QLabel::sizeHint().height()};
}

QSize ElidingLabel::minimumSizeHint() const
{
    // Room for a letter and the ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("W\u2026")), QLabel::minimumSizeHint().height()};
}

void ElidingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width());
    // An unchanged text is not set again, which spares the label a needless update on each resize.
    if (shown != text())
        setText(shown);
}
