// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "network/back_office_urls.h"
#include "network/request_limits.h"

class ApiService;
class NetworkAccess;
class QObject;
class SuccessFeed;

// How this program reaches the restaurant's services: the one network access its
// requests share, the feed their successes are told to, the limits every request
// has and the services' addresses. Made once, where the program is wired; whatever
// sends a request is given it.
class ServiceAccess
{
public:
    ServiceAccess(NetworkAccess &network, SuccessFeed &successes, const RequestLimits &limits,
                  const ServiceAddresses &addresses);

    NetworkAccess &network() const { return m_network; }
    SuccessFeed &successes() const { return m_successes; }
    const RequestLimits &limits() const { return m_limits; }
    const BackOfficeUrls &urls() const { return m_urls; }
    const ServiceAddresses &addresses() const { return m_urls.addresses(); }

    // A service for requests with these limits, owned by `parent`: deleting it aborts
    // what it still has out.
    ApiService *newApiService(QObject *parent) const;

private:
    NetworkAccess &m_network;
    SuccessFeed &m_successes;
    RequestLimits m_limits;
    BackOfficeUrls m_urls;
};
