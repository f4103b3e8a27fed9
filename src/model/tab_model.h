// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One tab of the home screen: its caption and whether it is the selected one.
// Made by the home screen itself, never read from or written to JSON.
struct TabModel
{
    bool isSelected = false;
    QString title;
};
