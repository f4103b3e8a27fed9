// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/served_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// More copies than anyone exports in a day; the bound only keeps a broken folder
// from turning the search into an endless loop.
constexpr int kMostCopies = 10000;

QString timeField(const std::optional<QDateTime> &time, const std::optional<QString> &text)
{
    return time ? time->toString(kTimeFormat) : text.value_or(QString());
}

} // namespace

const QStringList &ServedCsv::columns()
{
    static const QStringList names = {
        QStringLiteral("kot_id"),        QStringLiteral("order_id"), QStringLiteral("order_type"),
        QStringLiteral("table_no"),      QStringLiteral("pos_user_name"), QStringLiteral("start"),
        QStringLiteral("end"),           QStringLiteral("seconds"),
    };
    return names;
}

QByteArray ServedCsv::text(const QList<FinishedTicket> &tickets)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString csv = columns().join(QLatin1Char(',')) + lineEnd;
    for (const FinishedTicket &finished : tickets) {
        const OrderList &ticket = finished.ticket();
        const QStringList fields = {
            field(ticket.kotId.value_or(QString())),
            field(ticket.orderId.value_or(QString())),
            field(ticket.orderType.value_or(QString())),
            field(ticket.tableNo.value_or(QString())),
            field(ticket.posUserName.value_or(QString())),
            field(timeField(finished.start(), ticket.kotStartTime)),
            field(timeField(finished.end(), ticket.kotEndTime)),
            finished.seconds() ? QString::number(*finished.seconds()) : QString(),
        };
        csv += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return csv.toUtf8();
}

QString ServedCsv::field(const QString &value)
{
    QString text = value;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    const bool needsQuotes = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                             || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!needsQuotes)
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ServedCsv::fileName(const QDate &day, int copy)
{
    const QString stem = QStringLiteral("served-") + day.toString(QStringLiteral("yyyy-MM-dd"));
    return (copy <= 1 ? stem : stem + QLatin1Char('-') + QString::number(copy)) + QStringLiteral(".csv");
}

ServedCsv::Written ServedCsv::write(const QString &dataFolder, const QDate &day, const QByteArray &text)
{
    const QString folder = dataFolder + QStringLiteral("/exports");
    if (!QDir().mkpath(folder))
        return {{}, QStringLiteral("cannot create the folder %1").arg(folder)};
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const QString path = folder + QLatin1Char('/') + fileName(day, copy);
        if (QFileInfo::exists(path))
            continue;
        // NewOnly refuses a file that appeared since the check: never replace one.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return {{}, QStringLiteral("cannot create %1: %2").arg(path, file.errorString())};
        }
        if (file.write(text) != text.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.remove();
            return {{}, QStringLiteral("cannot write %1: %2").arg(path, reason)};
        }
        file.close();
        return {path, {}};
    }
    return {{}, QStringLiteral("too many exports of %1 in %2").arg(day.toString(Qt::ISODate), folder)};
}
