// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticket/highlight_words.h"

#include <QHashFunctions>

namespace {

// Non-spacing marks are gone after folded(). The marks that remain, such as the spacing vowel
// signs of some scripts, belong to their word and would cut it in two if left out here.
bool isWordPart(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool isSpaceOrHyphen(char32_t c)
{
    return QChar::isSpace(c) || QChar::category(c) == QChar::Punctuation_Dash;
}

// Compatibility forms (ligatures, full-width letters) as their plain letters, accents
// off, case folded, as code points: what two texts are compared by.
QList<char32_t> folded(QStringView text)
{
    // Decomposing comes first: it turns an accented letter into the plain letter and a separate
    // mark, which the loop can then drop.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD).toCaseFolded();
    QList<char32_t> plain;
    plain.reserve(decomposed.size());
    // Whole code points are needed here, because a letter stored as a surrogate pair could not be
    // classed by its halves.
    for (const char32_t c : decomposed.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain;
}

QString textOf(const QList<char32_t> &codePoints)
{
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

// What parts two words: spaces and hyphens count as one space, other marks as they are.
QString gapOf(const QList<char32_t> &between)
{
    // A run of spaces and hyphens shrinks to one space, and the ends are trimmed: " - " gives " ",
    // while ", " and " , " both give ",".
    QList<char32_t> gap;
    for (const char32_t c : between) {
        if (!isSpaceOrHyphen(c))
            gap.append(c);
        else if (gap.isEmpty() || gap.last() != U' ')
            gap.append(U' ');
    }
    const QString text = textOf(gap).trimmed();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

HighlightWords::HighlightWords(const QStringList &entries)
{
    for (const QString &entry : entries) {
        Words words = wordsOf(entry);
        // Repeats are found by their folded form, so after "Sesame" the entry "SÉSAME" is dropped
        // and the first spelling stays. Both lists grow together, so equal positions mean the same
        // entry.
        if (words.words.isEmpty() || m_folded.contains(words))
            continue;
        m_entries.append(entry);
        m_folded.append(std::move(words));
    }
}

HighlightWords::Words HighlightWords::wordsOf(QStringView text)
{
    Words found;
    QList<char32_t> word;
    QList<char32_t> between;
    for (const char32_t c : folded(text)) {
        if (isWordPart(c)) {
            // A gap is stored only once the next word begins, so marks before the first word and
            // after the last are ignored and there is one gap fewer than words: "no nut?" gives
            // "no" and "nut" with one gap.
            if (word.isEmpty() && !found.words.isEmpty())
                found.gaps.append(gapOf(between));
            word.append(c);
            between.clear();
            continue;
        }
        if (!word.isEmpty()) {
            found.words.append(textOf(word));
            word.clear();
        }
        between.append(c);
    }
    // A text that ends in a letter or digit has nothing after it to close its last word.
    if (!word.isEmpty())
        found.words.append(textOf(word));
    return found;
}

bool HighlightWords::marks(QStringView line) const
{
    if (m_folded.isEmpty())
        return false;
    const Words shown = wordsOf(line);
    for (const Words &entry : m_folded) {
        const qsizetype length = entry.words.size();
        // Tries the entry at each word it can start from: "tree nut" fits "no tree-nut" at start
        // 1. An entry with more words than the line is not tried at all.
        for (qsizetype start = 0; start + length <= shown.words.size(); ++start) {
            bool same = true;
            for (qsizetype at = 0; at < length && same; ++at) {
                // What follows the entry's last word doesn't matter, and the entry has no gap
                // stored there to read.
                same = shown.words.at(start + at) == entry.words.at(at)
                       && (at + 1 == length || shown.gaps.at(start + at) == entry.gaps.at(at));
            }
            if (same)
                return true;
        }
    }
    return false;
}

quint64 HighlightWords::key() const
{
    // Built from the folded entries, as operator== compares them, so lists that are equal there
    // get equal keys whatever their spelling.
    size_t seed = 0;
    for (const Words &entry : m_folded)
        seed = qHashMulti(seed, entry.words, entry.gaps);
    return seed;
}
