// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's folders (the data folder, its exports) are the user's alone: the
// stores in them hold e-mail addresses and the kitchen's waiting changes, the
// exports a day's tickets. Files in them are made 0600 where they are created.
namespace PrivateFolder {

constexpr int mode = 0700;

// Makes `path` a folder with `mode`, creating missing parents with the system's
// usual mode; a folder already there (one an older version made 0755) is narrowed
// to `mode` where this user may change it. Returns the system's reason when `path`
// is not a folder afterwards, an empty text when it is.
QString make(const QString &path);

} // namespace PrivateFolder
