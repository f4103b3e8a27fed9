// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/success_feed.h"

// Creates the one feed on the first call and returns that same object afterwards.
SuccessFeed *SuccessFeed::instance()
{
    static SuccessFeed feed;
    return &feed;
}
