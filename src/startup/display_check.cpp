// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/display_check.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace DisplayCheck {

QString missingDisplayMessage(const QStringList &arguments)
{
#if defined(Q_OS_LINUX)
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The toolkit takes its options with one dash or two; the last one given wins.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform"))
            platform = arguments.at(i + 1);
    }
    platform = platform.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);

    const bool hasX = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool hasWaylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Without WAYLAND_DISPLAY a Wayland client connects to the session's first
    // compositor, wayland-0 in the runtime folder, as a unit started before the
    // session's environment was known may have to.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool hasWayland =
        hasWaylandDisplay
        || (!runtime.isEmpty() && QFileInfo(QDir(runtime).filePath(QStringLiteral("wayland-0"))).exists());
    const bool needsX = platform.isEmpty() || platform == QLatin1String("xcb");
    const bool needsWayland = platform.startsWith(QLatin1String("wayland"));
    if (needsWayland && !hasWayland)
        return QStringLiteral("No Wayland display found (WAYLAND_DISPLAY is not set). Run the KDS in the "
                              "Wayland session, or leave QT_QPA_PLATFORM=wayland out on X11.");
    if (needsX && !hasX && !(platform.isEmpty() && hasWaylandDisplay))
        return QStringLiteral("No display found (DISPLAY is not set). Run the KDS in a virtual display: "
                              "xvfb-run -a -s \"-screen 0 1920x1080x24\" %1")
            .arg(arguments.value(0, QStringLiteral("ravelmoor-kds")));
#else
    Q_UNUSED(arguments);
#endif
    return {};
}

} // namespace DisplayCheck
