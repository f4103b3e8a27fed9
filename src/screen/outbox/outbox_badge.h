// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPointer>

class Outbox;

// "3 changes waiting" in amber in the home screen's header, for as long as the
// outbox holds changes that have not reached their service; hidden when it is empty.
// Red when one of them is stuck; red with "Changes are not being saved" while the
// disk refuses them, so that nobody switches the screen off unaware. A tap opens the
// list of them.
class OutboxBadge : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OutboxBadge(Outbox *outbox, QWidget *parent = nullptr);

    // "1 change waiting", "N changes waiting".
    static QString caption(qsizetype count);
    // In English; the badge shows it in the screens' language.
    static inline const QString notSavedCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("OutboxBadge", "Changes are not being saved"));

    // Red: a change is stuck or not saved.
    bool isAlarming() const { return m_alarming; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<Outbox> m_outbox;
    bool m_alarming = false;
};
