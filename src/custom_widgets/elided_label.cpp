// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/elided_label.h"

#include <QEvent>
#include <QtMath>
#include <QPainter>
#include <QTextLayout>

// Breaks a text into a limited number of lines and draws them itself. Size hints, height and
// painting all rely on linesForWidth(), so the measured height matches what is drawn. That method
// remembers its result for one width, and changes of text or font clear it through invalidate().
ElidedLabel::ElidedLabel(const QString &text, int maxLines, const TextStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(qMax(1, maxLines))
{
    setTextStyle(style);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void ElidedLabel::setTextStyle(const TextStyle &style)
{
    m_color = style.color;
    setFont(style.font()); // invalidates through changeEvent
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList ElidedLabel::linesForWidth(int width) const
{
    // The width is the only key of the cache, so any change to something else that affects the
    // line breaks must go through invalidate().
    if (width == m_cachedWidth)
        return m_cachedLines;
    QStringList lines;
    if (m_text.isEmpty())
        return lines;
    const QFontMetrics metrics(font());
    // Explicit line breaks count as lines too.
    const QString text = QString(m_text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // A layout may ask with a width of 0; the text is then broken as if it were 1 wide.
    const int lineWidth = qMax(1, width);
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        const QString lineText =
            text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
        if (lines.size() == m_maxLines - 1) {
            // The last line we may show takes everything that is left.
            const bool cut = line.textStart() + line.textLength() < text.size();
            if (!cut) {
                lines << lineText;
                break;
            }
            const QChar ellipsis(0x2026);
            // Takes all the text from this line's start, not just the line, so that the ellipsis
            // comes as late as the width allows.
            QString rest = text.mid(line.textStart());
            // Line breaks become spaces here, since everything left has to share one line. For
            // "ab\ncd" with one line allowed and ample width, "ab cd" fits and comes back without
            // an ellipsis, so the next step shows "ab…" instead.
            QString shown = metrics.elidedText(rest.replace(QChar::LineSeparator, QLatin1Char(' ')).simplified(),
                                               Qt::ElideRight, lineWidth);
            // The rest can fit on one line only because a line break cut it: still say it goes on.
            if (!shown.endsWith(ellipsis))
                shown = metrics.elidedText(lineText + ellipsis, Qt::ElideRight, lineWidth);
            lines << shown;
            break;
        }
        lines << lineText;
    }
    layout.endLayout();
    m_cachedWidth = width;
    m_cachedLines = lines;
    return lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    // An empty text has no lines but still takes the height of one.
    const int lines = qMax(1, int(linesForWidth(width).size()));
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Fractional advances are rounded up, so the text never wraps at its own hint.
    const int oneLine = qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 2;
    // Caps the preferred width at 40 average characters. If these are 8 wide, a text 500 wide asks
    // for 320 and the height of its wrapped lines.
    const int width = qMin(oneLine, 40 * metrics.averageCharWidth());
    return {width, heightForWidth(width)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("M\u2026")), metrics.lineSpacing()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color);
    const QFontMetrics metrics(font());
    const QStringList lines = linesForWidth(width());
    const int textHeight = int(lines.size()) * metrics.lineSpacing();
    // With a height of 60 and two lines of 20, centred text starts at 10 and bottom-aligned text
    // at 20.
    int y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - textHeight) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - textHeight;
    for (const QString &line : lines) {
        // Vertical centring applies within the line's own strip; the label's vertical alignment is
        // already in y.
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

void ElidedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(event);
}

void ElidedLabel::invalidate()
{
    // No real width is negative, so -1 forces a new layout at the next request. The geometry is
    // updated as well, because the number of lines, and with it the height, may have changed.
    m_cachedWidth = -1;
    updateGeometry();
    update();
}
