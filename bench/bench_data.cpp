// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_data.h"

#include "network/back_office_urls.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

// A set, non-empty environment variable wins over the path compiled in; an empty one counts as
// unset.
QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("KDS_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(KDS_BENCH_SOURCE_DIR) : fromEnvironment;
}

} // namespace

BenchData::BenchData()
{
    // Written back before the demo back office is made, so that later lookups and processes
    // inheriting this environment see the same folder, even when it came from the compiled-in
    // path.
    qputenv("KDS_SOURCE_DIR", sourceDir().toLocal8Bit());
    // The seed's accounts, shops and menu, but none of its orders.
    QFile seed(sourceDir() + QStringLiteral("/demo-backoffice/data/seed.json"));
    if (!seed.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + seed.fileName();
        return;
    }
    QJsonObject data = QJsonDocument::fromJson(seed.readAll()).object();
    data.insert(QStringLiteral("orders"), QJsonArray());
    const QString emptySeed = m_seedDir.filePath(QStringLiteral("seed.json"));
    QFile out(emptySeed);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(data).toJson()) < 0) {
        m_error = QStringLiteral("cannot write ") + emptySeed;
        return;
    }
    // Closing flushes what QFile still buffers, so a reader opening the file by its path finds all
    // of it.
    out.close();

    DemoBackOffice::Options options;
    options.extraArguments = {QStringLiteral("--seed"), emptySeed, QStringLiteral("--random-seed"),
                              QStringLiteral("7")};
    // Kept even when it did not start, since errorString() then asks it for the reason.
    m_demo = std::make_unique<DemoBackOffice>(options);
    if (!m_demo->isRunning())
        return;
}

// The constructor sets m_error only on paths that return before m_demo is made, so the two sources
// never compete; with neither, the string is empty.
QString BenchData::errorString() const
{
    return m_error.isEmpty() && m_demo ? m_demo->errorString() : m_error;
}

// The count only grows: a smaller one gives false, an equal one true without a request. With 50
// loaded, fillTo(300) asks for 250 and succeeds only if exactly 250 were created; otherwise
// m_loaded stays at 50. Needs a running back office, as m_demo is used unchecked.
bool BenchData::fillTo(int count)
{
    if (count <= m_loaded)
        return count == m_loaded;
    const QJsonObject answer = m_demo->loadTickets(shop, count - m_loaded, QStringLiteral("open"), false);
    if (answer.value(QStringLiteral("created")).toInt() != count - m_loaded)
        return false;
    m_loaded = count;
    return true;
}

QString BenchData::addOrder(bool notify)
{
    const QJsonObject answer = m_demo->createOrder(QJsonObject{
        {QStringLiteral("shop_id"), shop}, {QStringLiteral("tickets"), 1}, {QStringLiteral("notify"), notify}});
    // An answer without ids yields an empty string here, and then nothing is counted.
    const QString kotId = answer.value(QStringLiteral("kot_ids")).toArray().at(0).toString();
    // Counted so that a later fillTo() asks for one ticket fewer.
    if (!kotId.isEmpty())
        ++m_loaded;
    return kotId;
}

// Posts one item at a time and stops at the first failure, leaving the items before it marked. A
// ticket without sections gives true with no request sent.
bool BenchData::markAllReady(const OrderList &ticket) const
{
    QNetworkAccessManager network;
    for (const SectionData &section : ticket.sectionData.value_or(QList<SectionData>())) {
        for (const ItemList &item : section.itemList.value_or(QList<ItemList>())) {
            if (item.statusOrPending() == ItemStatus::Cancelled)
                continue;
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("kot_id"), ticket.kotId.value_or(QString()));
            query.addQueryItem(QStringLiteral("order_id"), ticket.orderId.value_or(QString()));
            query.addQueryItem(QStringLiteral("item_id"), item.itemId.value_or(QString()));
            query.addQueryItem(QStringLiteral("item_status"), QStringLiteral("2"));
            query.addQueryItem(QStringLiteral("shop_id"), shop);
            QUrl url(m_demo->backOfficeUrl() + QStringLiteral("/api/MenuMaster/updatePoskotOrder"));
            url.setQuery(query);
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            QNetworkReply *reply = network.post(request, QByteArrayLiteral("{}"));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            // The reply finishes through this thread's event loop, so connecting after the post
            // misses nothing; other events of the thread are delivered during the wait too.
            loop.exec();
            // Without an HTTP response the attribute is invalid and reads as 0, which counts as a
            // failure.
            const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            delete reply;
            if (!ok)
                return false;
        }
    }
    return true;
}

QList<ExpoStation> BenchData::stations()
{
    return {{QStringLiteral("Grill"), QStringLiteral("1,2,3")},
            {QStringLiteral("Cold Kitchen"), QStringLiteral("4,5,6")},
            {QStringLiteral("Bar"), QStringLiteral("7,8,9")},
            {QStringLiteral("Pastry"), QStringLiteral("10,11,12")}};
}

// Each call makes its own network manager, so no connection is reused from an earlier fetch;
// newOrderLatency times the whole call. The status is not checked: the body comes back whatever it
// was.
QByteArray BenchData::liveAnswer() const
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(BackOfficeUrls(m_demo->addresses()).liveOrders(shop))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}
