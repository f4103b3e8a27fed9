// SPDX-License-Identifier: GPL-3.0-or-later
// A second process for the export's tests: it writes an export of BYTES bytes into
// DATA_FOLDER the way the statistics page does, with its file size limited to LIMIT
// bytes. Writing past the limit kills it (SIGXFSZ) in the middle of the write, as a
// crash or a power cut would.
//
//   csv_export_helper DATA_FOLDER BYTES LIMIT
#include "stats/served_csv.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: csv_export_helper DATA_FOLDER BYTES LIMIT\n");
        return 2;
    }
    // Dies without leaving a core file behind.
    const rlimit noCore{0, 0};
    const rlimit size{rlim_t(std::atoll(argv[3])), rlim_t(std::atoll(argv[3]))};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0)
        return 3;
    const QByteArray text(std::atoll(argv[2]), 'x');
    const ServedCsv::Written written = ServedCsv::write(QString::fromLocal8Bit(argv[1]), QDate(2026, 12, 14), text);
    std::fprintf(stderr, "%s\n", qPrintable(written.ok() ? written.path : written.error));
    return written.ok() ? 0 : 1;
}
