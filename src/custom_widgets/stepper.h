// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// A number between two round "−" and "+" buttons: big enough to hit with a finger
// on a kitchen screen, and held down it keeps counting. The value is shown through
// a text function ("15 min", "Off" …).
class Stepper : public QWidget
{
    Q_OBJECT

public:
    using Text = std::function<QString(int value)>;

    // `name` names the value for assistive technology and the buttons' names.
    Stepper(const QString &name, int min, int max, int step, Text text, QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Brought into range; valueChanged only when it moved.
    void setValue(int value);
    QString text() const;
    QToolButton *lessButton() const { return m_less; }
    QToolButton *moreButton() const { return m_more; }

Q_SIGNALS:
    void valueChanged(int value);

private:
    QToolButton *stepButton(const QString &symbol, const QString &name);
    void showValue();

    QString m_name;
    int m_min;
    int m_max;
    int m_step;
    int m_value;
    Text m_text;
    QToolButton *m_less;
    QToolButton *m_more;
    QLabel *m_label;
};
