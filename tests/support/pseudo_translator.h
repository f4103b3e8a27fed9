// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QTranslator>

// A language no kitchen speaks, for trying the screens' room: every text comes back
// about 40 % longer, its letters accented (tall and low marks alike), with what the
// program fills in or reads kept exactly: placeholders (%1, %n, %L1, printf's %.0f),
// the "&" of a shortcut or an entity, HTML tags, line breaks.
class PseudoTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(context);
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!sourceText || !*sourceText)
            return {};
        return stretched(QString::fromUtf8(sourceText));
    }

    static QString stretched(const QString &text)
    {
        static const QRegularExpression kept(QStringLiteral(
            "%L?\\d+|%n|%[-+ 0#]*\\d*(?:\\.\\d+)?[diouxXeEfgGs]|&[A-Za-z#0-9]+;|&&|&(?=\\S)|<[^>]*>|\\s+"));
        QString out;
        int lettersInWord = 0;
        qsizetype at = 0;
        const auto letters = [&](QStringView piece) {
            for (const QChar c : piece) {
                const QChar shown = accented(c);
                out += shown;
                // Two letters in five come twice: words grow as they do in longer languages.
                if (c.isLetter() && (lettersInWord % 5 == 1 || lettersInWord % 5 == 3))
                    out += shown;
                lettersInWord = c.isLetter() ? lettersInWord + 1 : 0;
            }
        };
        for (auto match = kept.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            letters(QStringView(text).mid(at, found.capturedStart() - at));
            out += found.captured();
            lettersInWord = 0;
            at = found.capturedEnd();
        }
        letters(QStringView(text).mid(at));
        return out;
    }

private:
    static QChar accented(QChar c)
    {
        static const QHash<QChar, QChar> marks = {
            {u'a', u'á'}, {u'e', u'ë'}, {u'i', u'ï'}, {u'o', u'ö'}, {u'u', u'ü'}, {u'c', u'ç'}, {u'n', u'ñ'},
            {u'y', u'ý'}, {u's', u'š'}, {u'z', u'ž'}, {u'g', u'ğ'}, {u'A', u'Å'}, {u'E', u'É'}, {u'I', u'Ï'},
            {u'O', u'Ö'}, {u'U', u'Ü'}, {u'C', u'Ç'}, {u'N', u'Ñ'}, {u'S', u'Š'}, {u'Y', u'Ý'},
        };
        return marks.value(c, c);
    }
};
