// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json_type_error.h"
#include "model/kot_model.h"
#include "model/kot_model_reader.h"
#include "status/wire_words.h"
#include "status_names.h"

#include <QJsonDocument>
#include <QTest>

// Ticket-list answers are read strictly and written back in the back office's key order.
class TestKotModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot whose name ends in _data first and then calls the slot of the same name
    // once for each row, so the two names must stay in step. The slots of this class share no
    // state; each test builds its models from its own text.
    void readAnswer_data();
    void readAnswer();
    void freshTicketKeepsFieldsAndStartsWorkingFields();
    void writeBack_data();
    void writeBack();
    void itemStatusIsReadOnce_data();
    void itemStatusIsReadOnce();
    void quickReaderReadsAsTheGeneralRoad_data();
    void quickReaderReadsAsTheGeneralRoad();
};

namespace {

// Builds the input for KotModel::fromJson, which takes a parsed object, while KotModelReader::read
// takes the raw bytes. Bad text ends the whole run through qFatal, so a slip in a test row can't
// pass for a read that was rightly refused.
QJsonObject parseObject(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The isObject test is needed besides the parse error: a top-level array parses without error,
    // and object() would then give an empty object, which reads like an answer with no data.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("test answer is not a JSON object: %s", text.constData());
    return document.object();
}

// What the boards see of an answer: no data, data without a list, or a list.
QString shape(const KotModel &model)
{
    // The order matters: orderList may be looked at only once data is known to be there. An empty
    // list counts as a list and gives "0 tickets".
    if (!model.data)
        return QStringLiteral("no data");
    if (!model.data->orderList)
        return QStringLiteral("no list");
    return QStringLiteral("%1 tickets").arg(model.data->orderList->size());
}

} // namespace

// Each row fills just one of the two expectation columns: a shape for an answer that is accepted,
// or the exact error text for one that is refused.
void TestKotModel::readAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expectedShape"); // empty when the read must fail
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("data null") << QByteArray(R"({"success":true,"data":null})") << "no data"
                               << "";
    // Leaving out the key and sending null come to the same thing for data here, and for
    // order_list in the two rows that follow.
    QTest::newRow("data absent") << QByteArray(R"({"success":false,"message":"none"})") << "no data"
                                 << "";
    QTest::newRow("data empty object") << QByteArray(R"({"data":{}})") << "no list"
                                       << "";
    QTest::newRow("order_list null") << QByteArray(R"({"data":{"order_list":null}})") << "no list"
                                     << "";
    QTest::newRow("order_list empty") << QByteArray(R"({"data":{"order_list":[]}})") << "0 tickets"
                                      << "";
    QTest::newRow("quantity as text") << QByteArray(
        R"({"data":{"order_list":[{"sectionData":[{"itemList":[{"quantity":"2"}]}]}]}})")
                                      << "1 tickets"
                                      << "";
    // Unknown keys stand at three levels here: the answer, data and the ticket. Their values are
    // an array, an object and a number, and none of them is held to a type.
    QTest::newRow("unknown keys ignored")
        << QByteArray(R"({"extra":[1],"data":{"more":{},"order_list":[{"kot_id":"K-1","x":5}]},"responseCode":200})")
        << "1 tickets"
        << "";
    // The counterpart of "quantity as text": a number is not turned into text. The error names the
    // innermost key, without the path that leads to it.
    QTest::newRow("quantity as number") << QByteArray(
        R"({"data":{"order_list":[{"sectionData":[{"itemList":[{"quantity":2}]}]}]}})")
                                        << ""
                                        << R"("quantity" must be a string, not a number)";
    // Elements are counted from 0. The empty object at 0 is accepted as a ticket with no fields
    // set, so the error is about element 1.
    QTest::newRow("ticket not an object") << QByteArray(R"({"data":{"order_list":[{},"KOT-1"]}})") << ""
                                          << R"(element 1 of "order_list" must be an object, not a string)";
    // Null may stand for a whole list, as in "order_list null", but not for an element inside one.
    QTest::newRow("item not an object") << QByteArray(
        R"({"data":{"order_list":[{"sectionData":[{"itemList":[null]}]}]}})")
                                        << ""
                                        << R"(element 0 of "itemList" must be an object, not null)";
    QTest::newRow("order_list an object") << QByteArray(R"({"data":{"order_list":{}}})") << ""
                                          << R"("order_list" must be an array, not an object)";
    QTest::newRow("sectionData a string") << QByteArray(R"({"data":{"order_list":[{"sectionData":"none"}]}})") << ""
                                          << R"("sectionData" must be an array, not a string)";
    QTest::newRow("data an array") << QByteArray(R"({"data":[]})") << ""
                                   << R"("data" must be an object, not an array)";
    QTest::newRow("success as text") << QByteArray(R"({"success":"true"})") << ""
                                     << R"("success" must be a boolean, not a string)";
    // JSON has one number type, so the error can only say "not a number" for 200.5, although what
    // it lacks is being whole.
    QTest::newRow("responseCode a fraction") << QByteArray(R"({"responseCode":200.5})") << ""
                                             << R"("responseCode" must be an integer, not a number)";
    QTest::newRow("kot_id a number") << QByteArray(R"({"data":{"order_list":[{"kot_id":12}]}})") << ""
                                     << R"("kot_id" must be a string, not a number)";
}

void TestKotModel::readAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, expectedShape);
    QFETCH(QString, expectedError);

    try {
        const KotModel model = KotModel::fromJson(parseObject(answer));
        // Reached only when fromJson did not throw. For a row with an expected error that is
        // already the failure, so it is reported before the shape is compared.
        QVERIFY2(expectedError.isEmpty(), "the read should have failed");
        QCOMPARE(shape(model), expectedShape);
    } catch (const JsonTypeError &error) {
        // Also catches a refusal nobody expected: expectedError is then empty, the comparison
        // fails, and its output shows the text of the error.
        QCOMPARE(error.text(), expectedError);
    }
}

void TestKotModel::freshTicketKeepsFieldsAndStartsWorkingFields()
{
    const KotModel model = KotModel::fromJson(parseObject(R"({"success":true,"responseCode":200,"data":{
        "order_list":[{"order_id":"","kot_id":"KOT-7","kot_status":"Finish","table_no":null,
                       "category_ids":" 7,8","sectionData":[{"section_name":"Grill"}]},
                      {"order_id":"O-2"}]}})"));

    // The scalar fields are optionals, so a value of false stays apart from a key that was not
    // sent.
    QCOMPARE(model.success, std::optional<bool>(true));
    QCOMPARE(model.responseCode, std::optional<qint64>(200));
    QCOMPARE(model.ticketCount(), 2);
    const OrderList &first = *model.tickets()->at(0);
    // Empty text stays apart from null; nothing is trimmed.
    QCOMPARE(first.orderId, std::optional<QString>(QString()));
    // The key was sent here with null, while other fields of this ticket, such as itemList in its
    // section, were not sent. Both read as no value.
    QCOMPARE(first.tableNo, std::nullopt);
    QCOMPARE(first.categoryIds, std::optional<QString>(QStringLiteral(" 7,8")));
    QCOMPARE(first.sectionData->size(), 1);
    QCOMPARE(first.sectionData->at(0).itemList, std::nullopt);
    // The back office's status does not set the stage on this screen.
    QCOMPARE(first.elapsedSeconds, 0);
    QCOMPARE(first.isTimerStopped, false);
    // The ticket was sent with kot_status "Finish", yet its stage starts at Pending. Taking the
    // stage from the sent status would break this line.
    QCOMPARE(first.stage, TicketStage::Pending);
    // An absent list is no list, not an empty one. Writing back depends on the difference: the
    // first is left out, the second is written as [].
    QCOMPARE(model.tickets()->at(1)->sectionData, std::nullopt);
}

void TestKotModel::writeBack_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("written");

    // The keys are sent in another order than they are written. unit, weight, section_category_ids
    // and category_ids are sent but not written, and kot_end_time, which was not sent, is written
    // as null.
    QTest::newRow("full ticket")
        << QByteArray(R"({"responseCode":1,"message":"ok","success":true,"data":{"order_list":[{
               "sectionData":[{"itemList":[{"unit":"g","weight":"250","quantity":"2","itemName":"Soup",
                                            "cancel_quantity":"0","item_status":"Ready"}],
                               "section_category_ids":"3","section_name":"Hot","section_id":"S1"}],
               "category_ids":"3,7","kot_status":"Pending","kot_id":"KOT-1","order_id":"O1",
               "order_type":"dine in","table_no":"5","pos_user_name":"Ann","kot_start_time":"12/14/2026 10:00 AM"}]}})")
        << QByteArray(
               R"({"success":true,"data":{"order_list":[{"order_id":"O1","pos_user_name":"Ann",)"
               R"("order_type":"dine in","table_no":"5","kot_id":"KOT-1","kot_start_time":"12/14/2026 10:00 AM",)"
               R"("kot_end_time":null,"kot_status":"Pending","sectionData":[{"section_id":"S1",)"
               R"("section_name":"Hot","itemList":[{"category_id":null,"category_name":null,"item_id":null,)"
               R"("itemName":"Soup","size_id":null,"size_name":null,"customization_details":null,)"
               R"("choice_details":null,"item_status":"Ready","quantity":"2","cancel_quantity":"0"}]}]}]},)"
               R"("message":"ok","responseCode":1})");
    // Scalars and lists differ when absent: the section's missing section_name is written as null,
    // but its missing itemList gets no key.
    QTest::newRow("absent lists are left out")
        << QByteArray(R"({"data":{"order_list":[{"kot_id":"K-1","sectionData":[{"section_id":"S"}]}]}})")
        << QByteArray(R"({"success":null,"data":{"order_list":[{"order_id":null,"pos_user_name":null,)"
                      R"("order_type":null,"table_no":null,"kot_id":"K-1","kot_start_time":null,"kot_end_time":null,)"
                      R"("kot_status":null,"sectionData":[{"section_id":"S","section_name":null}]}]},)"
                      R"("message":null,"responseCode":null})");
    QTest::newRow("empty lists are kept")
        << QByteArray(R"({"data":{"order_list":[{"sectionData":[{"itemList":[]}]}]}})")
        << QByteArray(R"({"success":null,"data":{"order_list":[{"order_id":null,"pos_user_name":null,)"
                      R"("order_type":null,"table_no":null,"kot_id":null,"kot_start_time":null,"kot_end_time":null,)"
                      R"("kot_status":null,"sectionData":[{"section_id":null,"section_name":null,"itemList":[]}]}]},)"
                      R"("message":null,"responseCode":null})");
    // An empty data object is kept as {}, whereas in the next row a null data loses its key
    // altogether, unlike message and responseCode, which are written as null.
    QTest::newRow("data without a list") << QByteArray(
        R"({"data":{}})") << QByteArray(R"({"success":null,"data":{},"message":null,"responseCode":null})");
    QTest::newRow("no data") << QByteArray(R"({"data":null,"success":false})")
                             << QByteArray(R"({"success":false,"message":null,"responseCode":null})");
}

void TestKotModel::writeBack()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, written);

    const OrderedJsonObject json = KotModel::fromJson(parseObject(answer)).toJson();
    // Compares bytes, so the order of the keys counts as well as their values.
    QCOMPARE(json.toJson(), written);
    // What was written reads back to the same record.
    QCOMPARE(KotModel::fromJson(parseObject(written)).toJson().toJson(), written);
    // QJsonObject does not keep the order in which keys were put in, so this checks only that the
    // second way out of the ordered object carries the same keys and values.
    QCOMPARE(json.toJsonObject(), parseObject(written));
}

void TestKotModel::itemStatusIsReadOnce_data()
{
    QTest::addColumn<QByteArray>("field"); // the item's "item_status" as sent; empty: left out
    // The column is a plain int so that it can hold -1 for no status. This relies on no ItemStatus
    // having a negative value, since the test turns every negative number into an empty optional.
    QTest::addColumn<int>("status");       // the ItemStatus read; -1: none
    QTest::addColumn<QString>("shown");    // what the card shows
    QTest::addColumn<QByteArray>("written");

    const int none = -1;
    // An absent status does not stay absent: it is written as null, the same as one sent as null.
    QTest::newRow("absent") << QByteArray() << none << "" << QByteArray("null");
    QTest::newRow("null") << QByteArray("null") << none << "" << QByteArray("null");
    QTest::newRow("Pending") << QByteArray(R"("Pending")") << int(ItemStatus::Pending) << "Pending"
                             << QByteArray(R"("Pending")");
    QTest::newRow("Ready") << QByteArray(R"("Ready")") << int(ItemStatus::Ready) << "Ready" << QByteArray(R"("Ready")");
    QTest::newRow("Served") << QByteArray(R"("Served")") << int(ItemStatus::Served) << "Served"
                            << QByteArray(R"("Served")");
    QTest::newRow("Picked Up") << QByteArray(R"("Picked Up")") << int(ItemStatus::PickedUp) << "Picked Up"
                               << QByteArray(R"("Picked Up")");
    QTest::newRow("Delivered") << QByteArray(R"("Delivered")") << int(ItemStatus::Delivered) << "Delivered"
                               << QByteArray(R"("Delivered")");
    QTest::newRow("Cancelled") << QByteArray(R"("Cancelled")") << int(ItemStatus::Cancelled) << "Cancelled"
                               << QByteArray(R"("Cancelled")");
    // Empty text is a word that is not known, not a missing status. It shows the same empty string
    // as the null row, so only the status and the has_value check tell the two apart.
    QTest::newRow("empty text") << QByteArray(R"("")") << int(ItemStatus::Unknown) << "" << QByteArray(R"("")");
    // Words are matched with their case: "ready" is not Ready, and it keeps its small letter when
    // written.
    QTest::newRow("another case") << QByteArray(R"("ready")") << int(ItemStatus::Unknown) << "ready"
                                  << QByteArray(R"("ready")");
    QTest::newRow("an odd word") << QByteArray(R"("On Hold")") << int(ItemStatus::Unknown) << "On Hold"
                                 << QByteArray(R"("On Hold")");
}

// An item's status word is read once, by either reader; the record keeps the typed
// status and, for a word the kitchen doesn't know, its text, so that it is shown and
// written back exactly as it came. A status set later is written as its own word.
void TestKotModel::itemStatusIsReadOnce()
{
    QFETCH(QByteArray, field);
    QFETCH(int, status);
    QFETCH(QString, shown);
    QFETCH(QByteArray, written);
    // The field is raw JSON with its own quotes, so it is joined in as it stands; that lets a row
    // send null as well as a word.
    const QByteArray item = field.isEmpty() ? QByteArray(R"({"item_id":"1"})")
                                            : QByteArray(R"({"item_id":"1","item_status":)") + field + '}';
    const QByteArray answer = R"({"data":{"order_list":[{"sectionData":[{"itemList":[)" + item + "]}]}]}}";
    const std::optional<ItemStatus> expected =
        status < 0 ? std::nullopt : std::optional<ItemStatus>(ItemStatus(status));
    // The comma closes the match, so a longer value can't pass. It is there because further keys,
    // such as quantity, follow item_status and are written even when they have no value.
    const QByteArray writtenField = R"("item_status":)" + written + ',';

    const std::optional<KotModel> quick = KotModelReader::read(answer);
    // The quick reader must accept every row of this table. The check also has to come before the
    // loop, which dereferences the optional.
    QVERIFY(quick);
    // Both readers' models go through the same checks, so a difference between them fails for one
    // of the two.
    for (const KotModel &model : {KotModel::fromJson(parseObject(answer)), *quick}) {
        const ItemList &read = model.tickets()->first()->sectionData->first().itemList->first();
        QCOMPARE(read.status, expected);
        // Only a missing status falls back to Pending. A word that is not known, such as "On
        // Hold", stays Unknown here.
        QCOMPARE(read.statusOrPending(), expected.value_or(ItemStatus::Pending));
        QCOMPARE(read.statusWord().value_or(QString()), shown);
        // Needed besides the text above, where value_or makes a missing word and an empty one look
        // alike.
        QCOMPARE(read.statusWord().has_value(), status >= 0);
        QVERIFY2(read.toJson().toJson().contains(writtenField), read.toJson().toJson().constData());
        // Read back, it is the same item.
        const ItemList again = ItemList::fromJson(read.toJson().toJsonObject());
        QCOMPARE(again.status, expected);
        // Equal statuses are not enough: "On Hold" and "ready" are both Unknown, so a lost or
        // changed text would show only in the written bytes.
        QCOMPARE(again.toJson().toJson(), read.toJson().toJson());

        // Run for every row, so that text kept from an unknown word can't win over a status set
        // later: "On Hold" set to Ready must write "Ready". Each pass changes a fresh copy of the
        // item as it was read.
        for (ItemStatus set : {ItemStatus::Pending, ItemStatus::Ready, ItemStatus::Delivered}) {
            ItemList changed = read;
            changed.status = set;
            const QByteArray word = R"("item_status":")" + WireWords::itemWord(set).toUtf8() + R"(",)";
            QVERIFY2(changed.toJson().toJson().contains(word), changed.toJson().toJson().constData());
        }
    }
}

// A false row means that the quick reader returns no value. It does not mean that the body is bad
// JSON: a surrogate pair, for example, is valid and is still declined.
void TestKotModel::quickReaderReadsAsTheGeneralRoad_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("quick"); // whether the quick reader takes it

    QTest::newRow("a usual answer") << QByteArray(
        R"({"success":true,"data":{"order_list":[{"order_id":"7","kot_id":"KOT-1","sectionData":[)"
        R"({"section_name":"Grill","itemList":[{"itemName":"Naan","quantity":"2","item_status":"Ready"}]}]}]},)"
        R"("message":"ok","responseCode":200})")
                                    << true;
    QTest::newRow("escapes, unknown keys of every kind, nulls")
        << QByteArray(R"( {"data":{"order_list":[{"order_id":"a\"b\/c\u00e9\n","extra":{"x":[1,-2.5,true,null,{}]},)"
                      R"("sectionData":null,"table_no":null}],"more":[]},"success":null,"responseCode":-3} )")
        << true;
    QTest::newRow("no data") << QByteArray(R"({"data":null})") << true;
    QTest::newRow("a key given twice") << QByteArray(R"({"message":"a","message":"b"})") << false;
    QTest::newRow("a surrogate pair") << QByteArray(R"({"message":"\ud83d\ude00"})") << false;
    // Declined although the key is unknown and its value would be dropped, so skipped values are
    // looked at too.
    QTest::newRow("a number with an exponent") << QByteArray(R"({"extra":1e400})") << false;
    // A wrong type gives no value here, where KotModel::fromJson throws a JsonTypeError for the
    // same kind of mistake.
    QTest::newRow("a number where text belongs") << QByteArray(R"({"data":{"order_list":[{"order_id":7}]}})") << false;
    QTest::newRow("a fraction where an integer belongs") << QByteArray(R"({"responseCode":200.0})") << false;
    QTest::newRow("text after the answer") << QByteArray(R"({} {})") << false;
    QTest::newRow("a list that is not one") << QByteArray(R"({"data":{"order_list":{}}})") << false;
}

void TestKotModel::quickReaderReadsAsTheGeneralRoad()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, quick);
    const std::optional<KotModel> read = KotModelReader::read(body);
    QCOMPARE(read.has_value(), quick);
    // Only accepted bodies are parsed a second time. parseObject would end the whole run on one
    // such as "{} {}", which is not a single JSON document. The two models are compared through
    // what they write, so a difference shows in any field that toJson puts out.
    if (read)
        QCOMPARE(read->toJson().toJson(), KotModel::fromJson(parseObject(body)).toJson().toJson());
}

// Guiless gives the test a QCoreApplication, so it runs without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKotModel)
#include "tst_kot_model.moc"
