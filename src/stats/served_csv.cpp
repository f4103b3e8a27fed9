// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/served_csv.h"

#include "offline_store/file_handle.h"
#include "utils/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// More copies than anyone exports in a day; the bound only keeps a broken folder
// from turning the search into an endless loop.
constexpr int kMostCopies = 10000;

// The passing name of an export being written where the file system can't make a
// file without a name; only a crash leaves one behind.
const QString kPartialPrefix = QStringLiteral(".served-");
const QString kPartialSuffix = QStringLiteral(".partial");

// One copy of the program runs per user (the stores' lock), so a passing file
// found now is what a crash left: it goes.
void removeLeftovers(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({kPartialPrefix + QLatin1Char('*') + kPartialSuffix},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(folder + QLatin1Char('/') + name);
}

QString timeField(const std::optional<QDateTime> &time, const QString &unread)
{
    return time ? time->toString(kTimeFormat) : unread;
}

} // namespace

const QStringList &ServedCsv::columns()
{
    static const QStringList names = {
        QStringLiteral("kot_id"),   QStringLiteral("order_id"),      QStringLiteral("order_type"),
        QStringLiteral("table_no"), QStringLiteral("pos_user_name"), QStringLiteral("start"),
        QStringLiteral("end"),      QStringLiteral("seconds"),
    };
    return names;
}

QByteArray ServedCsv::text(const QList<FinishedTicket> &tickets)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString csv = columns().join(QLatin1Char(',')) + lineEnd;
    for (const FinishedTicket &finished : tickets) {
        const QStringList fields = {
            field(finished.kotId()),
            field(finished.orderId()),
            field(finished.orderType()),
            field(finished.tableNo()),
            field(finished.posUserName()),
            field(timeField(finished.start(), finished.unreadStart())),
            field(timeField(finished.end(), finished.unreadEnd())),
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
    if (const QString reason = PrivateFolder::make(folder); !reason.isEmpty())
        return {{}, QStringLiteral("cannot create the folder %1: %2").arg(folder, reason)};
    removeLeftovers(folder);

    int copy = 1;
    while (copy <= kMostCopies && QFileInfo::exists(folder + QLatin1Char('/') + fileName(day, copy)))
        ++copy;
    if (copy > kMostCopies)
        return {{}, QStringLiteral("too many exports of %1 in %2").arg(day.toString(Qt::ISODate), folder)};
    QString path = folder + QLatin1Char('/') + fileName(day, copy);

    // Written whole, and onto the disk, as a file without a name (or, where the file
    // system can't make one, under a hidden passing name); only then does it get its
    // own. A crash or a full disk leaves no half file under an export's name, and a
    // failed write removes the passing one. Made 0600, as the program's files are.
    QTemporaryFile file(folder + QLatin1Char('/') + kPartialPrefix + QStringLiteral("XXXXXX") + kPartialSuffix);
    if (!file.open())
        return {{}, QStringLiteral("cannot create %1: %2").arg(path, file.errorString())};
    if (file.write(text) != text.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return {{}, QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};

    for (; copy <= kMostCopies; ++copy) {
        path = folder + QLatin1Char('/') + fileName(day, copy);
        // This rename never replaces a file: one that appeared since the check
        // keeps its name and the export takes the next.
        if (file.rename(path)) {
            file.setAutoRemove(false);
            FileHandle::syncFolder(folder);
            return {path, {}};
        }
        if (!QFileInfo::exists(path))
            return {{}, QStringLiteral("cannot create %1: %2").arg(path, file.errorString())};
    }
    return {{}, QStringLiteral("too many exports of %1 in %2").arg(day.toString(Qt::ISODate), folder)};
}
