// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The manual page and --help must name the same options and variables, so that whoever
// adds an option to the program is told to describe it in the manual page too.
class TestManPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void optionsMatchHelp();
    void variablesInHelpAreDocumented();

private:
    static QSet<QString> optionNames(const QString &text);
    static QString section(const QString &page, const QString &name);
    static QString describe(const QSet<QString> &names);

    // The three texts are filled once in initTestCase and just read by the tests. If a check fails
    // there, Qt doesn't run the test functions, so they can't compare empty texts.
    QString m_help;
    QString m_page;
    QString m_pagePath;
};

void TestManPage::initTestCase()
{
    QProcess program;
    program.start(QStringLiteral(KDS_EXECUTABLE), {QStringLiteral("--help")});
    // False also when the program couldn't be started, so a wrong path fails here and not later as
    // an empty help text.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    m_help = QString::fromLocal8Bit(program.readAllStandardOutput());

    // With the variable unset the path begins at "/packaging", the file can't be opened, and the
    // failure below prints the path tried.
    m_pagePath = qEnvironmentVariable("KDS_SOURCE_DIR") + QStringLiteral("/packaging/ravelmoor-kds.1.in");
    QFile page(m_pagePath);
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(m_pagePath));
    m_page = QString::fromUtf8(page.readAll());
}

QSet<QString> TestManPage::optionNames(const QString &text)
{
    // The look-behind rejects hyphens inside a word: "read-only" gives nothing, while "-h, --help"
    // gives both names. A match ends at the first character that can't be in a name, so
    // "--port=80" gives "--port".
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[A-Za-z0-9][A-Za-z0-9-]*"));
    QSet<QString> names;
    for (auto match = option.globalMatch(text); match.hasNext();)
        names.insert(match.next().captured());
    return names;
}

// The text of one ".SH" section of the page.
QString TestManPage::section(const QString &page, const QString &name)
{
    // The line breaks on both sides make the heading match as a whole line: "OPTIONS" doesn't find
    // ".SH OPTIONS AND FILES". A missing section gives an empty string.
    const qsizetype start = page.indexOf(QStringLiteral("\n.SH ") + name + QLatin1Char('\n'));
    if (start < 0)
        return {};
    // Searching from start + 1 steps past the section's own heading. The last section has no next
    // heading, and mid() with -1 then takes the rest of the page.
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

QString TestManPage::describe(const QSet<QString> &names)
{
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.isEmpty() ? QStringLiteral("none") : sorted.join(QStringLiteral(", "));
}

void TestManPage::optionsMatchHelp()
{
    // In the help, the option column of each option line; wrapped descriptions are indented
    // further and don't count.
    QSet<QString> inHelp;
    // Takes what follows the "Options:" heading up to the first blank line, so later blocks of the
    // help don't count. Without the heading the result is empty.
    const QString options = m_help.section(QStringLiteral("\nOptions:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString &line : options.split(QLatin1Char('\n'))) {
        // The column ends at the first double space: "  -h, --help  Show this" is cut to "-h,
        // --help". An option merely mentioned in a description is thus left out.
        if (line.startsWith(QLatin1String("  -")))
            inHelp += optionNames(line.trimmed().section(QStringLiteral("  "), 0, 0));
    }
    // Guards the parsing itself: if the layout of the help changes and nothing is found, the test
    // stops here and prints the help.
    QVERIFY2(inHelp.contains(QStringLiteral("--help")), qPrintable(m_help));

    // In the page, the tag of each ".TP" entry under OPTIONS, with roff's escapes undone.
    QSet<QString> inPage;
    const QStringList lines = section(m_page, QStringLiteral("OPTIONS")).split(QLatin1Char('\n'));
    // The tag is on the line after ".TP", so a ".TP" on the last line has none and is passed over.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i) == QLatin1String(".TP")) {
            QString tag = lines.at(i + 1);
            // "\fB\-\-help\fR" becomes "--help". The font codes must go as well, since the B right
            // before the hyphen would make optionNames() take it for the inside of a word.
            tag.replace(QStringLiteral("\\-"), QStringLiteral("-"))
                .remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
            inPage += optionNames(tag);
        }
    }

    const QSet<QString> undocumented = inHelp - inPage;
    const QSet<QString> stale = inPage - inHelp;
    QVERIFY2(undocumented.isEmpty() && stale.isEmpty(),
             qPrintable(QStringLiteral("The OPTIONS section of %1 and --help differ. Only in --help: %2. "
                                       "Only in the manual page: %3.")
                            .arg(m_pagePath, describe(undocumented), describe(stale))));
}

void TestManPage::variablesInHelpAreDocumented()
{
    static const QRegularExpression variable(QStringLiteral("\\bKDS_[A-Z0-9_]+\\b"));
    const QString environment = section(m_page, QStringLiteral("ENVIRONMENT"));
    QSet<QString> undocumented;
    for (auto match = variable.globalMatch(m_help); match.hasNext();) {
        const QString name = match.next().captured();
        // The word boundaries keep a longer name from standing in for a shorter one: KDS_PORT_MAX
        // doesn't document KDS_PORT. The name needs no escaping, as it consists of letters, digits
        // and underscores.
        if (!environment.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
            undocumented.insert(name);
    }
    // The check goes one way: the page may describe variables that the help doesn't name. If the
    // ENVIRONMENT section is missing, every variable in the help is listed.
    QVERIFY2(undocumented.isEmpty(),
             qPrintable(QStringLiteral("--help names variables that the ENVIRONMENT section of %1 "
                                       "does not describe: %2")
                            .arg(m_pagePath, describe(undocumented))));
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_man_page.moc"
