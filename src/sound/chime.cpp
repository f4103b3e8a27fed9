// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/chime.h"

#include "controller/all_ready_watch.h"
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

void Chime::follow(LiveFeed &live, bool allReady)
{
    delete m_watch;
    m_watch = new NewTicketWatch(live, this);
    connect(m_watch, &NewTicketWatch::arrived, this, &Chime::ring);
    delete m_allReadyWatch;
    m_allReadyWatch = nullptr;
    if (allReady) {
        m_allReadyWatch = new AllReadyWatch(live, this);
        connect(m_allReadyWatch, &AllReadyWatch::becameAllReady, this, &Chime::ringAllReady);
    }
}

void Chime::setAllReadyPlayer(std::unique_ptr<ChimePlayer> player)
{
    m_allReadyPlayer = std::move(player);
}

void Chime::ringAllReady()
{
    if (m_allReadyPlayer && m_kitchen.chimeEnabled())
        m_allReadyPlayer->play(linearVolume(m_kitchen.chimeVolumePercent()));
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
