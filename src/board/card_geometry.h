// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

// The parts of a ticket card, by what they show.
enum class CardPart : quint8 {
    TimerStrip,    // how long the ticket has been in (its text is the clock's, at paint time)
    Frame,         // the card body's outline (and fill and shadow on the live board)
    TitleStrip,    // the coloured strip at the head of the body
    OrderNumber,   // "#" and the order number
    OrderTypeText, // "Table: 7" or the order type
    KotNumber,     // "KOT - " and the ticket id
    PosUserName,
    TitleDivider, // the white bars between the title's cells
    HeadingQty,
    HeadingItems,
    HeadingTime,
    HeadingLine, // the black line under the heading
    SectionTab,  // the tab's box; its text is the name as received (the tooltip)
    SectionName, // the name on the tab
    ItemQuantity,
    CancelMark, // the stroke through a cancelled quantity
    ItemName,
    CancelRemaining,
    CancelledQuantity,
    StatusSelector, // the live board's drop-down; its text is the status shown
    StatusBox,      // a fixed box with its text
    ItemDivider,
    DetailDot,
    DetailText,
    TicketButton,
    HighlightMark, // the warning mark in place of the dot before a line that stands out
    // Shapes that tell states apart without their colour (see CueMarks): a filled bar
    // on an ageing timer strip, a ring inside a Ready selector.
    CueBar,
    CueRing,
    ReadyBanner, // the expo's "All ready" band under the title of a ticket every station is done with
};

// One thing painted on a card, with everything needed to paint it: where, what text,
// how it is aligned and in which colour. Rectangles are relative to the card's
// top-left corner.
struct CardRun
{
    CardPart part = CardPart::Frame;
    QRect rect;
    // The text as shown. A run with `lines` paints those, one per line height (wrapped
    // and elided by the layout); otherwise `text` is painted into `rect` with `flags`.
    QString text;
    QStringList lines;
    int flags = 0;
    bool bold = false;
    // A selector whose status is not among its choices shows it as a placeholder.
    bool isChoice = true;
    // Text colour for texts, fill colour for boxes, strips and lines.
    QRgb color = 0;
    // A second colour where a part has two: a box's or button's text.
    QRgb textColor = 0;
    // The section and item a run belongs to, as indexes into the ticket's own lists.
    qint16 section = -1;
    qint16 item = -1;

    // Where a tap reaches a control: its painted place, grown where that is too small
    // for a fingertip. Empty for parts that are not tapped.
    QRect tapRect;

    bool isControl() const { return part == CardPart::StatusSelector || part == CardPart::TicketButton; }
    // The place a tap on this run is taken from.
    QRect tapArea() const { return tapRect.isEmpty() ? rect : tapRect; }
};

// A card laid out for one column width: its height and what it paints, top to bottom.
struct CardGeometry
{
    int height = 0;
    QList<CardRun> runs;

    // The topmost run of these parts under `point` (card coordinates), or null.
    const CardRun *runAt(const QPoint &point, std::initializer_list<CardPart> parts) const;
    const CardRun *first(CardPart part) const;
    QList<const CardRun *> all(CardPart part) const;
};
