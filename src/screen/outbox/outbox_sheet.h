// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controller/outbox.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class KitchenSettings;
class QLabel;
class QTableWidget;
class SubmitButton;

// The sheet behind the header's "N changes waiting": every change that has not
// reached its service yet, oldest first, with its ticket, what it changes, how often
// it was tried, why the last try failed and how long ago the cook made it; and
// "Send now", which tries every waiting change again at once. A stuck change shows in
// red with "Try again" and "Discard" (which asks first); one the disk has not taken
// says so. It follows the outbox while it is open.
class OutboxSheet : public QWidget
{
    Q_OBJECT

public:
    // A long list shows this many rows and says how many more wait.
    static constexpr int maxRows = 200;

    // The question before a discard is answered with `kitchen`'s keys, read as they are
    // when it is asked; `kitchen` must outlive the sheet.
    OutboxSheet(Outbox *outbox, const KitchenSettings &kitchen, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    SubmitButton *sendNowButton() const { return m_sendNow; }
    // The actions of a stuck change's row; nullptr for other rows.
    SubmitButton *tryAgainButton(int row) const;
    SubmitButton *discardButton(int row) const;
    static constexpr int actionsColumn = 5;

    // "12 s", "4 min", "2 h 05 min".
    static QString ageText(qint64 milliseconds);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *title();
    QTableWidget *changeTable();
    QLabel *moreLine();
    SubmitButton *sendNow();
    void refresh();
    // The row's "Try again" and "Discard" for the change `id`, or none.
    void placeActions(int row, const Outbox::Entry *stuck);
    void askToDiscard(quint64 id, const QString &what);

    QPointer<Outbox> m_outbox;
    const KitchenSettings &m_kitchen;
    QLabel *m_title = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_more = nullptr;
    SubmitButton *m_sendNow = nullptr;
    // Changes can come and go by the hundred while the sheet is open; the table
    // follows them at most a few times a second, and its ages every second.
    QTimer m_refresh;
};
