// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Whatever makes the chime heard: the sound card in the program, a recorder in tests.
class ChimePlayer
{
public:
    virtual ~ChimePlayer() = default;
    // Plays the chime once at `volume` (0 silent … 1 full, linear).
    virtual void play(qreal volume) = 0;
};
