// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_look.h"

#include "model/order_list.h"
#include "status/wire_words.h"

#include <QHashFunctions>

// Builds the colours, words and switches that tell one board's card from another's. The looks are
// layered: live() fills the colours over the struct's defaults, pending() and expo() start from
// live(), and finished() starts from pending(), so a change in live() reaches the other boards
// wherever they don't set the entry again. inTheme() runs the same builders again for a new
// palette, and key() folds the result into one number.
CardLook CardLook::live(const ThemePalette &theme)
{
    CardLook look;
    look.theme = theme;
    look.titleFill = theme.pending.fill;
    look.titleTextColor = theme.pending.ink;
    look.boxFill = theme.pending.fill; // the "Cancelled" box
    look.boxText = BoxText::Cancelled;
    look.boxTextColor = theme.pending.ink;
    look.buttonFill = theme.cancelledButton.fill;
    look.buttonTextColor = theme.cancelledButton.ink;
    return look;
}

CardLook CardLook::pending(const ThemePalette &theme)
{
    CardLook look = live(theme);
    look.board = Board::Pending;
    look.filledBody = false;
    look.sectionNameElided = false;
    look.detailDividers = DetailDividers::AfterEachCustomisation;
    look.statusBox = StatusBox::Fixed;
    look.boxFill = theme.pending.fill;
    look.boxText = BoxText::Pending;
    look.boxTextColor = theme.pending.ink;
    // Only the word is fixed here; the button keeps the cancelledButton colours that live() gave
    // it.
    look.buttonText = QStringLiteral("Pending");
    look.interactive = false;
    return look;
}

CardLook CardLook::finished(int statusId, const ThemePalette &theme)
{
    // Brings the outlined body, the fixed status box and interactive = false, so the cases below
    // set only what differs from the pending card.
    CardLook look = pending(theme);
    look.showsCancelledPart = false;
    const QString cancelled = QStringLiteral("Cancelled");
    switch (statusId) {
    case 3:
        look.board = Board::Served;
        look.timer = Timer::Duration;
        look.titleFill = theme.servedTitle.fill;
        look.titleTextColor = theme.servedTitle.ink;
        look.boxFill = theme.brand.fill;
        look.boxText = BoxText::FinalStatusWord;
        look.boxTextColor = theme.brand.ink;
        look.buttonText = QStringLiteral("Finish");
        look.buttonFill = theme.brand.fill;
        look.buttonTextColor = theme.brand.ink;
        break;
    case 5:
        look.board = Board::Cancelled;
        look.timer = Timer::Duration;
        look.titleFill = theme.cancelledTitle.fill;
        look.titleTextColor = theme.cancelledTitle.ink;
        look.boxFill = theme.cancelledBox.fill;
        look.boxText = BoxText::Cancelled;
        look.boxTextColor = theme.cancelledBox.ink;
        look.buttonText = cancelled;
        look.buttonFill = theme.cancelledTitle.fill;
        look.buttonTextColor = theme.cancelledTitle.ink;
        break;
    // Any id other than 3 or 5 also ends up here.
    default: // 4
        look.board = Board::CancelledItems;
        look.timer = Timer::None;
        look.titleFill = theme.cancelledTitle.fill;
        look.titleTextColor = theme.cancelledTitle.ink;
        look.boxFill = theme.cancelledBox.fill;
        look.boxText = BoxText::Cancelled;
        look.boxTextColor = theme.cancelledBox.ink;
        look.buttonText = cancelled;
        look.buttonFill = theme.cancelledButton.fill;
        look.buttonTextColor = theme.cancelledButton.ink;
        look.skipsCancelledTickets = true;
        break;
    }
    return look;
}

CardLook CardLook::expo(const QList<ExpoStation> &stations, const ThemePalette &theme)
{
    // Starting from live() rather than pending() keeps the filled body, the elided section name
    // and interactive = true.
    CardLook look = live(theme);
    look.board = Board::Expo;
    // The expo reads the items' statuses and never sets them: marks, not selectors.
    look.statusBox = StatusBox::Fixed;
    look.boxText = BoxText::ItemStatus;
    look.expoStations = stations;
    return look;
}

CardLook CardLook::inTheme(const ThemePalette &theme) const
{
    // Built afresh from the board, so a field changed by hand after its builder ran is lost unless
    // it is carried over here, as the stations and highlights are.
    CardLook themed;
    switch (board) {
    case Board::Live: themed = live(theme); break;
    case Board::Pending: themed = pending(theme); break;
    case Board::Served: themed = finished(3, theme); break;
    case Board::Cancelled: themed = finished(5, theme); break;
    case Board::CancelledItems: themed = finished(4, theme); break;
    // An expo look without stations gets an empty list, so expoStations holds a value afterwards.
    case Board::Expo: themed = expo(expoStations.value_or(QList<ExpoStation>()), theme); break;
    }
    // No builder sets the highlights, so without this copy a change of theme would drop them.
    themed.highlights = highlights;
    return themed;
}

QString CardLook::boxTextFor(const OrderList &ticket) const
{
    switch (boxText) {
    case BoxText::Pending: return QStringLiteral("Pending");
    case BoxText::FinalStatusWord:
        // The word follows the ticket's order type: type to kind, kind to final status, status to
        // word.
        return WireWords::itemWord(WireWords::finalStatus(WireWords::orderKind(ticket.orderType)));
    case BoxText::Cancelled:
    case BoxText::ItemStatus: break;
    }
    return QStringLiteral("Cancelled");
}

quint64 CardLook::key() const
{
    // A new field must be added here too, or looks differing only in it would share a key.
    // has_value() is hashed beside the text because an unset button text and an empty one would
    // otherwise look the same. The theme counts by its name, not by each of its colours.
    return qHashMulti(0, int(board), int(timer), titleFill.rgba(), filledBody, sectionNameElided, int(detailDividers),
                      showsCancelledPart, int(statusBox), boxFill.rgba(), int(boxText), boxTextColor.rgba(),
                      buttonText.value_or(QString()), buttonText.has_value(), buttonFill.rgba(), buttonTextColor.rgba(),
                      interactive, skipsCancelledTickets, highlights.key(), expoStations.has_value(),
                      expoStations ? ExpoRules::stationsText(*expoStations) : QString(), titleTextColor.rgba(),
                      int(theme.name));
}
