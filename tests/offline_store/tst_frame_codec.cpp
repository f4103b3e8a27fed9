// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_store/frame_codec.h"
#include "offline_store/frame_replay.h"

#include "store_test_support.h"

#include <QTest>

// Lets a status be a column of the table in refusesFrames_data().
Q_DECLARE_METATYPE(FrameCodec::Decoded::Status)

// The frame format on its own: bytes worked out by hand, the size rule, what the
// reader accepts from other writers and what it refuses, and what a replay makes of
// a run of frames.
class TestFrameCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in this order, so the test's own checksum is proved before the other
    // tests rely on it.
    void checksumOfTheTestItself();
    void accountFrameMatchesHandWorkedBytes();
    void deletionFrameIsThirteenBytes();
    void accountFrameSize_data();
    void accountFrameSize();
    void readsWhatOtherWritersStore_data();
    void readsWhatOtherWritersStore();
    void refusesFrames_data();
    void refusesFrames();
    void replayCountsAndStops();
    void replayAtDamage_data();
    void replayAtDamage();
};

namespace {

// CRC-32 bit by bit (reflected 0xEDB88320, initial and final inversion), written out
// here so that the codec's checksum is checked against something other than itself.
quint32 crc32ByHand(const QByteArray &bytes)
{
    // Starting with all bits set is the initial inversion. Without it, zero bytes at the front
    // would leave the checksum unchanged.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast matters where char is signed: 0xC3 would widen to 0xFFFFFFC3 and disturb the
        // upper 24 bits as well.
        crc ^= quint8(byte);
        // Each round shifts out the lowest bit and mixes in the polynomial if that bit was 1,
        // which is the reflected form of the division.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// The low byte comes first, whatever the byte order of the machine: 33 becomes 21 00 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A whole frame around `body` (key and value): length in front, checksum behind.
QByteArray sealed(const QByteArray &body)
{
    // The length counts the whole frame, so 8 is added for the length field and the checksum, 4
    // bytes each. The checksum covers the length as well as the body, so it is worked out after
    // the length is in place.
    const QByteArray head = le32(quint32(body.size() + 8)) + body;
    return head + le32(crc32ByHand(head));
}

// A text is the type byte 4, its length in bytes, not characters, and then the UTF-8. "x" takes 6
// bytes: 04, 01 00 00 00, 78.
QByteArray textValue(const QByteArray &utf8)
{
    return QByteArray(1, '\x04') + le32(quint32(utf8.size())) + utf8;
}

// Frames are full of zero bytes, and a plain string literal turned into a QByteArray would end at
// the first of them.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// Five bytes: key kind 0 for an integer, then the key 0 in 4 bytes.
const QByteArray integerKey0 = hex("0000000000");

} // namespace

void TestFrameCodec::checksumOfTheTestItself()
{
    // The well-known check value of CRC-32 for these nine digits.
    QCOMPARE(crc32ByHand("123456789"), 0xCBF43926u);
}

void TestFrameCodec::accountFrameMatchesHandWorkedBytes()
{
    // The store writes field 1 as empty text.
    const QByteArray frame = FrameCodec::encodeValue(StoreKey::integer(0x01020304), AccountFields{"a@b.co", ""});
    // The 27 fixed bytes are 4 for the length, 5 for the key, 2 for the value type and field
    // count, 6 for each of the two fields without its text, and 4 for the checksum. The key has
    // four different bytes, so a wrong byte order would show.
    const QByteArray expectedHead = QByteArray::fromHex("21000000"                 // length 33 = 27 + 6 + 0
                                                        "0004030201"               // integer key 0x01020304
                                                        "20"                       // value type 32: an account
                                                        "02"                       // two fields
                                                        "0004060000006140622e636f" // field 0: text "a@b.co"
                                                        "010400000000");           // field 1: empty text
    QCOMPARE(frame.size(), 33);
    // Compared in two parts, the 29 bytes before the checksum and the 4 of the checksum, so that a
    // failure tells which of them is wrong.
    QCOMPARE(frame.first(29).toHex(), expectedHead.toHex());
    QCOMPARE(frame.last(4).toHex(), le32(crc32ByHand(expectedHead)).toHex());

    const FrameCodec::Decoded decoded = FrameCodec::decode(frame);
    QCOMPARE(decoded.status, FrameCodec::Decoded::Status::Complete);
    QCOMPARE(decoded.frame.key, StoreKey::integer(0x01020304));
    QCOMPARE(decoded.frame.length, 33);
    QVERIFY(decoded.frame.value && std::get<AccountFields>(*decoded.frame.value) == (AccountFields{"a@b.co", ""}));
}

void TestFrameCodec::deletionFrameIsThirteenBytes()
{
    // A deletion is a frame that ends after its key: 4 bytes of length, 5 of key and 4 of checksum
    // make 13. A stored "nothing" is different, as it still has a type byte.
    const QByteArray head = QByteArray::fromHex("0d000000"     // length 13
                                                "0005000000"); // integer key 5, and no value
    const QByteArray frame = FrameCodec::encodeDeletion(StoreKey::integer(5));
    QCOMPARE(frame.toHex(), (head + le32(crc32ByHand(head))).toHex());
    const FrameCodec::Decoded decoded = FrameCodec::decode(frame);
    QCOMPARE(decoded.status, FrameCodec::Decoded::Status::Complete);
    QVERIFY(decoded.frame.isDeletion());
    QCOMPARE(decoded.frame.key, StoreKey::integer(5));
}

void TestFrameCodec::accountFrameSize_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");

    QTest::newRow("ten and six bytes") << "cook@a.com"
                                       << "secret";
    QTest::newRow("no password") << "cook@a.com"
                                 << "";
    // Characters and bytes differ here: the e-mail has 12 characters in 13 bytes and the password
    // 5 in 8, so the frame takes 27 + 13 + 8 = 48 bytes. A codec that counted characters would
    // come out 4 short.
    QTest::newRow("multi-byte UTF-8") << QString::fromUtf8("chef@caf\u00e9.fr") << QString::fromUtf8("p\u00e4ss\u20ac");
    QTest::newRow("both empty") << ""
                                << "";
}

void TestFrameCodec::accountFrameSize()
{
    QFETCH(QString, email);
    QFETCH(QString, password);

    const QByteArray frame = FrameCodec::encodeValue(StoreKey::integer(9), AccountFields{email, password});
    // The expected size is counted in UTF-8 bytes, as the lengths inside the frame are.
    QCOMPARE(frame.size(), 27 + email.toUtf8().size() + password.toUtf8().size());
    const FrameCodec::Decoded decoded = FrameCodec::decode(frame);
    QCOMPARE(decoded.status, FrameCodec::Decoded::Status::Complete);
    QVERIFY(std::get<AccountFields>(*decoded.frame.value) == (AccountFields{email, password}));
}

void TestFrameCodec::readsWhatOtherWritersStore_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<StoreKey>("key");
    QTest::addColumn<QString>("kind");   // "null", "text" or "account"
    QTest::addColumn<QString>("first");  // the text, or the account's e-mail
    QTest::addColumn<QString>("second"); // the account's password

    // A text key is kind 1, a single byte with its length, here 4, and the text. The length of a
    // text value takes 4 bytes instead.
    QTest::newRow("text key, text value")
        << sealed(hex("0104") + "note" + textValue("hello")) << StoreKey::text("note") << "text"
        << "hello"
        << "";
    // The key is one character but its length byte says 2, because it counts the UTF-8 bytes c3
    // a9. The empty value is still a text and not "nothing".
    QTest::newRow("text key in UTF-8") << sealed(hex("0102c3a9") + textValue(""))
                                       << StoreKey::text(QString::fromUtf8("\u00e9")) << "text"
                                       << ""
                                       << "";
    QTest::newRow("nothing stored") << sealed(integerKey0 + hex("00")) << StoreKey::integer(0) << "null"
                                    << ""
                                    << "";
    // After the type 0x20 and the field count 02, each field is its number followed by a value
    // with its own type byte.
    QTest::newRow("account with its password in field 1")
        << sealed(integerKey0 + hex("200200") + textValue("a@b.co") + hex("01") + textValue("pw"))
        << StoreKey::integer(0) << "account"
        << "a@b.co"
        << "pw";
    // Fields are found by their number and not by their place. Field 7 means nothing to an
    // account, but it has to be read through to find where field 1 begins.
    QTest::newRow("fields in another order, an unknown field ignored")
        << sealed(integerKey0 + hex("200307") + textValue("ignored") + hex("01") + textValue("pw") + hex("00")
                  + textValue("a@b.co"))
        << StoreKey::integer(0) << "account"
        << "a@b.co"
        << "pw";
    QTest::newRow("missing password field")
        << sealed(integerKey0 + hex("200100") + textValue("a@b.co")) << StoreKey::integer(0) << "account"
        << "a@b.co"
        << "";
    // A field of type 0 holds nothing and is read as empty text, as a missing field is.
    QTest::newRow("field holding nothing") << sealed(integerKey0 + hex("20010100")) << StoreKey::integer(0) << "account"
                                           << ""
                                           << "";
    // Field 5 holds an account of its own with no fields (20 00). The reader has to go through it
    // to find its end, as only then does the 00 that follows count as the number of the e-mail
    // field.
    QTest::newRow("an account nested in an ignored field") << sealed(integerKey0
                                                                     + hex("2002052000"
                                                                           "00")
                                                                     + textValue("a@b.co"))
                                                           << StoreKey::integer(0) << "account"
                                                           << "a@b.co"
                                                           << "";
}

void TestFrameCodec::readsWhatOtherWritersStore()
{
    QFETCH(QByteArray, frame);
    QFETCH(StoreKey, key);
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const FrameCodec::Decoded decoded = FrameCodec::decode(frame);
    // Compared before the status, so that a failing row prints the reader's reason and not only a
    // number.
    QCOMPARE(decoded.problem, QString());
    QCOMPARE(decoded.status, FrameCodec::Decoded::Status::Complete);
    QCOMPARE(decoded.frame.key, key);
    QVERIFY(decoded.frame.value);
    const FrameValue &value = *decoded.frame.value;
    if (kind == "null") {
        QVERIFY(std::holds_alternative<std::monostate>(value));
    } else if (kind == "text") {
        QCOMPARE(std::get<QString>(value), first);
    } else {
        const AccountFields fields = std::get<AccountFields>(value);
        QCOMPARE(fields.email, first);
        QCOMPARE(fields.password, second);
    }
    // Whatever was read is written back in the same form (the fuzz target relies on it).
    QVERIFY(FrameCodec::decode(FrameCodec::encodeValue(key, value)).frame.value == decoded.frame.value);
}

void TestFrameCodec::refusesFrames_data()
{
    using Status = FrameCodec::Decoded::Status;
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("problem");

    // 19 bytes: 4 of length, 5 of key, 6 of text value and 4 of checksum. The damaged rows below
    // are made from it.
    const QByteArray good = sealed(integerKey0 + textValue("x"));
    QByteArray badChecksum = good;
    badChecksum[good.size() - 1] = char(badChecksum[good.size() - 1] ^ 0x01);
    QByteArray flippedKey = good;
    // Offset 5 is the lowest byte of the key, after 4 bytes of length and the key kind. The frame
    // would still parse, with key 7, so only the checksum can catch this.
    flippedKey[5] = 0x07;

    // Damage: the frame can't be taken at all.
    QTest::newRow("three bytes") << hex("100000") << Status::Damaged << "3 bytes are too few for a frame";
    // No frame can be shorter than 8, since the length field and the checksum alone take that
    // much.
    QTest::newRow("length below 8") << le32(7) + QByteArray(10, '\0') << Status::Damaged << "frame length 7 is below 8";
    QTest::newRow("zeros, as after a crash") << QByteArray(16, '\0') << Status::Damaged << "frame length 0 is below 8";
    // The length field still says 19 while one byte is missing, so this is found from the length,
    // before any checksum can be read.
    QTest::newRow("runs past the end") << good.first(good.size() - 1) << Status::Damaged
                                       << "a frame of 19 bytes runs past the end of the file (18 bytes left)";
    QTest::newRow("checksum") << badChecksum << Status::Damaged << "checksum mismatch";
    QTest::newRow("flipped key byte") << flippedKey << Status::Damaged << "checksum mismatch";

    // Unreadable: the checksum matches but the contents make no sense here.
    QTest::newRow("key kind 2") << sealed(hex("0200000000")) << Status::Unreadable << "key kind 2 has no meaning";
    // The smallest length that is allowed, with a checksum that matches. It fails one step later,
    // when the key kind is read from an empty body.
    QTest::newRow("length 8, no key") << sealed(QByteArray()) << Status::Unreadable
                                      << "a field needs 1 bytes at offset 0, but only 0 are left";
    QTest::newRow("value type 3 (a number)") << sealed(integerKey0 + hex("03") + QByteArray(8, '\0'))
                                             << Status::Unreadable << "value type 3, which this program cannot read";
    QTest::newRow("value type 33 (another record)")
        << sealed(integerKey0 + hex("2100")) << Status::Unreadable << "value type 33, which this program cannot read";
    // Offsets in these messages count from the start of the body, not of the frame: 5 bytes of
    // key, 1 of type and 4 of length put the text at 10.
    QTest::newRow("text longer than the frame")
        << sealed(integerKey0 + hex("04") + le32(50) + "abc") << Status::Unreadable
        << "a field needs 50 bytes at offset 10, but only 3 are left";
    // c3 opens a sequence of two bytes, but 28 can't be its second one. The text is refused and
    // not repaired with replacement characters.
    QTest::newRow("malformed UTF-8") << sealed(integerKey0 + textValue(hex("c328"))) << Status::Unreadable
                                     << "malformed UTF-8 in the 2 bytes at offset 10";
    // Key 5, type and count 2, field number 1, then 11 for the e-mail value: the second field
    // would start at 19, where the body ends.
    QTest::newRow("account with fewer fields than it says")
        << sealed(integerKey0 + hex("200200") + textValue("a@b.co")) << Status::Unreadable
        << "a field needs 1 bytes at offset 19, but only 0 are left";
    // A nested account is accepted in a field that is ignored, but not in one whose text is
    // needed.
    QTest::newRow("e-mail field holding an account") << sealed(integerKey0 + hex("2001002000")) << Status::Unreadable
                                                     << "field 0 of an account holds a record, not text";
    // Each 20 01 05 is an account whose only field, 5, holds the next one. An account does not use
    // that field, so the row shows that the depth limit also holds inside ignored fields.
    QTest::newRow("accounts nested 40 deep") << sealed(integerKey0 + hex("200105").repeated(40) + hex("00"))
                                             << Status::Unreadable << "records nest more than 16 levels deep";
}

void TestFrameCodec::refusesFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(FrameCodec::Decoded::Status, status);
    QFETCH(QString, problem);

    const FrameCodec::Decoded decoded = FrameCodec::decode(frame);
    // The text is checked first because it tells more than the status when a row fails.
    QCOMPARE(decoded.problem, problem);
    QCOMPARE(decoded.status, status);
}

void TestFrameCodec::replayCountsAndStops()
{
    const QByteArray a0 = FrameCodec::encodeValue(StoreKey::integer(0), AccountFields{"a@x", ""});
    const QByteArray a0again = a0;
    const QByteArray b9 = FrameCodec::encodeValue(StoreKey::integer(9), AccountFields{"b@x", ""});
    const QByteArray delete9 = FrameCodec::encodeDeletion(StoreKey::integer(9));
    const QByteArray deleteMissing = FrameCodec::encodeDeletion(StoreKey::integer(12));
    const QByteArray text = FrameCodec::encodeValue(StoreKey::text("t"), QString("v"));
    // Key 0 is written twice, key 9 is written and deleted, key 12 is deleted without ever having
    // been there, and a text key comes last. Two entries stay alive out of six frames.
    const QByteArray good = a0 + a0again + b9 + delete9 + deleteMissing + text;

    const FrameReplay::Result whole = FrameReplay::replay(good);
    QCOMPARE(whole.error, QString());
    QCOMPARE(whole.damage, QString());
    // The entries come out sorted by key and not in file order, with integer keys before text
    // keys.
    QCOMPARE(whole.entries.keys(), (QList<StoreKey>{StoreKey::integer(0), StoreKey::text("t")}));
    // The replaced account and the deleted live key; deleting a missing key counts nothing.
    QCOMPARE(whole.deletedEntries, 2);
    // Deletion frames raise the highest key too.
    QCOMPARE(whole.highestIntegerKey, 12);
    QCOMPARE(whole.frameCount, 6);
    QCOMPARE(whole.goodLength, good.size());
    // The key's entry points at the frame that last wrote it.
    QCOMPARE(whole.entries.value(StoreKey::integer(0)).position, a0.size());

    // A frame cut short at the end is damage and not an error: the entries before it stand, and
    // goodLength stops where the torn frame begins. The whole frame has 17 bytes: 4, 3 for the
    // key, 6 for the value and 4.
    const FrameReplay::Result torn = FrameReplay::replay(good + text.first(5));
    QCOMPARE(torn.goodLength, good.size());
    QCOMPARE(torn.damage, "a frame of 17 bytes runs past the end of the file (5 bytes left)");

    // The checksum of this frame is right but its value type is unknown, so it is reported in
    // error and not in damage.
    const FrameReplay::Result unreadable = FrameReplay::replay(a0 + sealed(integerKey0 + "\x03"));
    QCOMPARE(unreadable.error, QStringLiteral("the frame at offset %1 can't be read: value type 3, which this program "
                                              "cannot read")
                                   .arg(a0.size()));

    // Below every integer key, so that a store without any is told apart from one whose highest
    // key is 0.
    QCOMPARE(FrameReplay::replay(QByteArray()).highestIntegerKey, -1);
}

void TestFrameCodec::replayAtDamage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readOn");      // else: stop at the damage, as the remembered-login store does
    QTest::addColumn<QStringList>("kept"); // the e-mails of the accounts taken
    QTest::addColumn<QString>("skipped");  // "offset+length" of each stretch stepped over
    QTest::addColumn<qint64>("goodLength");
    QTest::addColumn<QString>("damage");

    // Each of the four frames has 34 bytes, 27 and 7 for the e-mail, which makes the offsets easy
    // to follow: b starts at 34, c at 68 and d at 102.
    const QByteArray a = accountFrame(0, QStringLiteral("a@x.com"));
    const QByteArray b = accountFrame(1, QStringLiteral("b@x.com"));
    const QByteArray c = accountFrame(2, QStringLiteral("c@x.com"));
    const QByteArray d = accountFrame(3, QStringLiteral("d@x.com"));
    QByteArray badB = b;
    // Offset 12 is the type byte of the e-mail value, after the length, the key, the account's
    // type and count and the field number. The length stays right, so the frame's end is still
    // known.
    badB[12] = 'X';
    QByteArray longB = b;
    // The length becomes 0x7f0022, more than 8 million, so it no longer tells where the next frame
    // starts and the reader has to search for it.
    longB[2] = 0x7f; // a length far past the end of the file
    QByteArray badD = d;
    badD[d.size() - 1] = char(badD[d.size() - 1] ^ 0x01);
    // As long as the frame it replaces, so c keeps its place in the file.
    const QByteArray zeros(b.size(), '\0');
    const qint64 ab = a.size() + b.size();
    const QString checksum = QStringLiteral("checksum mismatch");
    const auto span = [](qint64 position, qint64 length) { return QStringLiteral("%1+%2").arg(position).arg(length); };

    QTest::newRow("stop: a middle frame's checksum")
        << a + badB + c << false << QStringList{"a@x.com"} << QString() << qint64(a.size()) << checksum;
    QTest::newRow("stop: zeros in place of a middle frame")
        << a + zeros + c << false << QStringList{"a@x.com"} << QString() << qint64(a.size())
        << "frame length 0 is below 8";
    // Damage at the very start leaves a good length of 0 and no accounts, although a whole frame
    // follows.
    QTest::newRow("stop: a damaged first frame")
        << badB + c << false << QStringList() << QString() << qint64(0) << checksum;

    // The gap is "34+34" and the good length 102, the whole file. Damage that was stepped over is
    // listed in skipped, and damage itself stays empty.
    QTest::newRow("read on: a middle frame's checksum")
        << a + badB + c << true << QStringList{"a@x.com", "c@x.com"} << span(a.size(), b.size())
        << qint64(ab + c.size()) << QString();
    QTest::newRow("read on: a middle frame's length") << a + longB + c << true << QStringList{"a@x.com", "c@x.com"}
                                                      << span(a.size(), b.size()) << qint64(ab + c.size()) << QString();
    QTest::newRow("read on: zeros in place of a middle frame")
        << a + zeros + c << true << QStringList{"a@x.com", "c@x.com"} << span(a.size(), b.size())
        << qint64(ab + c.size()) << QString();
    // Only 9 bytes of b are left, so c starts at 43. The length in those bytes still says 34 and
    // reaches into c, so the reader can't trust it and must find c by itself.
    QTest::newRow("read on: half a frame, then whole ones")
        << a + b.first(9) + c << true << QStringList{"a@x.com", "c@x.com"} << span(a.size(), 9)
        << qint64(a.size() + 9 + c.size()) << QString();
    QTest::newRow("read on: a damaged first frame")
        << badB + c << true << QStringList{"c@x.com"} << span(0, b.size()) << qint64(b.size() + c.size()) << QString();
    // The last frame writes key 0 again with the same e-mail, so the list of accounts does not
    // change, but the entry now points at offset 136.
    QTest::newRow("read on: two damaged frames")
        << a + badB + c + badD + a << true << QStringList{"a@x.com", "c@x.com"}
        << span(a.size(), b.size()) + QLatin1Char(' ') + span(ab + c.size(), d.size())
        << qint64(ab + c.size() + d.size() + a.size()) << QString();
    // The account of key 0 was read before the gap and is removed by the 13-byte deletion after
    // it. The good length is 68 + 13 + 34 = 115.
    QTest::newRow("read on: a deletion after the damage still deletes")
        << a + badB + FrameCodec::encodeDeletion(StoreKey::integer(0)) + c << true << QStringList{"c@x.com"}
        << span(a.size(), b.size()) << qint64(ab + 13 + c.size()) << QString();
    // With no whole frame after it, the damage is not a gap but the end of the good part: nothing
    // is skipped and the good length stays at 34.
    QTest::newRow("read on: damage to the end is a tail")
        << a + badB << true << QStringList{"a@x.com"} << QString() << qint64(a.size()) << checksum;
    // Both kinds in one file: the middle frame is listed as skipped, while the 5 bytes at the end
    // are reported as damage and left out of the good length.
    QTest::newRow("read on: middle damage and a torn tail")
        << a + badB + c + d.first(5) << true << QStringList{"a@x.com", "c@x.com"} << span(a.size(), b.size())
        << qint64(ab + c.size())
        << QStringLiteral("a frame of %1 bytes runs past the end of the file (5 bytes left)").arg(d.size());
}

void TestFrameCodec::replayAtDamage()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readOn);
    QFETCH(QStringList, kept);
    QFETCH(QString, skipped);
    QFETCH(qint64, goodLength);
    QFETCH(QString, damage);

    const FrameReplay::Result result = FrameReplay::replay(
        file, FrameCodec::loginReading(), readOn ? FrameReplay::AtDamage::ReadOn : FrameReplay::AtDamage::Stop);
    QCOMPARE(result.error, QString());
    QStringList emails;
    for (const FrameReplay::Entry &entry : result.entries)
        emails.append(std::get<AccountFields>(entry.value).email);
    // Also checks the order, which is that of the keys.
    QCOMPARE(emails, kept);
    QStringList spans;
    for (const FrameReplay::Skipped &gap : result.skipped) {
        spans.append(QStringLiteral("%1+%2").arg(gap.position).arg(gap.length));
        // A gap has to say why its bytes were not taken, even though the texts themselves are not
        // compared here.
        QVERIFY(!gap.problem.isEmpty());
    }
    // Without gaps the list joins to an empty text, which equals the empty column of the rows that
    // skip nothing.
    QCOMPARE(spans.join(QLatin1Char(' ')), skipped);
    QCOMPARE(result.goodLength, goodLength);
    QCOMPARE(result.damage, damage);
    // Every entry points at its own frame in the file.
    for (auto it = result.entries.cbegin(); it != result.entries.cend(); ++it) {
        // Positions count from the start of the file, gaps included. An entry whose position
        // ignored a skipped stretch would decode the wrong bytes here.
        const FrameCodec::Decoded decoded = FrameCodec::decode(QByteArrayView(file).sliced(it->position, it->length));
        QCOMPARE(decoded.status, FrameCodec::Decoded::Status::Complete);
        QCOMPARE(decoded.frame.key, it.key());
    }
}

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_frame_codec.moc"
