#pragma once

#include "routes/http.h"

namespace halcyte::routes {

inline const std::string kPrefix = "/api/mobile/v1";

void addAccountRoutes(http::Api &api);
void addDashboardRoutes(http::Api &api);
void addBatchRoutes(http::Api &api);
void addCatalogRoutes(http::Api &api);
void addDeviceRoutes(http::Api &api);
void addDesignRoutes(http::Api &api);
void addPdfRoutes(http::Api &api);

// Routers and plans named in a request must be the caller's own.
bool ownsRouter(store::Connection &db, std::int64_t accountId, std::int64_t routerId);
bool ownsService(store::Connection &db, std::int64_t accountId, std::int64_t serviceId);

} // namespace halcyte::routes
