// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program keeps its stores, locks and exports: "RavelmoorKDS" in the user's
// documents folder. Empty when the system names no documents folder.
QString dataFolderPath();
