// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/service_access.h"

#include "network/api_service.h"
#include "network/network_access.h"

ServiceAccess::ServiceAccess(NetworkAccess &network, SuccessFeed &successes, const RequestLimits &limits,
                             const ServiceAddresses &addresses)
    : m_network(network)
    , m_successes(successes)
    , m_limits(limits)
    , m_urls(addresses)
{
}

ApiService *ServiceAccess::newApiService(QObject *parent) const
{
    return new ApiService(m_network.manager(), m_successes, m_limits, parent);
}
