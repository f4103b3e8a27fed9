// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sound/chime_player.h"

#include <QObject>
#include <memory>

class AllReadyWatch;
class KitchenSettings;
class LiveFeed;
class NewTicketWatch;

// The new-order chime of the run, as the kitchen set it: on or off, and how loud.
// It rings once for every live fetch that brings new tickets (NewTicketWatch).
class Chime : public QObject
{
    Q_OBJECT

public:
    // Plays through `player` as `kitchen` says; `kitchen` must outlive the chime.
    Chime(std::unique_ptr<ChimePlayer> player, const KitchenSettings &kitchen, QObject *parent = nullptr);
    ~Chime() override;

    // Listens to `live` from now on, from a fresh start: the next list only tells what
    // is there (a home screen calls this after start-up or a login). A home screen
    // left under the next one has no say, so one refresh never chimes twice.
    // With `allReady` (the expo's screen), the second sound also plays as tickets
    // become all ready, from the same fresh start.
    void follow(LiveFeed &live, bool allReady = false);
    // New tickets came in: plays when the chime is on.
    void ring();
    // What plays the all-ready sound; none plays nothing.
    void setAllReadyPlayer(std::unique_ptr<ChimePlayer> player);
    // Tickets became all ready: the second sound, when the chime is on, at its volume.
    void ringAllReady();
    // Plays at the set volume even when the chime is off, so that a cook can hear
    // what a volume sounds like before turning it on.
    void sample();

    // The volume setting (percent) as the player's linear volume: the setting's
    // steps follow loudness as the ear hears it.
    static qreal linearVolume(int percent);

private:
    std::unique_ptr<ChimePlayer> m_player;
    const KitchenSettings &m_kitchen;
    NewTicketWatch *m_watch = nullptr;
    std::unique_ptr<ChimePlayer> m_allReadyPlayer;
    AllReadyWatch *m_allReadyWatch = nullptr;
};
