// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_look.h"

#include "constants/app_colors.h"
#include "model/order_list.h"
#include "status/wire_words.h"

#include <QHashFunctions>

CardLook CardLook::live()
{
    CardLook look;
    look.titleFill = AppColors::red;
    look.boxFill = AppColors::red; // the "Cancelled" box
    look.boxText = BoxText::Cancelled;
    look.boxTextColor = AppColors::white;
    look.buttonFill = AppColors::cancelDpColor;
    look.buttonTextColor = AppColors::black;
    return look;
}

CardLook CardLook::pending()
{
    CardLook look = live();
    look.filledBody = false;
    look.sectionNameElided = false;
    look.detailDividers = DetailDividers::AfterEachCustomisation;
    look.statusBox = StatusBox::Fixed;
    look.boxFill = AppColors::red;
    look.boxText = BoxText::Pending;
    look.boxTextColor = AppColors::white;
    look.buttonText = QStringLiteral("Pending");
    look.interactive = false;
    return look;
}

CardLook CardLook::finished(int statusId)
{
    CardLook look = pending();
    look.showsCancelledPart = false;
    const QString cancelled = QStringLiteral("Cancelled");
    switch (statusId) {
    case 3:
        look.timer = Timer::Duration;
        look.titleFill = AppColors::servedKotTabColor;
        look.boxFill = AppColors::primaryColor;
        look.boxText = BoxText::FinalStatusWord;
        look.boxTextColor = AppColors::white;
        look.buttonText = QStringLiteral("Finish");
        look.buttonFill = AppColors::primaryColor;
        look.buttonTextColor = AppColors::white;
        break;
    case 5:
        look.timer = Timer::Duration;
        look.titleFill = AppColors::cancelKotTabColor;
        look.boxFill = AppColors::cancelDpColor;
        look.boxText = BoxText::Cancelled;
        look.boxTextColor = AppColors::red;
        look.buttonText = cancelled;
        look.buttonFill = AppColors::cancelKotTabColor;
        look.buttonTextColor = AppColors::white;
        break;
    default: // 4
        look.timer = Timer::None;
        look.titleFill = AppColors::cancelKotTabColor;
        look.boxFill = AppColors::cancelDpColor;
        look.boxText = BoxText::Cancelled;
        look.boxTextColor = AppColors::red;
        look.buttonText = cancelled;
        look.buttonFill = AppColors::cancelDpColor;
        look.buttonTextColor = AppColors::black;
        look.skipsCancelledTickets = true;
        break;
    }
    return look;
}

CardLook CardLook::expo(const QList<ExpoStation> &stations)
{
    CardLook look = live();
    // The expo reads the items' statuses and never sets them: marks, not selectors.
    look.statusBox = StatusBox::Fixed;
    look.boxText = BoxText::ItemStatus;
    look.expoStations = stations;
    return look;
}

QString CardLook::boxTextFor(const OrderList &ticket) const
{
    switch (boxText) {
    case BoxText::Pending: return QStringLiteral("Pending");
    case BoxText::FinalStatusWord:
        return WireWords::itemWord(WireWords::finalStatus(WireWords::orderKind(ticket.orderType)));
    case BoxText::Cancelled:
    case BoxText::ItemStatus: break;
    }
    return QStringLiteral("Cancelled");
}

quint64 CardLook::key() const
{
    return qHashMulti(0, int(timer), titleFill.rgba(), filledBody, sectionNameElided, int(detailDividers),
                      showsCancelledPart, int(statusBox), boxFill.rgba(), int(boxText), boxTextColor.rgba(),
                      buttonText.value_or(QString()), buttonText.has_value(), buttonFill.rgba(), buttonTextColor.rgba(),
                      interactive, skipsCancelledTickets, highlights.key(), expoStations.has_value(),
                      expoStations ? ExpoRules::stationsText(*expoStations) : QString());
}
