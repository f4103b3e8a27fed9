// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "offline_store/save_login_data.h"

#include <QString>
#include <memory>
#include <variant>

// A value held under a key: nothing (type 0), text (type 4) or a remembered account
// (type 32). This program only ever writes accounts; the other two are read from
// files that another program wrote.
using StoreValue = std::variant<std::monostate, QString, std::shared_ptr<SaveLoginData>>;
