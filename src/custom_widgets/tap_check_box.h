// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A check box that a fingertip can't miss: at least as high as a fingertip needs, and
// a tap anywhere on it toggles it, not only on its box and text.
class TapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TapCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
};
