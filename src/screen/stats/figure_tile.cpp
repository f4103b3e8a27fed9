// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/stats/figure_tile.h"

#include "constants/app_colors.h"
#include "custom_widgets/text_style.h"
#include "custom_widgets/theme_recolour.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows one figure as a caption, a large value and a small note in a column, on a rounded box that
// the tile paints itself. The caption is set once, while setFigure() replaces the value and the
// note together. The labels hold the only copy of these two texts, so value() and note() read them
// back from there.
QLabel *plainLabel(const QString &objectName, const TextStyle &style)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    // Keeps the label from taking a text with tags in it for rich text.
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

} // namespace

FigureTile::FigureTile(const QString &objectName, const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_value(plainLabel(QStringLiteral("figureValue"), normalTextStyle({.fontSize = 40, .fontWeight = 700})))
    , m_note(plainLabel(QStringLiteral("figureNote"),
                        normalTextStyle({.color = AppColors::iconGrey, .fontSize = 15, .fontWeight = 500})))
{
    setObjectName(objectName);
    setAccessibleName(caption);
    // Painted, not a style sheet: a sheet here would restyle the labels and put back
    // their light-theme words whenever the theme changes.
    setFrameShape(QFrame::NoFrame);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(2);
    QLabel *captionLabel =
        plainLabel(QStringLiteral("figureCaption"), normalTextStyle({.color = AppColors::iconGrey, .fontWeight = 500}));
    captionLabel->setText(caption);
    column->addWidget(captionLabel);
    column->addWidget(m_value);
    column->addWidget(m_note);
    // Tiles without a note keep the height of those with one.
    m_note->setMinimumHeight(m_note->fontMetrics().height());
    // A dash stands in until the first figure arrives.
    setFigure(QStringLiteral("–"));
}

void FigureTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = ThemeRecolour::paletteOf(this).strokeScale;
    // A pen draws half its width on either side of the path, so the box is drawn in by half a
    // stroke to keep the outline inside the tile. With a stroke of 2 on a tile 200 wide, it runs
    // from 1 to 199.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(ThemeRecolour::fill(this, AppColors::dividerColor), stroke));
    painter.setBrush(ThemeRecolour::fill(this, AppColors::white));
    painter.drawRoundedRect(box, 12, 12);
}

// The note is empty by default, so a call with a value alone also clears the note of the figure
// before.
void FigureTile::setFigure(const QString &value, const QString &note)
{
    m_value->setText(value);
    m_value->setAccessibleName(value);
    m_note->setText(note);
}

QString FigureTile::value() const
{
    return m_value->text();
}

QString FigureTile::note() const
{
    return m_note->text();
}
