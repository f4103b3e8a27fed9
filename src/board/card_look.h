// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "theme/theme_palette.h"
#include "ticket/expo_rules.h"
#include "ticket/highlight_words.h"

#include <QColor>
#include <QString>
#include <optional>

class OrderList;

// What sets one board's ticket cards apart from another's. The live board's card is
// the common one; the other boards change only the entries listed here.
struct CardLook
{
    enum class Timer {
        Running,  // counts from the start time to now, repainted on every tick
        Duration, // fixed: from the start time to the end time
        None,     // no strip; an empty box of no height stands in its place
    };
    enum class StatusBox {
        Selector, // the live drop-down ("Cancelled" items get a red box instead)
        Fixed,    // the same read-only box for every item
    };
    enum class DetailDividers {
        AfterGroup,             // one divider after all of an item's detail lines
        AfterEachCustomisation, // one under each customisation line, none after choices
    };
    // ItemStatus: the item's own status word, coloured as the live selector would be.
    enum class BoxText { Pending, FinalStatusWord, Cancelled, ItemStatus };
    // Which board's card this is: what a change of theme makes again.
    enum class Board { Live, Pending, Served, Cancelled, CancelledItems, Expo };

    Board board = Board::Live;
    Timer timer = Timer::Running;
    QColor titleFill;
    QColor titleTextColor;
    // The live card stands out: white fill and a soft shadow; the others are outlined only.
    bool filledBody = true;
    // Live: the section name as received, at most two lines with an ellipsis. Others:
    // the trimmed name on as many lines as it needs.
    bool sectionNameElided = true;
    DetailDividers detailDividers = DetailDividers::AfterGroup;
    // Mark and cancel row for an item with a cancelled part.
    bool showsCancelledPart = true;
    StatusBox statusBox = StatusBox::Selector;
    // The fixed box, when statusBox is Fixed.
    QColor boxFill;
    BoxText boxText = BoxText::Pending;
    QColor boxTextColor;
    // The ticket button: the ticket's stage when no fixed text is given.
    std::optional<QString> buttonText;
    QColor buttonFill;
    QColor buttonTextColor;
    // Read-only boards ignore taps on every part of the card.
    bool interactive = true;
    // "Cancel Items" leaves out tickets that were cancelled as a whole.
    bool skipsCancelledTickets = false;
    // A choice or customisation line holding one of these stands out: bold, in the
    // warning colour, behind a warning mark. None unless a board is given the kitchen's.
    HighlightWords highlights;
    // The expo's card, given the shop's stations: each section tab names its station's
    // progress ("Grill 2/3"), the ticket button says the order's final word, and a
    // ticket all ready takes the all-ready colour and the words "All ready".
    std::optional<QList<ExpoStation>> expoStations;
    // Every colour on the card; the fills and words above are this theme's.
    ThemePalette theme;

    static CardLook live(const ThemePalette &theme = ThemePalette::light());
    static CardLook pending(const ThemePalette &theme = ThemePalette::light());
    // 3 served, 5 cancelled tickets, 4 tickets with cancelled items.
    // 3 served, 5 cancelled tickets, 4 tickets with cancelled items.
    static CardLook finished(int statusId, const ThemePalette &theme = ThemePalette::light());
    static CardLook expo(const QList<ExpoStation> &stations, const ThemePalette &theme = ThemePalette::light());
    // The same board in another theme: the colours above follow.
    CardLook inTheme(const ThemePalette &theme) const;

    QString boxTextFor(const OrderList &ticket) const;
    // Equal for equal looks: a card laid out for one look is kept for that look only.
    quint64 key() const;
};
