// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The words and phrases a kitchen wants no cook to miss on a ticket (allergies, for the
// most part): a choice or customisation line that holds one of them stands out.
//
// A line holds an entry when the entry's words stand in it whole and in the same order.
// Letters and digits of any script make up words; anything else parts them, so "nut"
// is in "Nut allergy", "no nut?" and "nut-free". Case and accents don't count ("SÉSAME"
// holds "sesame"); every other letter does: "nuts" does not hold "nut", nor "peanuts"
// "peanut". A kitchen that wants the plural lists it too. Between the words of a
// phrase, spaces and hyphens are alike ("tree nut" is in "tree-nut" and "tree  nut");
// any other mark between them must be the one listed ("tree, nut" is not "tree nut").
class HighlightWords
{
public:
    // None: no line stands out.
    HighlightWords() = default;
    // Entries without a letter or digit can never be found and are left out.
    explicit HighlightWords(const QStringList &entries);

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The entries that can be found, as given.
    const QStringList &entries() const { return m_entries; }

    bool marks(QStringView line) const;

    // Equal for lists that mark the same lines.
    quint64 key() const;

    bool operator==(const HighlightWords &other) const { return m_folded == other.m_folded; }

private:
    // A text cut into its words, each with what parts it from the next.
    struct Words
    {
        QStringList words;
        // gaps[i] lies between words[i] and words[i + 1].
        QStringList gaps;
        bool operator==(const Words &) const = default;
    };
    static Words wordsOf(QStringView text);

    QStringList m_entries;
    QList<Words> m_folded;
};
