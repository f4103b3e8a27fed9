// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/current_shop_id.h"

namespace {
QString &storage()
{
    // Built on the first call, so it is ready even for callers running during static
    // initialisation.
    static QString shopId;
    return shopId;
}
} // namespace

QString currentShopId()
{
    return storage();
}

void setCurrentShopId(const QString &shopId)
{
    storage() = shopId;
}
