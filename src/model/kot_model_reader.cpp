// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/kot_model_reader.h"

#include <QString>
#include <QVarLengthArray>
#include <cstring>

namespace KotModelReader {

namespace {

// Deeper than any answer the back office sends; deeper still is left to the general road.
constexpr int kMaxDepth = 64;

// A key as it stands between its quotes, and whether it holds an escape.
struct Key
{
    // Points into the body being read and owns nothing, so a Key is valid only as long as those
    // bytes are.
    const char *data = nullptr;
    qsizetype size = 0;
    // Set by rawString at a backslash; the bytes are then still as written and need decode to
    // become text.
    bool escaped = false;

    bool is(const char *name) const
    {
        const auto length = qsizetype(std::strlen(name));
        return !escaped && size == length && std::memcmp(data, name, size_t(length)) == 0;
    }
};

// A one-pass reader that moves a cursor over the body's bytes and builds no JSON tree. It accepts
// less than JSON allows: repeated or escaped keys, surrogate escapes, exponents and long numbers
// end the read, and readModel then returns nothing. object and array walk the structure and call
// back at each value; the callback must consume exactly that value, or the next comma or bracket
// is not found.
class Reader
{
public:
    // Keeps pointers into the body without copying it, so the body must outlive the reader and
    // stay unchanged.
    explicit Reader(const QByteArray &body)
        : m_at(body.constData())
        , m_end(body.constData() + body.size())
    {
    }

    bool failed() const { return m_failed; }
    // The flag is never cleared. Returning false lets callers write `return fail()`, which unwinds
    // through the nested callbacks.
    bool fail()
    {
        m_failed = true;
        return false;
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }
    // A miss is not a failure: only white space is consumed and the flag stays as it was, so
    // callers can probe for an optional comma or closing bracket.
    bool take(char c)
    {
        skipSpace();
        if (m_at < m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Does not look at what follows the word. For `nullx` it matches `null` and leaves the `x`,
    // which then fails the caller's search for a comma or closing bracket.
    bool takeWord(const char *word)
    {
        skipSpace();
        const auto length = qsizetype(std::strlen(word));
        if (m_end - m_at >= length && std::memcmp(m_at, word, size_t(length)) == 0) {
            m_at += length;
            return true;
        }
        return false;
    }
    // Gives '\0' at the end of the body, which matches no case in skipValue and so ends there as a
    // failed number.
    char peek()
    {
        skipSpace();
        return m_at < m_end ? *m_at : '\0';
    }

    // Reads the members of an object, calling `member(key)` at each value, which reads
    // the value. Gives up on a key given twice when `wanted` says the record reads it.
    template <typename Member>
    bool object(Member member)
    {
        // The outermost object is depth 1, so 64 nested levels pass and the 65th fails. Arrays
        // share the count, which bounds the recursion of skipValue.
        if (!take('{') || ++m_depth > kMaxDepth)
            return fail();
        // The first 16 keys fit without a heap allocation; objects with more still work.
        QVarLengthArray<Key, 16> seen;
        if (!take('}')) {
            do {
                Key key;
                if (!rawString(key) || !take(':'))
                    return fail();
                // A repeated key fails the object even when the record does not read that key.
                for (const Key &earlier : seen) {
                    if (earlier.size == key.size && std::memcmp(earlier.data, key.data, size_t(key.size)) == 0)
                        return fail();
                }
                if (key.escaped)
                    return fail(); // compared as written above; an escaped key could match another
                seen.append(key);
                // After a comma the loop demands another key, so `{"a":1,}` fails in rawString at
                // the closing brace.
                if (!member(key))
                    return fail();
            } while (take(','));
            if (!take('}'))
                return fail();
        }
        --m_depth;
        return true;
    }

    // Calls `element()` at each value, which must read it. `[]` makes no call, and after a
    // trailing comma the callback meets `]` and has to fail.
    template <typename Element>
    bool array(Element element)
    {
        if (!take('[') || ++m_depth > kMaxDepth)
            return fail();
        if (!take(']')) {
            do {
                if (!element())
                    return fail();
            } while (take(','));
            if (!take(']'))
                return fail();
        }
        --m_depth;
        return true;
    }

    // A text field: a string, or null / absent. Anything else is left to the general road.
    bool text(std::optional<QString> &field)
    {
        if (takeWord("null")) {
            field.reset();
            return true;
        }
        Key raw;
        if (peek() != '"' || !rawString(raw))
            return fail();
        field = decode(raw);
        // decode hands back a text, not a success flag, so a bad escape shows only in m_failed.
        return !m_failed;
    }

    bool boolean(std::optional<bool> &field)
    {
        if (takeWord("null"))
            field.reset();
        else if (takeWord("true"))
            field = true;
        else if (takeWord("false"))
            field = false;
        else
            return fail();
        return true;
    }

    // An integer written as such, small enough to be one on both roads.
    bool integer(std::optional<qint64> &field)
    {
        if (takeWord("null")) {
            field.reset();
            return true;
        }
        skipSpace();
        const char *start = m_at;
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        const char *digits = m_at;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        const qsizetype count = m_at - digits;
        // Up to 15 digits stay below 2^53 (about 9.007e15), so a double holds them exactly too.
        // Leading zeros such as `007` and a negative zero are refused; a plain `0` passes because
        // its count is 1.
        if (count == 0 || count > 15 || (count > 1 && *digits == '0') || (*start == '-' && *digits == '0'))
            return fail();
        // Without this check `200.0` would stop at the dot with 200 already accepted.
        if (m_at < m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E'))
            return fail();
        field = QByteArray(start, m_at - start).toLongLong();
        return true;
    }

    // Any JSON value, checked and passed over (numbers only in the plainest forms).
    bool skipValue()
    {
        // The first byte decides the kind of value. Objects and arrays come back here for their
        // contents, so unread parts of the body obey the same key, depth and escape rules as read
        // ones.
        switch (peek()) {
        case '{': return object([this](const Key &) { return skipValue(); });
        case '[': return array([this] { return skipValue(); });
        case '"': {
            Key raw;
            if (!rawString(raw))
                return false;
            // Without a backslash rawString has already checked all that is checked here, so
            // building the text would be wasted work.
            if (raw.escaped)
                decode(raw); // checks the escapes
            return !m_failed;
        }
        case 't': return takeWord("true") || fail();
        case 'f': return takeWord("false") || fail();
        case 'n': return takeWord("null") || fail();
        // number reports a bad form by returning false alone; fail() is what sets the flag.
        default: return number() || fail();
        }
    }

private:
    // The bytes of a string between its quotes, checked for what JSON allows there.
    bool rawString(Key &key)
    {
        if (!take('"'))
            return fail();
        key.data = m_at;
        while (m_at < m_end && *m_at != '"') {
            const auto c = static_cast<unsigned char>(*m_at);
            // JSON forbids raw control characters inside strings; they have to be written as
            // escapes.
            if (c < 0x20)
                return fail();
            if (c == '\\') {
                key.escaped = true;
                // Steps over the escaped byte, so that the quote in `\"` does not end the string.
                // Whether the escape is a valid one is left to decode.
                ++m_at;
                if (m_at == m_end)
                    return fail();
            }
            ++m_at;
        }
        if (m_at == m_end)
            return fail();
        key.size = m_at - key.data;
        ++m_at;
        return true;
    }

    // The text of a string read by rawString, its escapes replaced.
    QString decode(const Key &raw)
    {
        // The usual case: one conversion of the whole run, with no loop over the bytes.
        if (!raw.escaped)
            return QString::fromUtf8(raw.data, raw.size);
        QString text;
        text.reserve(raw.size);
        const char *at = raw.data;
        const char *end = raw.data + raw.size;
        while (at < end) {
            const char *plain = at;
            // Copies the run up to the next backslash in one piece, so multi-byte UTF-8 characters
            // are not split.
            while (at < end && *at != '\\')
                ++at;
            text += QString::fromUtf8(plain, at - plain);
            if (at == end)
                break;
            ++at; // the backslash
            // Reading this byte needs no bounds check: rawString fails unless a byte follows each
            // backslash before the closing quote.
            switch (*at++) {
            case '"': text += QLatin1Char('"'); break;
            case '\\': text += QLatin1Char('\\'); break;
            case '/': text += QLatin1Char('/'); break;
            case 'b': text += QLatin1Char('\b'); break;
            case 'f': text += QLatin1Char('\f'); break;
            case 'n': text += QLatin1Char('\n'); break;
            case 'r': text += QLatin1Char('\r'); break;
            case 't': text += QLatin1Char('\t'); break;
            case 'u': {
                ushort unit = 0;
                for (int digit = 0; digit < 4; ++digit, ++at) {
                    const int value = at < end ? QChar::fromLatin1(*at).digitValue() : -1;
                    const int letter = at < end ? QChar::fromLatin1(*at).toLower().unicode() - 'a' : -1;
                    if (value >= 0 && value <= 9)
                        unit = ushort(unit * 16 + value);
                    else if (letter >= 0 && letter < 6)
                        unit = ushort(unit * 16 + 10 + letter);
                    else {
                        fail();
                        return {};
                    }
                }
                // Surrogates, paired or not, are left to the general road.
                if (unit >= 0xd800 && unit <= 0xdfff) {
                    fail();
                    return {};
                }
                text += QChar(unit);
                break;
            }
            default: fail(); return {};
            }
        }
        return text;
    }

    // Checks a number's form without computing its value. It returns false without setting the
    // failure flag, which skipValue does.
    bool number()
    {
        skipSpace();
        const char *start = m_at;
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        const char *digits = m_at;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        // Refuses a lone minus sign and leading zeros such as `012`.
        if (m_at == digits || (*digits == '0' && m_at - digits > 1))
            return false;
        if (m_at < m_end && *m_at == '.') {
            const char *fraction = ++m_at;
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
            if (m_at == fraction)
                return false;
        }
        // Exponents (which may not fit a double) and very long numbers are the general
        // road's to judge.
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E'))
            return false;
        // Counts all characters, the sign and the dot included.
        return m_at - start <= 24;
    }

    const char *m_at;
    const char *m_end;
    // Open objects and arrays around the cursor. It is lowered only when one closes properly,
    // since a failure ends the whole read.
    int m_depth = 0;
    bool m_failed = false;
};

// Keys may come in any order. One that is missing leaves its field as the fresh record had it, and
// an unknown one is checked and passed over. A false from a field reader stops the object.
bool readItem(Reader &reader, ItemList &item)
{
    return reader.object([&](const Key &key) {
        if (key.is("category_id"))
            return reader.text(item.categoryId);
        if (key.is("category_name"))
            return reader.text(item.categoryName);
        if (key.is("item_id"))
            return reader.text(item.itemId);
        if (key.is("itemName"))
            return reader.text(item.itemName);
        if (key.is("size_id"))
            return reader.text(item.sizeId);
        if (key.is("size_name"))
            return reader.text(item.sizeName);
        if (key.is("customization_details"))
            return reader.text(item.customizationDetails);
        if (key.is("choice_details"))
            return reader.text(item.choiceDetails);
        if (key.is("item_status")) {
            std::optional<QString> word;
            if (!reader.text(word))
                return false;
            // Goes through the same method as ItemList::fromJson, so null gives no status and an
            // unrecognised word is kept.
            item.readStatusWord(word);
            return true;
        }
        if (key.is("quantity"))
            return reader.text(item.quantity);
        if (key.is("cancel_quantity"))
            return reader.text(item.cancelQuantity);
        if (key.is("weight"))
            return reader.text(item.weight);
        if (key.is("unit"))
            return reader.text(item.unit);
        return reader.skipValue();
    });
}

// A list of records, or null / absent.
template <typename Record, typename ReadOne>
bool list(Reader &reader, std::optional<QList<Record>> &field, ReadOne readOne)
{
    // Null leaves no list at all, whereas `[]` reaches emplace() below and gives an empty one. An
    // absent key never gets here, so the field stays as it was.
    if (reader.takeWord("null")) {
        field.reset();
        return true;
    }
    field.emplace();
    return reader.array([&] {
        // A new record for each element, so that a key missing in one cannot show the value of the
        // element before it.
        Record record;
        if (!readOne(reader, record))
            return false;
        field->append(std::move(record));
        return true;
    });
}

bool readSection(Reader &reader, SectionData &section)
{
    return reader.object([&](const Key &key) {
        if (key.is("section_id"))
            return reader.text(section.sectionId);
        if (key.is("section_name"))
            return reader.text(section.sectionName);
        if (key.is("section_category_ids"))
            return reader.text(section.sectionCategoryIds);
        if (key.is("itemList"))
            return list(reader, section.itemList, readItem);
        return reader.skipValue();
    });
}

// Works as readItem does, one level further out: each ticket reads its sections through list, and
// each section its items.
bool readTicket(Reader &reader, OrderList &ticket)
{
    return reader.object([&](const Key &key) {
        if (key.is("order_id"))
            return reader.text(ticket.orderId);
        if (key.is("pos_user_name"))
            return reader.text(ticket.posUserName);
        if (key.is("order_type"))
            return reader.text(ticket.orderType);
        if (key.is("table_no"))
            return reader.text(ticket.tableNo);
        if (key.is("kot_id"))
            return reader.text(ticket.kotId);
        if (key.is("kot_start_time"))
            return reader.text(ticket.kotStartTime);
        if (key.is("kot_end_time"))
            return reader.text(ticket.kotEndTime);
        if (key.is("kot_status"))
            return reader.text(ticket.kotStatus);
        if (key.is("category_ids"))
            return reader.text(ticket.categoryIds);
        if (key.is("sectionData"))
            return list(reader, ticket.sectionData, readSection);
        return reader.skipValue();
    });
}

using TicketSink = std::function<void(OrderList &&ticket)>;

// Without `each`, the tickets go into the list.
bool readData(Reader &reader, std::optional<Data> &data, const TicketSink &each)
{
    if (reader.takeWord("null")) {
        data.reset();
        return true;
    }
    data.emplace();
    return reader.object([&](const Key &key) {
        if (!key.is("order_list"))
            return reader.skipValue();
        if (reader.takeWord("null")) {
            data->orderList.reset();
            return true;
        }
        // Done even when tickets go to `each`: the list then stays empty but present, which still
        // tells "a list came" from "no list".
        data->orderList.emplace();
        return reader.array([&] {
            if (each) {
                OrderList ticket;
                if (!readTicket(reader, ticket))
                    return false;
                // The ticket is handed over as soon as its own object closes, while the rest of
                // the body is still unread.
                each(std::move(ticket));
                return true;
            }
            // Appended only once fully read; a ticket that fails part-way is released with its
            // pointer.
            auto ticket = std::make_shared<OrderList>();
            if (!readTicket(reader, *ticket))
                return false;
            data->orderList->append(std::move(ticket));
            return true;
        });
    });
}

// Fills one model from the outermost object inwards, with the reader's cursor and failure flag
// shared by the nested callbacks. The body has to be an object; a bare null or array gives
// nothing.
std::optional<KotModel> readModel(const QByteArray &body, const TicketSink &each)
{
    Reader reader(body);
    KotModel model;
    const bool read = reader.object([&](const Key &key) {
        if (key.is("success"))
            return reader.boolean(model.success);
        if (key.is("data"))
            return readData(reader, model.data, each);
        if (key.is("message"))
            return reader.text(model.message);
        if (key.is("responseCode"))
            return reader.integer(model.responseCode);
        return reader.skipValue();
    });
    // Only white space may follow the closing brace: `{}` and a newline pass, `{} x` does not. On
    // any failure the partly filled model is dropped here.
    if (!read || reader.failed() || !reader.atEnd())
        return std::nullopt;
    return model;
}

} // namespace

// The empty function tests false in readData, so the tickets gather in the model's own list.
std::optional<KotModel> read(const QByteArray &body)
{
    return readModel(body, {});
}

// Calls `each` in body order during the read. Tickets already handed over are not taken back if a
// later byte makes the result empty, so the caller must treat them as provisional until a model is
// returned.
std::optional<KotModel> read(const QByteArray &body, const std::function<void(OrderList &&ticket)> &each)
{
    return readModel(body, each);
}

} // namespace KotModelReader
