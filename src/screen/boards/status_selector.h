// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "status/ticket_status.h"

#include <QComboBox>
#include <QList>
#include <QStringList>

class QPainter;

// An item's status drop-down: the status in bold white on a colour that tells the
// status (the card's layout picks it), the same colour for its open list.
//
// A board paints its closed selectors (paintClosed) and opens one real selector over
// the painted one when the cook presses it: the two look the same. Both take their look
// from one hidden, style-sheet-styled selector per colour, so the sheet is parsed once
// per colour, not per item. A status outside the choices shows as the current text;
// the choices stay the usual ones.
class StatusSelector : public QComboBox
{
    Q_OBJECT

public:
    // Shows `status` (the item's status as its word) on `fill`, offering `choices`.
    StatusSelector(const QString &status, const QColor &fill, const QList<ItemStatus> &choices,
                   QWidget *parent = nullptr);

    // The size a selector with these choices (as words), showing `status`, asks for.
    static QSize sizeFor(const QStringList &choices, const QString &status);
    // Paints a closed selector showing `status` on `fill` into `rect`; `isChoice` tells
    // whether the status is one of its choices (else it shows as the selector's placeholder).
    static void paintClosed(QPainter &painter, const QRect &rect, const QString &status, const QColor &fill,
                            bool isChoice, bool hasFocus = false);
    // Paints the ring that tells a status apart by shape, its outer edge on `rect`.
    static void paintRing(QPainter &painter, const QRect &rect, const QColor &color);
    // The ring the card's layout gave this selector (in its own coordinates), painted
    // over it as on the board; an empty rectangle for none.
    void setRing(const QRect &ring, const QColor &color);

    QString status() const { return m_status; }
    const QList<ItemStatus> &choices() const { return m_choices; }
    // The status offered at `index` of the list.
    ItemStatus choiceAt(int index) const { return m_choices.at(index); }
    void hidePopup() override;

Q_SIGNALS:
    // The list closed, with or without a choice.
    void popupHidden();

protected:
    // The wheel scrolls the board instead of changing the status under the pointer by accident.
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_status;
    QList<ItemStatus> m_choices;
    QRect m_ring;
    QColor m_ringColor;
};
