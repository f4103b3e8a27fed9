// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class BoardView;
class QAccessibleInterface;

// The surface a board paints its cards on. Assistive tools see it as a list of the
// board's cards, each card as a group named after its title strip, holding its status
// selectors, status boxes and ticket button under their texts; the controls can be
// pressed through them as with a tap.
class BoardViewport : public QWidget
{
    Q_OBJECT

public:
    explicit BoardViewport(BoardView *view);
    BoardView *view() const { return m_view; }

private:
    BoardView *m_view;
};

namespace BoardAccessible {

// Teaches the accessibility framework about board viewports; once is enough.
void install();
// The interface of one control (or status box) of a card; null when there is none.
QAccessibleInterface *controlInterface(BoardView *view, int card, int run);

} // namespace BoardAccessible
