// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/chime_player.h"

#include <QObject>
#include <QUrl>

class QSoundEffect;

// Plays the chime through the system's default audio output. The sound is loaded
// once, when the player is made, so that a play starts at once. Without any audio
// output it says so in one console line and plays nothing; the rest of the program
// does not depend on it.
class SoundEffectPlayer : public QObject, public ChimePlayer
{
    Q_OBJECT

public:
    // The chime that ships with the program.
    static QUrl chimeSource();
    // The expo's all-ready sound that ships with it.
    static QUrl allReadySource();

    explicit SoundEffectPlayer(const QUrl &source = chimeSource(), QObject *parent = nullptr);
    ~SoundEffectPlayer() override;

    // True when an output was found and the sound is loaded.
    bool isReady() const;
    void play(qreal volume) override;

private:
    QSoundEffect *m_effect = nullptr;
};
