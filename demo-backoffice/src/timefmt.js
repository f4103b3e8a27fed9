// SPDX-License-Identifier: GPL-3.0-or-later
'use strict';

// Time texts as the back office writes and reads them. Tickets carry
// month/day/year local times; the KDS sends end times as year-month-day with
// fractional seconds. Both are local wall-clock time without a zone.

function pad(n, width = 2) {
  return String(n).padStart(width, '0');
}

/** "MM/DD/YYYY HH:mm:ss" in local time. */
function formatTicketTime(date) {
  return `${pad(date.getMonth() + 1)}/${pad(date.getDate())}/${date.getFullYear()} ` +
    `${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`;
}

const CLIENT_TIME = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})(?:\.(\d{3})(\d{3})?)?$/;

/**
 * Reads "YYYY-MM-DD HH:mm:ss[.mmm[uuu]]" as local time. Returns null for any
 * other shape or for a calendar date that does not exist (2026-02-30), so a
 * bad end time is refused rather than silently rolled over.
 */
function parseClientTime(text) {
  const m = CLIENT_TIME.exec(text);
  if (!m) return null;
  const [year, month, day, hour, minute, second] = m.slice(1, 7).map(Number);
  const millis = m[7] ? Number(m[7]) : 0;
  if (hour > 23 || minute > 59 || second > 59) return null;
  const date = new Date(year, month - 1, day, hour, minute, second, millis);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) {
    return null;
  }
  return date;
}

module.exports = { formatTicketTime, parseClientTime };
