#pragma once

#include "store/database.h"

namespace halcyte {

// One step of made-up hotspot traffic: a few unused cards of each account are sold and come
// online, a few online guests leave, and their data volume is counted.
void simulateTick(store::Connection &db);

} // namespace halcyte
