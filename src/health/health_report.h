// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "health/health_figures.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The health figures written for the monitoring: as a JSON object for people and
// simple checks, and in the Prometheus text exposition format for a scraper. Both
// carry the same figures; a figure that has no value yet (no fetch so far, an empty
// outbox) is null in the JSON and left out of the metrics.
class HealthReport
{
public:
    static inline const QByteArray metricsContentType = QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8");

    static QJsonObject json(const HealthFigures &figures);
    static QByteArray metrics(const HealthFigures &figures);

    // "connecting", "live", "not_loading", "reconnecting", "offline", "paused".
    static QString stateName(LiveLinkStatus::State state);
};
