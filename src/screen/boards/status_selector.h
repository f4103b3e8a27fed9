// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QStringList>

class QPainter;

// An item's status drop-down: the status in bold white on a colour that tells the
// status ("Ready" green, "Pending" red, any other the accent), the same colour for its
// open list.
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
    StatusSelector(const QString &status, const QStringList &choices, QWidget *parent = nullptr);

    // The size a selector with these choices, showing `status`, asks for.
    static QSize sizeFor(const QStringList &choices, const QString &status);
    // Paints a closed selector showing `status` into `rect`; `isChoice` tells whether
    // the status is one of its choices (else it shows as the selector's placeholder).
    static void paintClosed(QPainter &painter, const QRect &rect, const QString &status, bool isChoice,
                            bool hasFocus = false);
    static QColor fillFor(const QString &status);

    QString status() const { return m_status; }
    void hidePopup() override;

Q_SIGNALS:
    // The list closed, with or without a choice.
    void popupHidden();

protected:
    // The wheel scrolls the board instead of changing the status under the pointer by accident.
    void wheelEvent(QWheelEvent *event) override;

private:
    QString m_status;
};
