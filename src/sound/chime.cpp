// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/chime.h"

#include "controller/new_ticket_watch.h"
#include "settings/kitchen_settings.h"

#include <QAudio>

Chime::Chime(std::unique_ptr<ChimePlayer> player, const KitchenSettings &kitchen, QObject *parent)
    : QObject(parent)
    , m_player(std::move(player))
    , m_kitchen(kitchen)
{
}

Chime::~Chime() = default;

void Chime::follow(LiveFeed &live)
{
    delete m_watch;
    m_watch = new NewTicketWatch(live, this);
    connect(m_watch, &NewTicketWatch::arrived, this, &Chime::ring);
}

void Chime::ring()
{
    if (m_kitchen.chimeEnabled())
        sample();
}

void Chime::sample()
{
    m_player->play(linearVolume(m_kitchen.chimeVolumePercent()));
}

qreal Chime::linearVolume(int percent)
{
    return QAudio::convertVolume(qBound(0, percent, 100) / 100.0, QAudio::LogarithmicVolumeScale,
                                 QAudio::LinearVolumeScale);
}
