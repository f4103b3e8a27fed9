// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class LiveLinkStatus;

// The header's answer to "is this screen live?": a coloured dot and the state in a
// word ("Live", "Reconnecting · 12 s", "Offline" …), and under it, in small type,
// when the live list was last fetched. Paints what the status holds, whenever it
// changes; its width is fixed, so the header does not shift as the seconds count.
class LiveLinkChip : public QWidget
{
    Q_OBJECT

public:
    explicit LiveLinkChip(LiveLinkStatus *status, QWidget *parent = nullptr);

    QString caption() const;
    QString updatedCaption() const;
    QColor dotColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<LiveLinkStatus> m_status;
};
