// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/card_metrics.h"

#include "utils/date_utility.h"

namespace {
// Enough for a day of tickets; more are forgotten rather than kept for good.
constexpr qsizetype kMaxHeadingTimes = 4096;
} // namespace

CardMetrics::CardMetrics(const QFont &plain, const QFont &bold, SelectorSizer selectorSize, quint64 epoch,
                         int textPercent, const QLocale &locale)
    : m_plain(plain)
    , m_bold(bold)
    , m_plainMetrics(plain)
    , m_boldMetrics(bold)
    , m_selectorSize(std::move(selectorSize))
    , m_epoch(epoch)
    , m_textPercent(textPercent)
    , m_locale(locale)
{
}

QSize CardMetrics::selectorSize(const QStringList &choices, const QString &shown) const
{
    return m_selectorSize ? m_selectorSize(choices, shown) : QSize();
}

QString CardMetrics::headingTime(const QString &startText) const
{
    const auto known = m_headingTimes.constFind(startText);
    if (known != m_headingTimes.cend())
        return *known;
    if (m_headingTimes.size() >= kMaxHeadingTimes)
        m_headingTimes.clear();
    // A start time that can't be read shows no time.
    const QString time =
        DateUtility::getFormattedDate(DateUtility::readStartTime(startText), QStringLiteral("jm"), m_locale);
    m_headingTimes.insert(startText, time);
    return time;
}
