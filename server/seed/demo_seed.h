#pragma once

#include "app/settings.h"
#include "store/database.h"

#include <string>

namespace halcyte {

enum class SeedOutcome { Created, PasswordUpdated, Unchanged };

// Creates the demo account with routers, plans, three batches, a week of sales and two remote
// devices, unless it exists; an existing one only gets its password brought up to date.
SeedOutcome seedDemo(store::Database &database, const ServerSettings &settings,
                     const std::string &username, const std::string &password);

} // namespace halcyte
