// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <optional>

// The red band under the header while the board on show is a list kept from before,
// because the back office could not be reached: it says when that list was fetched,
// in the screen's local time. Hidden while the board shows a fresh list.
class KeptListBand : public QLabel
{
    Q_OBJECT

public:
    explicit KeptListBand(QWidget *parent = nullptr);

    // Shows the band for a list fetched at `fetchedAtMs` (wall clock, ms since the
    // epoch); none hides it.
    void showFetchedAt(std::optional<qint64> fetchedAtMs);

    // "Offline — showing the board as it was at HH:mm", 24-hour, local time.
    static QString textFor(qint64 fetchedAtMs);
};
