// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/home/home_screen.h"
#include "screen/page_factory.h"
#include "startup/app_root.h"

// What the screens get from the program's parts, handed over as the program does.
inline HomeScreen::Parts homeParts(AppRoot &root)
{
    return PageFactory::partsOf(root).home;
}

inline PageFactory::Parts pageParts(AppRoot &root)
{
    return PageFactory::partsOf(root);
}
