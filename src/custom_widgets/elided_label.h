// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "custom_widgets/text_style.h"

#include <QWidget>

// Text that wraps over at most `maxLines` lines; what does not fit ends the last
// line with an ellipsis. Its height follows its width (height-for-width), so it sits
// well in card layouts.
class ElidedLabel : public QWidget
{
    Q_OBJECT

public:
    ElidedLabel(const QString &text, int maxLines, const TextStyle &style = normalTextStyle(),
                QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int maxLines() const { return m_maxLines; }
    void setTextStyle(const TextStyle &style);
    void setAlignment(Qt::Alignment alignment);

    // The lines as shown at `width`, the last one elided when the text is cut.
    QStringList linesForWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void invalidate();

    QString m_text;
    int m_maxLines;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    mutable int m_cachedWidth = -1;
    mutable QStringList m_cachedLines;
};
