// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/request_timeout.h"

namespace {
int &storage()
{
    static int seconds = RequestTimeout::defaultSeconds;
    return seconds;
}
} // namespace

int RequestTimeout::seconds()
{
    return storage();
}

void RequestTimeout::setSeconds(int seconds)
{
    storage() = seconds;
}
