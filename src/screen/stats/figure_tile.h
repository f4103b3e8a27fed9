// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// One figure of the statistics page in large type, with its caption above and an
// optional note below (the ticket a figure belongs to).
class FigureTile : public QFrame
{
    Q_OBJECT

public:
    FigureTile(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    void setFigure(const QString &value, const QString &note = {});
    QString value() const;
    QString note() const;

protected:
    // The tile's ground and outline, in the window's theme.
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value;
    QLabel *m_note;
};
