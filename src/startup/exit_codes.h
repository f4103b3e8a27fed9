// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's exit codes, shared with the tools and tests that check them.
namespace ExitCode {

constexpr int noDisplay = 1;
constexpr int badSettings = 2; // a bad option or setting, reported in one line
constexpr int cannotStart = 3; // no data folder, or a store that can't be opened or is held by another copy

} // namespace ExitCode
