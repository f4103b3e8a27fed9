// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QSize>
#include <QStringList>
#include <functional>

// What a card's layout measures with: the card's two text fonts and the size of a
// status selector (a control of the widget toolkit, so the board measures it and
// hands the answer in). `epoch` names this set of measures: layouts made with one
// epoch are not reused with another. `textPercent` is the size the fonts were made
// at; the card's fixed-size parts (the ticket button) grow with it. `locale` writes
// the start times.
class CardMetrics
{
public:
    // The size of a selector offering `choices` and showing `shown`.
    using SelectorSizer = std::function<QSize(const QStringList &choices, const QString &shown)>;

    CardMetrics(const QFont &plain, const QFont &bold, SelectorSizer selectorSize, quint64 epoch = 0,
                int textPercent = 100, const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates));

    const QFont &plain() const { return m_plain; }
    const QFont &bold() const { return m_bold; }
    const QFontMetrics &plainMetrics() const { return m_plainMetrics; }
    const QFontMetrics &boldMetrics() const { return m_boldMetrics; }
    QSize selectorSize(const QStringList &choices, const QString &shown) const;
    quint64 epoch() const { return m_epoch; }
    // A length of the card at 100 % text, at this text size.
    int scaled(int pixels) const { return pixels * m_textPercent / 100; }

    // The heading row's start time ("2:05 PM"), kept per start-time text: reading and
    // formatting a date costs far more than laying the rest of a card out.
    QString headingTime(const QString &startText) const;

private:
    QFont m_plain;
    QFont m_bold;
    QFontMetrics m_plainMetrics;
    QFontMetrics m_boldMetrics;
    SelectorSizer m_selectorSize;
    quint64 m_epoch;
    int m_textPercent;
    QLocale m_locale;
    mutable QHash<QString, QString> m_headingTimes;
};
