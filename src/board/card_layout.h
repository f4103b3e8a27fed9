// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/card_geometry.h"
#include "board/card_look.h"
#include "board/category_filter.h"

class CardMetrics;
class ItemList;
class OrderList;
class SectionData;

// Lays a ticket card out for one column width, from the ticket record, the board's
// look and categories and the card's fonts: no widgets, no painting. The card's
// parts (timer strip, title strip, heading row, section blocks with their tabs,
// item rows, detail lines and dividers, ticket button) sit where the card of
// widgets put them: the same margins and spacings, shared by the same box rules
// (see BoxMath).
class CardLayout
{
public:
    // Whether a board with this look and categories shows the ticket at all.
    static bool isShown(const CardLook &look, const CategoryFilter &filter, const OrderList &ticket);
    static CardGeometry compute(const OrderList &ticket, const CardLook &look, const CategoryFilter &filter,
                                const CardMetrics &metrics, int width);

    // The timer strip's fixed size: wide enough for "00:00:00", so that it never
    // changes as the count grows.
    static QSize timerStripSize(const CardMetrics &metrics);

private:
    CardLayout(const OrderList &ticket, const CardLook &look, const CategoryFilter &filter, const CardMetrics &metrics);

    int timerContainer(int width);
    int kotTitle(int left, int top, int width);
    int kotHeading(int left, int top, int width);
    // The expo's band for a ticket all ready; nothing otherwise.
    int readyBanner(int left, int top, int width);
    // The expo's tab text: the section's station and its progress.
    QString stationLabel(const SectionData &section) const;
    int kotInfo(const SectionData &section, int sectionIndex, int left, int top, int width);
    int orderType(const SectionData &section, int sectionIndex, int left, int top, int width);
    int orderCard(const ItemList &item, int sectionIndex, int itemIndex, int left, int top, int width);
    int itemValue(const QString &text, int sectionIndex, int itemIndex, int left, int top, int width);
    // A detail line holding one of the kitchen's highlight words.
    int highlightedValue(const QString &text, int sectionIndex, int itemIndex, int left, int top, int width);
    int itemDivider(int sectionIndex, int itemIndex, int left, int top, int width);
    int ticketButton(int left, int top, int width);
    // The item's choice and customisation lines, each run through `add`; how many there were.
    int detailLines(const ItemList &item,
                    const std::function<void(const QString &line, bool customisation)> &add) const;

    CardRun &add(CardPart part, const QRect &rect, int sectionIndex = -1, int itemIndex = -1);

    const OrderList &m_ticket;
    const CardLook &m_look;
    const CategoryFilter &m_filter;
    const CardMetrics &m_metrics;
    CardGeometry m_geometry;
    // The selectors' rings, painted over them once every other run is laid out.
    QList<CardRun> m_rings;
    // The expo's view of the ticket (only with the expo's look).
    QList<StationProgress> m_progress;
    bool m_allReady = false;
};
