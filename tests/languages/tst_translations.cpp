// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudo_translator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// These codes name the translation files on disk and in the program's resources, and each test
// below walks this list. A code added here therefore needs both a .ts file and a built-in .qm file
// whose stored language is exactly that code.
const QStringList kLanguages{QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr")};

// One text of a .ts file with its translation. The same type holds the shipped files and the fresh
// lupdate output, so the two can be compared by key().
struct Message
{
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    QString type;             // the translation's type: "" when finished, "unfinished", "vanished", …
    QStringList translations; // one, or one per plural form

    // How lupdate tells one text from another.
    QString key() const { return context + QChar(0x1f) + source + QChar(0x1f) + comment; }
    // Names the text in fault lists, for instance Board "Ready" (status). The three values go into
    // one arg() call because sources hold markers such as %1 themselves; chained calls would fill
    // those instead of the outer places.
    QString named() const
    {
        return QStringLiteral("%1 \"%2\"%3")
            .arg(context, source, comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
    }
};

// Walks the file once from front to back and returns the messages in file order. The error is
// written only on failure, so callers pass in an empty string and check it before trusting the
// list, which can be partly filled after a parse error.
QList<Message> readTs(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return {};
    }
    QList<Message> messages;
    QString context;
    Message message;
    QXmlStreamReader xml(&file);
    // A parse error also makes atEnd() true, so a malformed file ends the loop and is reported
    // after it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting from a fresh value keeps the comment or plural forms of the previous
            // message from leaking into one that has none. The context comes from the last name
            // element read.
            message =
                Message{context, {}, {}, xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes")};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds one child element per form, and readElementText() would
            // raise an error on those children, so each form is read by itself. A plural without
            // forms leaves the list empty, while an empty plain translation adds one empty string.
            if (message.numerus) {
                while (xml.readNextStartElement())
                    message.translations << xml.readElementText();
            } else {
                message.translations << xml.readElementText();
            }
            // The translation comes after the source and comment in a .ts message, so the message
            // is complete here. An entry without a translation element is not collected.
            messages << message;
        }
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return messages;
}

QString tsPath(const QString &language)
{
    return QStringLiteral(KDS_TRANSLATIONS_DIR "/ravelmoor_kds_%1.ts").arg(language);
}

// What the program fills into a text or reads from it, in order of appearance, sorted:
// a translation may move them but must keep every one.
QStringList markers(const QString &text)
{
    // Matches numbered places with or without L, %n, printf conversions, tags and line breaks.
    // "Late after %L1 min" gives %L1, and "%.0f min" gives %.0f.
    static const QRegularExpression marker(
        QStringLiteral("%L?\\d+|%n|%[-+ 0#]*\\d*(?:\\.\\d+)?[diouxXeEfgGs]|<[^>]*>|\\n"));
    // Repeats are kept, so a source that uses %1 twice needs it twice in the translation. Sorting
    // makes "%2 of %1" equal to "%1 of %2".
    QStringList found;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    found.sort();
    return found;
}

} // namespace

// German, Spanish and French: every text of the program is in each file and translated
// in full, the files are built into the program, and the pseudo-language the screen-size
// test runs in keeps what the program fills in.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void noTextOfTheSourcesIsMissing();
    void builtIntoTheProgram_data();
    void builtIntoTheProgram();
    void pseudoLanguageKeepsWhatTheProgramFillsIn_data();
    void pseudoLanguageKeepsWhatTheProgramFillsIn();
};

void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// Faults are gathered over the whole file and reported together, so one run shows a translator
// everything left to do.
void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, language);
    QString error;
    const QList<Message> messages = readTs(tsPath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Without this, a readable file that holds no messages would pass, as the loop would find
    // nothing to fault.
    QVERIFY(!messages.isEmpty());
    QStringList faults;
    for (const Message &message : messages) {
        // A finished translation carries no type. Any other entry is reported once and skipped, so
        // an unfinished text is not listed again for being empty.
        if (!message.type.isEmpty()) {
            faults << QStringLiteral("%1 is %2").arg(message.named(), message.type);
            continue;
        }
        // Both checks are needed: the first catches a plural without forms, the second an empty
        // plain text or a single empty plural form.
        if (message.translations.isEmpty() || message.translations.contains(QString())) {
            faults << QStringLiteral("%1 has an empty translation").arg(message.named());
            continue;
        }
        // Each plural form is held to the full set of markers. For "%n changes waiting", a
        // singular form that spells out "one" and drops %n is a fault.
        for (const QString &translation : message.translations) {
            if (markers(translation) != markers(message.source))
                faults << QStringLiteral("%1: \"%2\" does not keep %3")
                              .arg(message.named(), translation, markers(message.source).join(QLatin1Char(' ')));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTranslations::noTextOfTheSourcesIsMissing()
{
    // lupdate over today's sources, into a file of its own: what it finds is what every
    // shipped file must hold, no more and no less.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file does not exist yet, which matters because lupdate merges into an existing file and
    // would carry old entries along.
    const QString fresh = folder.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(KDS_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-recursive"), QStringLiteral(KDS_SOURCES_DIR),
                   QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-ts"), fresh});
    // This also fails when the tool cannot be started, in which case errorString() gives the
    // reason.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    // The exit code means something only after a normal exit, so the status is tested first.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
    QString error;
    const QList<Message> found = readTs(fresh, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An empty result would otherwise report every shipped text as gone from the sources.
    QVERIFY(!found.isEmpty());

    // The two lists are compared in both directions by key. Rewording "Ready" to "Done" in the
    // sources thus gives two faults per language: the new text is not in the file, and the old one
    // is no longer in the sources.
    QStringList faults;
    for (const QString &language : kLanguages) {
        const QList<Message> shipped = readTs(tsPath(language), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> shippedKeys;
        for (const Message &message : shipped)
            shippedKeys.insert(message.key());
        QSet<QString> foundKeys;
        for (const Message &message : found) {
            foundKeys.insert(message.key());
            if (!shippedKeys.contains(message.key()))
                faults << QStringLiteral("%1: %2 is not in the file").arg(language, message.named());
        }
        for (const Message &message : shipped) {
            if (!foundKeys.contains(message.key()))
                faults << QStringLiteral("%1: %2 is no longer in the sources").arg(language, message.named());
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("run scripts/update-translations.sh and translate:\n")
                                          + faults.join(QLatin1Char('\n'))));
}

void TestTranslations::builtIntoTheProgram_data()
{
    everyTextIsTranslated_data();
}

// Looks up every text of the .ts file in the compiled file, so a .qm built from an older .ts fails
// here even when the .ts itself is complete.
void TestTranslations::builtIntoTheProgram()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/ravelmoor_kds_%1.qm").arg(language)));
    // The language is stored inside the compiled file, so this catches a file built under the
    // wrong name.
    QCOMPARE(translator.language(), language);
    QString error;
    const QList<Message> messages = readTs(tsPath(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const Message &message : messages) {
        // translate() takes plain char pointers; these named byte arrays keep the UTF-8 data alive
        // through all the calls below.
        const QByteArray source = message.source.toUtf8();
        const QByteArray comment = message.comment.toUtf8();
        const char *disambiguation = message.comment.isEmpty() ? nullptr : comment.constData();
        // QTranslator picks the plural form but leaves %n in place, so the result can be compared
        // with the raw text of the .ts file.
        if (message.numerus) {
            // 1 and 5 take a language's first and last forms in all three.
            QCOMPARE(translator.translate(qPrintable(message.context), source.constData(), disambiguation, 1),
                     message.translations.first());
            QCOMPARE(translator.translate(qPrintable(message.context), source.constData(), disambiguation, 5),
                     message.translations.last());
        } else {
            QCOMPARE(translator.translate(qPrintable(message.context), source.constData(), disambiguation),
                     message.translations.first());
        }
    }
}

void TestTranslations::pseudoLanguageKeepsWhatTheProgramFillsIn_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("plain") << "Service statistics";
    QTest::newRow("placeholders") << "%1: the back office refused the change (%2)";
    QTest::newRow("plural") << "%n changes waiting";
    QTest::newRow("localised number") << "Late after %L1 min";
    QTest::newRow("printf") << "%.0f min";
    QTest::newRow("line break") << "Discard %1?\nThe back office will never get it.";
    QTest::newRow("markup") << "<b>Offline</b> since %1";
    // Holds four "&" in all: one shortcut, one that opens the entity, and a double one. The total
    // alone would not show a split pair or a broken entity, hence the three separate counts in the
    // test.
    QTest::newRow("shortcut and entity") << "&Save &amp; close, Tom && Jerry";
}

void TestTranslations::pseudoLanguageKeepsWhatTheProgramFillsIn()
{
    QFETCH(QString, source);
    const QString pseudo = PseudoTranslator::stretched(source);
    QCOMPARE(markers(pseudo), markers(source));
    // A shortcut's "&" still marks a letter, an entity and a literal "&&" stay as they are.
    QCOMPARE(pseudo.count(QLatin1Char('&')), source.count(QLatin1Char('&')));
    QCOMPARE(pseudo.count(QStringLiteral("&amp;")), source.count(QStringLiteral("&amp;")));
    QCOMPARE(pseudo.count(QStringLiteral("&&")), source.count(QStringLiteral("&&")));
    // About 40 % longer in its letters, and accented.
    const auto letters = [](QString text) {
        // Markers are taken out of the copy first because their letters must not be stretched:
        // "%.0f min" counts 3 letters, not 4.
        for (const QString &marker : markers(text))
            text.remove(marker);
        return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    };
    // The bound is 30 %, a little under the intended stretch, in whole numbers. "Service
    // statistics" has 17 letters, and 17 * 13 = 221, so the pseudo text needs at least 23.
    QVERIFY2(letters(pseudo) * 10 >= letters(source) * 13, qPrintable(pseudo));
    QVERIFY2(std::any_of(pseudo.cbegin(), pseudo.cend(), [](QChar c) { return c.unicode() > 0x7f; }),
             qPrintable(pseudo));
    // Installed, it is what tr() gives.
    PseudoTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The context is arbitrary, so the translator has to answer for any of them. No count is
    // passed, which leaves %n unfilled as in the stretched text.
    QCOMPARE(QCoreApplication::translate("Any", source.toUtf8().constData()), pseudo);
    QCoreApplication::removeTranslator(&translator);
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
