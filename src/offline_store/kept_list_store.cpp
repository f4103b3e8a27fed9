// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/kept_list_store.h"

#include "offline_store/file_handle.h"
#include "offline_store/frame_codec.h"
#include "utils/console.h"
#include "utils/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps one checksummed file per board and does its disk work in tasks on m_queue. keep() leaves a
// list in m_waiting, from which writeWaiting() takes it on the queue's thread, so m_mutex guards
// that map; reportWritten() then gets the outcome. Recalls and removals pass through the same
// queue and so take their turn behind writes already under way. headerOf() and decode() are two
// sides of one format and must change together: a file that fails one of decode()'s checks is
// reported and treated as no list.
const QByteArray kFirstLine = QByteArrayLiteral("RavelmoorKDS kept list 1\n");
const QString kSuffix = QStringLiteral(".list");
const QString kPartialSuffix = QStringLiteral(".partial");

// Far more than any list the program reads (answers stop at 64 MiB): a length field
// past it is damage, not a list.
constexpr qint64 kLongestFile = qint64(80) * 1024 * 1024;

// The board "orders" gets ".orders.list.partial", in the same folder as the final file so that the
// rename stays within one file system.
QString partialPathOf(const QString &folder, const QString &board)
{
    return folder + QStringLiteral("/.") + board + kSuffix + kPartialSuffix;
}

// The numbers are written as strings because decode() reads them with toString() and would refuse
// bare JSON numbers. Compact JSON holds no raw line break, even when a value contains one, so the
// '\n' added here is the first after kFirstLine and marks the header's end for decode().
QByteArray headerOf(const KeptList &list)
{
    const QJsonObject header{
        {QStringLiteral("shop"), list.shopId},
        {QStringLiteral("terminal"), list.terminal},
        {QStringLiteral("fetchedAt"), QString::number(list.fetchedAtMs)},
        {QStringLiteral("contentType"), QString::fromLatin1(list.contentType)},
        {QStringLiteral("length"), QString::number(list.body.size())},
        {QStringLiteral("crc32"), QString::number(FrameCodec::checksum(list.body))},
    };
    return kFirstLine + QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
}

struct Decoded
{
    std::optional<KeptList> list;
    // Why the file is not a kept list.
    QString problem;
};

Decoded decode(const QByteArray &bytes)
{
    if (!bytes.startsWith(kFirstLine))
        return {std::nullopt, QStringLiteral("it is not a kept list")};
    const qsizetype headerEnd = bytes.indexOf('\n', kFirstLine.size());
    if (headerEnd < 0)
        return {std::nullopt, QStringLiteral("its header is cut short")};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.constData() + kFirstLine.size(), headerEnd - kFirstLine.size()));
    const QJsonObject header = document.object();
    bool numbers = true;
    // One bad number clears the shared flag, so a single test below covers all three fields. A
    // missing field reads as an empty string, which toLongLong() refuses; negative numbers are
    // refused as well.
    const auto number = [&header, &numbers](const char *key) {
        bool ok = false;
        const qint64 value = header.value(QLatin1String(key)).toString().toLongLong(&ok);
        numbers = numbers && ok && value >= 0;
        return value;
    };
    KeptList list;
    list.shopId = header.value(QStringLiteral("shop")).toString();
    list.terminal = header.value(QStringLiteral("terminal")).toString();
    list.fetchedAtMs = number("fetchedAt");
    list.contentType = header.value(QStringLiteral("contentType")).toString().toLatin1();
    const qint64 length = number("length");
    const qint64 crc = number("crc32");
    if (!document.isObject() || !numbers || !header.value(QStringLiteral("shop")).isString()
        || !header.value(QStringLiteral("terminal")).isString())
        return {std::nullopt, QStringLiteral("its header can't be read")};
    // Everything after the header's line break: 200 bytes with headerEnd at 149 leave 50. The
    // match must be exact, so a shortened or lengthened file is refused before its checksum is
    // worked out.
    const qint64 bodyLength = bytes.size() - headerEnd - 1;
    if (bodyLength != length)
        return {std::nullopt,
                QStringLiteral("it holds %1 bytes of list, its header says %2").arg(bodyLength).arg(length)};
    list.body = bytes.sliced(headerEnd + 1);
    if (FrameCodec::checksum(list.body) != quint32(crc))
        return {std::nullopt, QStringLiteral("its checksum does not match")};
    return {std::move(list), {}};
}

struct Recall
{
    std::optional<KeptList> list;
    // The console line for a file that is there but not shown; empty otherwise.
    QString ignored;
};

// exists() follows links, so a dangling one would pass for nothing kept; the isSymLink() test
// sends it on to the open, whose failure is reported. The later refusals return no list and a line
// to print, and leave the file in place.
Recall readKept(const QString &path, const QString &shopId, const QString &terminal)
{
    // Nothing kept yet is no news.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    QString error;
    FileHandle file = FileHandle::open(path, O_RDONLY, &error);
    if (!file.isOpen()) {
        return {std::nullopt, QStringLiteral("Kept list %1 ignored: it can't be opened: %2").arg(path, error)};
    }
    qint64 size = 0;
    if (error = file.size(&size); !error.isEmpty())
        return {std::nullopt, QStringLiteral("Kept list %1 ignored: %2").arg(path, error)};
    if (size > kLongestFile)
        return {std::nullopt, QStringLiteral("Kept list %1 ignored: it is %2 bytes long").arg(path).arg(size)};
    QByteArray bytes;
    if (error = file.readAt(0, size, &bytes); !error.isEmpty())
        return {std::nullopt, QStringLiteral("Kept list %1 ignored: %2").arg(path, error)};
    Decoded decoded = decode(bytes);
    if (!decoded.list)
        return {std::nullopt, QStringLiteral("Kept list %1 ignored: %2").arg(path, decoded.problem)};
    if (decoded.list->shopId != shopId || decoded.list->terminal != terminal) {
        return {std::nullopt,
                QStringLiteral("Kept list %1 ignored: it was kept for shop %2, terminal %3")
                    .arg(path, Console::quoted(decoded.list->shopId), Console::quoted(decoded.list->terminal))};
    }
    return {std::move(decoded.list), {}};
}

QString write(const QString &folder, const QString &board, const KeptList &list)
{
    if (const QString reason = PrivateFolder::make(folder); !reason.isEmpty())
        return QStringLiteral("the folder %1 can't be made: %2").arg(folder, reason);
    const QString partial = partialPathOf(folder, board);
    const QByteArray partialName = QFile::encodeName(partial);
    // What a crash left under the passing name goes; the new one is made afresh, 0600.
    ::unlink(partialName.constData());
    QString error;
    // O_EXCL makes the open fail if something still holds the name, so the list is not written
    // into an existing file or through a link.
    FileHandle file = FileHandle::open(partial, O_WRONLY | O_CREAT | O_EXCL, &error);
    if (file.isOpen()) {
        const QByteArray header = headerOf(list);
        error = file.writeAt(0, header);
        if (error.isEmpty())
            error = file.writeAt(header.size(), list.body);
        // Synced before the rename: otherwise a power cut could leave the final name on a file
        // whose bytes never reached the disk.
        if (error.isEmpty())
            error = file.syncData();
        file.close();
        if (error.isEmpty()
            && std::rename(partialName.constData(), QFile::encodeName(folder + QLatin1Char('/') + board + kSuffix))
                   != 0)
            error = FileHandle::reason(errno);
    }
    if (!error.isEmpty()) {
        ::unlink(partialName.constData());
        return error;
    }
    // Best effort: without it a power cut may bring back the list before, which is
    // just as whole.
    FileHandle::syncFolder(folder);
    return {};
}

// Returns the names that could not be removed, empty on success; a missing folder counts as
// success.
QString removeEvery(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList failed;
    const QStringList patterns = {QStringLiteral("*") + kSuffix, QStringLiteral(".*") + kSuffix + kPartialSuffix};
    // The second pattern finds partial files left by a crash; their leading dot is why Hidden is
    // needed.
    const QStringList names = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!dir.remove(name))
            failed.append(name);
    }
    FileHandle::syncFolder(folder);
    return failed.isEmpty() ? QString() : failed.join(QStringLiteral(", "));
}

} // namespace

KeptListStore::KeptListStore(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_folder(dataFolder + QLatin1Char('/') + folderName)
    , m_queue(this)
{
}

// Waits while m_mutex and m_waiting still exist, because queued writes use them through this
// object.
KeptListStore::~KeptListStore()
{
    // The tasks still queued run now; their answers to this object are dropped.
    m_queue.waitForIdle();
}

QString KeptListStore::pathOf(const QString &board) const
{
    return m_folder + QLatin1Char('/') + board + kSuffix;
}

// Lists A, B and C handed over before the first write starts share one task, which writes C. If A
// has already been taken, B finds no entry and queues a second task.
void KeptListStore::keep(const QString &board, const KeptList &list)
{
    static const QRegularExpression boardName(QStringLiteral("^[a-z0-9-]+$"));
    Q_ASSERT(boardName.match(board).hasMatch());
    bool queued;
    {
        // The look and the insert share one lock. Otherwise the write thread could take the entry
        // between them, and the new list would wait with no task to write it.
        const QMutexLocker locker(&m_mutex);
        queued = m_waiting.contains(board);
        m_waiting.insert(board, list);
    }
    // A write already queued for the board takes this list when it starts.
    if (queued)
        return;
    m_queue.run([this, board] { return writeWaiting(board); },
                [this, board](const std::optional<QString> &error) {
                    if (error)
                        reportWritten(board, *error);
                });
}

std::optional<QString> KeptListStore::writeWaiting(const QString &board)
{
    KeptList list;
    {
        // Held only while the list is moved out, so keep() does not wait for the disk.
        const QMutexLocker locker(&m_mutex);
        auto it = m_waiting.find(board);
        // Removed since it was queued.
        if (it == m_waiting.end())
            return std::nullopt;
        list = std::move(it.value());
        m_waiting.erase(it);
    }
    return write(m_folder, board, list);
}

// For a board whose writes fail, fail, succeed and fail, the console gets a line for the first and
// the fourth, while written() is emitted all four times. A board not seen before starts as not
// failing.
void KeptListStore::reportWritten(const QString &board, const QString &error)
{
    bool &failing = m_failing[board];
    if (!error.isEmpty() && !failing)
        Console::line(QStringLiteral("The list of the board %1 can't be kept in %2: %3").arg(board, m_folder, error));
    failing = !error.isEmpty();
    emit written(board, error);
}

void KeptListStore::recall(const QString &board, const QString &shopId, const QString &terminal, Recalled recalled)
{
    // The task carries its own copies of the path, shop and terminal, so it reads nothing from
    // this object while on the other thread.
    m_queue.run([path = pathOf(board), shopId, terminal] { return readKept(path, shopId, terminal); },
                [recalled = std::move(recalled)](const Recall &recall) {
                    if (!recall.ignored.isEmpty())
                        Console::line(recall.ignored);
                    recalled(recall.list);
                });
}

void KeptListStore::removeAll()
{
    {
        const QMutexLocker locker(&m_mutex);
        m_waiting.clear();
    }
    // Queued like the writes, so one that has already taken its list finishes first and its file
    // is then removed with the rest.
    m_queue.run([folder = m_folder] { return removeEvery(folder); },
                [folder = m_folder](const QString &failed) {
                    if (!failed.isEmpty())
                        Console::line(QStringLiteral("Kept lists in %1 could not be removed: %2").arg(folder, failed));
                });
}
