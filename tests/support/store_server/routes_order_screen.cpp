#include "tests/support/store_server/routes.h"
#include "tests/support/store_server/store_server.h"

namespace brevane::test {

// The order screen's demo products. The seed catalog has products of each option type ("noShow"
// or none, "show", "showAndChoose" alone and with "show"), one with a remaining count (F103), one
// whose price may be changed (F203) and a scannable one with options (F101). This gives the
// plain chicken pho (F102) a barcode too, so a scan can add a line without any dialog.
void installOrderScreenRoutes(StoreServer &server)
{
    server.data().updateAll([](Json &documents) {
        Json &catalog = documents["catalog"];
        if (!catalog.is_array())
            return 0;
        for (Json &category : catalog) {
            for (Json &sub : category["classes"]) {
                for (Json &product : sub["items"]) {
                    if (product.value("menu_code", "") == "F102" &&
                        product.value("barcd", "").empty())
                        product["barcd"] = "8930001000102";
                }
            }
        }
        return 0;
    });
}

} // namespace brevane::test
