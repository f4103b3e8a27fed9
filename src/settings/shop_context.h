// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The shop this screen works for. Start-up reads it from the stored login state and a
// sign-in sets it; every order request, the live link and the kitchen's changes name
// it. Empty while nobody is signed in.
class ShopContext
{
public:
    explicit ShopContext(QString shopId = {})
        : m_shopId(std::move(shopId))
    {
    }

    QString shopId() const { return m_shopId; }
    void setShopId(const QString &shopId) { m_shopId = shopId; }

private:
    QString m_shopId;
};
