// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_effect_player.h"

#include "utils/console.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

QUrl SoundEffectPlayer::chimeSource()
{
    return QUrl(QStringLiteral("qrc:/sounds/chime.wav"));
}

QUrl SoundEffectPlayer::allReadySource()
{
    return QUrl(QStringLiteral("qrc:/sounds/all_ready.wav"));
}

SoundEffectPlayer::SoundEffectPlayer(const QUrl &source, QObject *parent)
    : QObject(parent)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // Said once, by the chime's player: the other sounds go quiet with it.
        if (source == chimeSource())
            Console::line(QStringLiteral("chime: no audio output found, new orders arrive without a sound"));
        return;
    }
    m_effect = new QSoundEffect(this);
    connect(m_effect, &QSoundEffect::statusChanged, this, [this] {
        if (m_effect->status() == QSoundEffect::Error)
            Console::line(QStringLiteral("chime: cannot load %1").arg(m_effect->source().toString()));
    });
    m_effect->setSource(source);
}

SoundEffectPlayer::~SoundEffectPlayer() = default;

bool SoundEffectPlayer::isReady() const
{
    return m_effect && m_effect->status() == QSoundEffect::Ready;
}

void SoundEffectPlayer::play(qreal volume)
{
    if (!m_effect)
        return;
    m_effect->setVolume(float(qBound<qreal>(0, volume, 1)));
    // A chime still sounding starts again: one chime per arrival, never a queue.
    m_effect->stop();
    m_effect->play();
}
