#pragma once

// The stand-in store server's areas. Each area registers its routes from its own file
// (routes_<area>.cpp); installStoreRoutes in routes.cpp is the one list of them all, so adding an
// area is one new file and one line there.

namespace brevane::test {

class StoreServer;

void installStoreRoutes(StoreServer &server);

void installAuthRoutes(StoreServer &server);       // sign-in
void installConnectionRoutes(StoreServer &server); // connection check
void installVersionRoutes(StoreServer &server);    // the version server's latest version
void installStaffRoutes(StoreServer &server);      // the staff list
void installPosRoutes(StoreServer &server);        // POS record, shift commands, cash in/out
void installPosReportRoutes(StoreServer &server);  // settlement reports and sales summaries
void installPosFeatureRoutes(StoreServer &server); // feature switches and system variables
void installCustomerRoutes(StoreServer &server);   // CRM customers and the guest regions
void installTableRoutes(StoreServer &server);      // the floor and the orders opened on it
void installCatalogRoutes(StoreServer &server);    // the catalog, time bands, sold-out records
void installCommentRoutes(StoreServer &server);    // the kitchen comment catalogue
void installMasterDataRoutes(StoreServer &server); // payment and reduction masters, reasons
void installOrderRoutes(StoreServer &server);      // orders, joins, deletion, cooking status
void installPaymentRoutes(StoreServer &server);    // payment, e-payment, currencies
void installCheckBillRoutes(StoreServer &server);  // settling an order checked before
void installTablecheckRoutes(StoreServer &server); // the reservation service's relay
void installDownloadRoutes(StoreServer &server);   // installers published for the in-app update
void installReceiptRoutes(StoreServer &server);    // the day's receipts: tips, recall, deletion
void installPushRoutes(StoreServer &server);       // the handhelds' push service (PushBroker)
void installDocumentRoutes(StoreServer &server);   // the handhelds' cloud document store
// The order screen's demo products.
void installOrderScreenRoutes(StoreServer &server);

} // namespace brevane::test
