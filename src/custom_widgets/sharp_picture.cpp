// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/sharp_picture.h"

#include <QFileInfo>

namespace SharpPicture {

// Loads the double-size version of a picture if it can be read, and scales pictures to the
// physical pixels that a logical size needs.
QPixmap load(const QString &path)
{
    const QFileInfo file(path);
    const QString doubled =
        file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.") + file.suffix();
    QPixmap large(doubled);
    if (large.isNull())
        return QPixmap(path);
    large.setDevicePixelRatio(2);
    return large;
}

QPixmap fitted(const QPixmap &source, const QSize &room, qreal ratio)
{
    if (source.isNull() || room.isEmpty())
        return {};
    const QSize natural = source.deviceIndependentSize().toSize();
    // A 100 x 50 picture in a room of 300 x 80: the limit is 200 x 80, so it fits as 160 x 80, and
    // a ratio of 1.5 makes that 240 x 120 pixels.
    const QSize logical = natural.scaled(room.boundedTo(natural * 2), Qt::KeepAspectRatio);
    QPixmap picture = source.scaled(logical * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace SharpPicture
