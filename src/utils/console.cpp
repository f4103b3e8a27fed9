// SPDX-License-Identifier: GPL-3.0-or-later
#include "utils/console.h"

#include <QDebug>
#include <cstdio>
#include <cstdlib>

namespace Console {

namespace {
void writeBare(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    // The message is passed as an argument, not as the format, so percent signs in it are printed
    // as they are.
    std::fprintf(stderr, "%s\n", text.constData());
    // Flushed before the abort below, which need not write out buffered text.
    std::fflush(stderr);
    if (type == QtFatalMsg)
        std::abort();
}
} // namespace

void installHandler()
{
    qInstallMessageHandler(writeBare);
}

void line(const QString &text)
{
    // Without noquote() Qt would put the text in quotes and escape it. The line comes out bare
    // only once installHandler() has run.
    qWarning().noquote() << text;
}

QString quoted(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        // `continue` goes on to the next character of the loop, past the category switch, which
        // would otherwise escape a line break a second time.
        case u'"': result += QLatin1String("\\\""); continue;
        case u'\\': result += QLatin1String("\\\\"); continue;
        case u'\n': result += QLatin1String("\\n"); continue;
        case u'\r': result += QLatin1String("\\r"); continue;
        case u'\t': result += QLatin1String("\\t"); continue;
        default: break;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            break;
        default: result += c;
        }
    }
    result += QLatin1Char('"');
    return result;
}

} // namespace Console
