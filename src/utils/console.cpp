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
    std::fprintf(stderr, "%s\n", text.constData());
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
    qWarning().noquote() << text;
}

} // namespace Console
