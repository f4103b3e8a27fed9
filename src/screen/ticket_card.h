// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/card_look.h"
#include "screen/category_filter.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class ItemList;
class OrderList;
class SectionData;
class TimerStrip;
class QBoxLayout;

// One ticket as a tile of a board: the timer strip and, below it, the card body
// (title strip, heading row, section blocks, ticket button). The boards differ only
// by the CardLook they hand in.
//
// The tile outlives the records it shows: a refetch hands it the fresh record of the
// same ticket (bind), and its body is built again only when what it shows changed.
class TicketCard : public QWidget
{
    Q_OBJECT

public:
    TicketCard(std::shared_ptr<OrderList> ticket, const CardLook &look, const CategoryFilter &filter,
               QWidget *parent = nullptr);
    ~TicketCard() override;

    // The identity of a ticket across refetches: its "kot_id" and "order_id".
    static QString ticketKey(const OrderList &ticket);
    // Applies what drawing a card changes on its ticket (the live board moves a ticket
    // with a ready item to "Complete"). Run before fingerprint().
    static void prepare(const CardLook &look, OrderList &ticket);
    // Everything on the ticket that the card shows, as one text: equal texts draw equal cards.
    static QString fingerprint(const OrderList &ticket);

    const std::shared_ptr<OrderList> &ticket() const { return m_ticket; }
    const QString &shownFingerprint() const { return m_fingerprint; }
    TimerStrip *timerStrip() const { return m_timerStrip; }
    QWidget *body() const { return m_body; }

    // Shows a fresh record of the same ticket whose content is unchanged.
    void bind(std::shared_ptr<OrderList> ticket, const QString &fingerprint);
    // Shows a record whose content differs: the body is built again.
    void rebuild(std::shared_ptr<OrderList> ticket, const QString &fingerprint);
    // The board's look or categories changed.
    void restyle(const CardLook &look, const CategoryFilter &filter);

Q_SIGNALS:
    // The live board's controls; what they do belongs to the board's actions.
    void itemStatusChosen(const std::shared_ptr<OrderList> &ticket, int sectionIndex, int itemIndex,
                          const QString &status);
    void ticketButtonTapped(const std::shared_ptr<OrderList> &ticket);

private:
    void buildBody();

    QWidget *timerContainer();
    QWidget *kotTitle();
    QWidget *kotHeading();
    QWidget *kotInfo(const SectionData &section, int sectionIndex);
    QWidget *orderType(const SectionData &section);
    QWidget *orderCard(const ItemList &item, int sectionIndex, int itemIndex);
    QWidget *quantityText(const ItemList &item, bool cancelMark);
    QWidget *cancelRow(qint64 remaining, qint64 cancelled);
    QWidget *statusBox(const ItemList &item, int sectionIndex, int itemIndex);
    QWidget *itemValue(const QString &text);
    QWidget *itemDivider();
    QWidget *ticketButton();
    // Adds the item's choice and customisation lines; returns how many it added.
    int addDetailLines(QBoxLayout *block, const ItemList &item);

    std::shared_ptr<OrderList> m_ticket;
    CardLook m_look;
    CategoryFilter m_filter;
    QString m_fingerprint;
    TimerStrip *m_timerStrip = nullptr;
    QPointer<QWidget> m_body;
};
