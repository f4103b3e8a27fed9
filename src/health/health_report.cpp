// SPDX-License-Identifier: GPL-3.0-or-later
#include "health/health_report.h"

#include <QDateTime>
#include <QJsonValue>
#include <algorithm>

namespace {

// The states metrics() writes a sample for, in this order. If one were left out, the link being in
// it would show as 0 for all the others.
constexpr LiveLinkStatus::State kStates[] = {
    LiveLinkStatus::State::Connecting,   LiveLinkStatus::State::Live,    LiveLinkStatus::State::NotLoading,
    LiveLinkStatus::State::Reconnecting, LiveLinkStatus::State::Offline, LiveLinkStatus::State::Paused,
};

// Drops the fraction rather than rounding: 1999 ms is 1 second.
qint64 wholeSeconds(qint64 ms)
{
    return ms / 1000;
}

// Null keeps "no value yet" apart from an age of 0 seconds.
QJsonValue secondsOrNull(const std::optional<qint64> &ms)
{
    return ms ? QJsonValue(wholeSeconds(*ms)) : QJsonValue(QJsonValue::Null);
}

// A label value with the exposition format's three escapes.
QByteArray labelValue(const QString &text)
{
    // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are all above the
    // ASCII range, so none can be mistaken for a quote, backslash or newline.
    QByteArray escaped;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\n': escaped += "\\n"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Writes one family at a time, its HELP and TYPE lines before its samples.
class MetricsText
{
public:
    // Writes only the family's header. Its samples must follow under the same name before the next
    // family begins.
    void gauge(const char *name, const char *help) { family(name, help); }

    // Gives a line such as kds_healthy 1, or name{labels} value. The labels go in as they are, so
    // the caller quotes them and passes their values through labelValue().
    void sample(const char *name, qint64 value, const QByteArray &labels = {})
    {
        m_text += name;
        if (!labels.isEmpty())
            m_text += '{' + labels + '}';
        m_text += ' ' + QByteArray::number(value) + '\n';
    }

    // Seconds with their milliseconds.
    void sampleMs(const char *name, qint64 ms)
    {
        // A negative value would put a minus sign into the fraction as well.
        ms = std::max<qint64>(0, ms);
        m_text += name;
        // The remainder is padded to three digits: 12045 becomes 12.045, where without padding it
        // would read 12.45.
        m_text +=
            ' ' + QByteArray::number(ms / 1000) + '.' + QByteArray::number(ms % 1000).rightJustified(3, '0') + '\n';
    }

    // A gauge with one sample, or none at all when the figure has no value.
    void optionalGauge(const char *name, const char *help, const std::optional<qint64> &value)
    {
        // Without a value the header is left out too, so the scraper sees no family at all instead
        // of a misleading 0.
        if (!value)
            return;
        family(name, help);
        sample(name, *value);
    }

    QByteArray text() const { return m_text; }

private:
    void family(const char *name, const char *help)
    {
        // The help text is written unescaped, so it must hold no backslash or line break.
        m_text += QByteArray("# HELP ") + name + ' ' + help + '\n';
        m_text += QByteArray("# TYPE ") + name + " gauge\n";
    }

    QByteArray m_text;
};

// Converts the unit but passes an absent value on as absent, which optionalGauge() relies on to
// skip the family.
std::optional<qint64> seconds(const std::optional<qint64> &ms)
{
    return ms ? std::optional(wholeSeconds(*ms)) : std::nullopt;
}

} // namespace

// Both the JSON and the metrics label use these names, so changing one changes what the monitoring
// has to match. The switch has no default, which lets a compiler warn about an unhandled state; a
// value outside the enumerators gives an empty string.
QString HealthReport::stateName(LiveLinkStatus::State state)
{
    switch (state) {
    case LiveLinkStatus::State::Connecting: return QStringLiteral("connecting");
    case LiveLinkStatus::State::Live: return QStringLiteral("live");
    case LiveLinkStatus::State::NotLoading: return QStringLiteral("not_loading");
    case LiveLinkStatus::State::Reconnecting: return QStringLiteral("reconnecting");
    case LiveLinkStatus::State::Offline: return QStringLiteral("offline");
    case LiveLinkStatus::State::Paused: return QStringLiteral("paused");
    }
    return {};
}

QJsonObject HealthReport::json(const HealthFigures &figures)
{
    // "since" is written in UTC with milliseconds, while "seconds" is cut to whole ones: 59999 ms
    // is given as 59.
    const QJsonObject liveLink{
        {QStringLiteral("state"), stateName(figures.linkState)},
        {QStringLiteral("since"),
         QDateTime::fromMSecsSinceEpoch(figures.linkStateSinceMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {QStringLiteral("seconds"), wholeSeconds(figures.linkStateForMs)},
    };
    const QJsonObject outbox{
        {QStringLiteral("changes"), qint64(figures.outboxChanges)},
        {QStringLiteral("oldestChangeAgeSeconds"), secondsOrNull(figures.oldestChangeAgeMs)},
        {QStringLiteral("stuckChanges"), qint64(figures.stuckChanges)},
        {QStringLiteral("unsavedChanges"), qint64(figures.unsavedChanges)},
    };
    // Every key is present in every answer; a figure without a value is null, so readers need not
    // test for missing keys.
    return QJsonObject{
        {QStringLiteral("healthy"), figures.healthy()},
        {QStringLiteral("version"), figures.version},
        {QStringLiteral("liveLink"), liveLink},
        {QStringLiteral("lastLiveFetchAgeSeconds"), secondsOrNull(figures.lastLiveFetchAgeMs)},
        {QStringLiteral("outbox"), outbox},
        {QStringLiteral("uptimeSeconds"), wholeSeconds(figures.uptimeMs)},
        {QStringLiteral("residentMemoryBytes"),
         figures.residentMemoryBytes ? QJsonValue(*figures.residentMemoryBytes) : QJsonValue(QJsonValue::Null)},
    };
}

// The text is built strictly in call order, so each gauge() must stay directly ahead of its own
// samples.
QByteArray HealthReport::metrics(const HealthFigures &figures)
{
    MetricsText text;
    text.gauge("kds_build_info", "The program's version, as a label; always 1.");
    // A sample's value can only be a number, so the version travels as a label on a constant 1.
    text.sample("kds_build_info", 1, "version=\"" + labelValue(figures.version) + '"');

    text.gauge("kds_healthy", "1 while GET /health answers 200, 0 while it answers 503.");
    text.sample("kds_healthy", qint64(figures.healthy() ? 1 : 0));

    text.gauge("kds_live_link_state", "The live link's state: 1 for the state it is in, 0 for the others.");
    // One sample per state, so a change of state moves the 1 to another series instead of changing
    // a number's meaning.
    for (const LiveLinkStatus::State state : kStates) {
        text.sample("kds_live_link_state", qint64(state == figures.linkState ? 1 : 0),
                    "state=\"" + labelValue(stateName(state)) + '"');
    }
    text.gauge("kds_live_link_state_since_timestamp_seconds",
               "When the live link entered its state, in seconds since the epoch.");
    // The one figure written with its milliseconds; the ages and the uptime are in whole seconds.
    text.sampleMs("kds_live_link_state_since_timestamp_seconds", figures.linkStateSinceMs);
    text.gauge("kds_live_link_state_seconds", "How long the live link has been in its state.");
    text.sample("kds_live_link_state_seconds", wholeSeconds(figures.linkStateForMs));
    text.optionalGauge("kds_live_fetch_age_seconds", "Time since the last successful fetch of the live list.",
                       seconds(figures.lastLiveFetchAgeMs));

    text.gauge("kds_outbox_changes", "Changes the kitchen made that wait to be delivered.");
    text.sample("kds_outbox_changes", figures.outboxChanges);
    text.optionalGauge("kds_outbox_oldest_change_age_seconds", "Time since the oldest waiting change was made.",
                       seconds(figures.oldestChangeAgeMs));
    text.gauge("kds_outbox_stuck_changes", "Waiting changes that have failed for the stuck time or longer.");
    text.sample("kds_outbox_stuck_changes", figures.stuckChanges);
    text.gauge("kds_outbox_unsaved_changes", "Waiting changes that only memory holds: the disk did not take them.");
    text.sample("kds_outbox_unsaved_changes", figures.unsavedChanges);

    text.gauge("kds_uptime_seconds", "Time since the program started.");
    text.sample("kds_uptime_seconds", wholeSeconds(figures.uptimeMs));
    text.optionalGauge("kds_resident_memory_bytes", "The program's resident memory.", figures.residentMemoryBytes);
    return text.text();
}
