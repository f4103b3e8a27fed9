// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>

// The local date and time as the back office wants it in "login_datetime" and
// "end_time": 2026-12-14 10:29:42.318, with three more digits of microseconds
// (…42.318204) only when they are not zero. No zone mark.
// QDateTime stops at milliseconds, so the time comes from the system clock.
namespace BackOfficeTime {

QString text(std::chrono::system_clock::time_point when);
QString now();

} // namespace BackOfficeTime
