#include "tests/support/store_server/routes.h"

namespace brevane::test {

void installStoreRoutes(StoreServer &server)
{
    installAuthRoutes(server);
    installConnectionRoutes(server);
}

} // namespace brevane::test
