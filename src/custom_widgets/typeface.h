// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Registers the embedded Poppins files and makes Poppins the application's font.
namespace Typeface {

// Empty on success, else a line naming what could not be loaded.
QString load();

} // namespace Typeface
