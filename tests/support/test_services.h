// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/network_access.h"
#include "network/request_limits.h"
#include "network/service_access.h"
#include "network/success_feed.h"
#include "settings/service_addresses.h"

// How a test's requests reach its own servers: one network access, a success feed and
// the limits, as the program has them, for the services at `addresses`.
class TestServices
{
public:
    explicit TestServices(const ServiceAddresses &addresses = {}, const RequestLimits &limits = {})
        : m_access(m_network, m_successes, limits, addresses)
    {
    }

    TestServices(const TestServices &) = delete;
    TestServices &operator=(const TestServices &) = delete;

    ServiceAccess &access() { return m_access; }
    NetworkAccess &network() { return m_network; }
    SuccessFeed &successes() { return m_successes; }
    operator ServiceAccess &() { return m_access; }

private:
    NetworkAccess m_network;
    SuccessFeed m_successes;
    ServiceAccess m_access;
};
