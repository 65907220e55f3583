/*
 * Passes one server through the install function of each area in turn, so that one call to
 * installStoreRoutes() gives it the routes of them all. It keeps no state of its own.
 */
#include "tests/support/store_server/routes.h"

namespace brevane::test {

void installStoreRoutes(StoreServer &server)
{
    installAuthRoutes(server);
    installConnectionRoutes(server);
    installVersionRoutes(server);
    installStaffRoutes(server);
    installPosRoutes(server);
    installPosReportRoutes(server);
    installPosFeatureRoutes(server);
    installCustomerRoutes(server);
    installTableRoutes(server);
    installCatalogRoutes(server);
    installCommentRoutes(server);
    installMasterDataRoutes(server);
    installOrderRoutes(server);
    installPaymentRoutes(server);
    installCheckBillRoutes(server);
    installTablecheckRoutes(server);
    installDownloadRoutes(server);
    installReceiptRoutes(server);
    installPushRoutes(server);
    installDocumentRoutes(server);
    installOrderScreenRoutes(server);
}

} // namespace brevane::test
