// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/finished_ticket.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The finished tickets of one day as a CSV file for a spreadsheet: RFC 4180 (comma
// separated, CRLF line ends, a field quoted when it holds a comma, a quote or a
// line break, quotes doubled), UTF-8 without a byte-order mark, one header row.
class ServedCsv
{
public:
    // The header row's names, in column order.
    static const QStringList &columns();

    // Times are written as "yyyy-MM-dd HH:mm:ss" (local), or as they came when they
    // can't be read; "seconds" is the ticket's time as the figures count it, empty
    // when its times can't be read.
    static QByteArray text(const QList<FinishedTicket> &tickets);
    // One field as written: quoted where needed, and a text that a spreadsheet
    // would take for a formula (a leading =, +, -, @, tab or carriage return) is
    // kept as text behind a leading apostrophe, since names come from the till.
    static QString field(const QString &value);

    struct Written
    {
        QString path;  // the file written, on success
        QString error; // why nothing was written, on failure
        bool ok() const { return error.isEmpty(); }
    };
    // Writes `text` to <dataFolder>/exports/served-YYYY-MM-DD.csv, or, when that
    // file exists, to the first free one of served-YYYY-MM-DD-2.csv, -3 …; an
    // existing file is never replaced. The file appears whole or not at all: a
    // failed write leaves no file behind, a crash at most a hidden passing file
    // (on file systems that need one) that the next export removes. The folder is
    // 0700, the file 0600.
    static Written write(const QString &dataFolder, const QDate &day, const QByteArray &text);
    // `copy` 1 is the plain name, 2 and on carry their number.
    static QString fileName(const QDate &day, int copy);
};
