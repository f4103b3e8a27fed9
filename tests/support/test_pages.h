// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/home/home_screen.h"
#include "screen/page_factory.h"
#include "startup/app_root.h"

// What the screens get from the program's parts, handed over as the program does.
inline HomeScreen::Parts homeParts(AppRoot &root)
{
    return HomeScreen::Parts{root.live(),   root.boards(),  root.actions(), root.undo(),
                             root.outbox(), root.kitchen(), root.chime(),   root.dataFolder()};
}

inline PageFactory::Parts pageParts(AppRoot &root)
{
    return PageFactory::Parts{root.services(), root.shop(), root.rememberedLogins(), homeParts(root)};
}
