// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/chime_player.h"

#include <QList>

// Stands in for the sound card: keeps the volume of every play, so that a test can
// tell when the chime played, how often and how loud.
class RecordingChimePlayer : public ChimePlayer
{
public:
    explicit RecordingChimePlayer(QList<qreal> *plays)
        : m_plays(plays)
    {
    }

    void play(qreal volume) override { m_plays->append(volume); }

private:
    QList<qreal> *m_plays;
};
