// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures that stay sharp on dense screens. Each PNG asset may come with an "@2x"
// version twice its size (rendered by scripts/render-assets.sh); the larger one is
// the source and is scaled down to the pixels a screen has.
namespace SharpPicture {

// The "@2x" version of `path` when there is one (device pixel ratio 2), else `path`.
QPixmap load(const QString &path);

// `source` fitted into `room` (logical pixels, aspect kept, at most twice its own
// logical size) with the pixels of a screen of device pixel ratio `ratio`.
QPixmap fitted(const QPixmap &source, const QSize &room, qreal ratio);

} // namespace SharpPicture
