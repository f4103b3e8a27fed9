// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/service_addresses.h"

namespace {
ServiceAddresses &storage()
{
    static ServiceAddresses addresses;
    return addresses;
}
} // namespace

const ServiceAddresses &ServiceAddresses::current()
{
    return storage();
}

void ServiceAddresses::setCurrent(const ServiceAddresses &addresses)
{
    storage() = addresses;
}
