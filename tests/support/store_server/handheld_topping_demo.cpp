/*
 * Makes one extra catalog product out of parts of two demo dishes, so that a single product shows
 * several kinds of option group. It copies the pho as a base, takes option groups by title from
 * the pho and the rice dish, adjusts the copies and appends the result to the first class of the
 * first category. The source dishes stay as they were, because the work is done on copies.
 */
#include "tests/support/store_server/handheld_topping_demo.h"

#include "tests/support/store_server/store_server.h"

#include <string>

namespace brevane::test {

namespace {

// The demo product with `code` and the category class it sits in.
Json *findProduct(Json &catalog, const std::string &code)
{
    // Gives a pointer into the catalog itself, or null when no class holds the code. Adding items
    // to that class can invalidate the pointer.
    for (Json &category : catalog) {
        for (Json &sub : category["classes"]) {
            for (Json &item : sub["items"]) {
                if (item.value("menu_code", "") == code)
                    return &item;
            }
        }
    }
    return nullptr;
}

// Returns a copy of the first group with this title, or a null Json when the product has none.
Json groupTitled(const Json &product, const std::string &title)
{
    for (const Json &group : product.value("toppings", Json::array())) {
        if (group.value("title", "") == title)
            return group;
    }
    return Json();
}

} // namespace

Json addHandheldToppingDemo(StoreServer &server)
{
    return server.data().updateAll([](Json &documents) {
        Json &catalog = documents["catalog"];
        // Both dishes must be in the catalog, as the pointers are dereferenced directly. Copying
        // them here also keeps them valid when the set is appended below.
        const Json pho = *findProduct(catalog, "F101");
        const Json rice = *findProduct(catalog, "F201");
        Json set = pho;
        set["menu_code"] = kHandheldToppingDemo;
        set["menu_name"] = "Noodle set";
        set["above_short_name"] = "Noodle";
        set["below_short_name"] = "set";
        set["row"] = 2;
        set["column"] = 2;
        set["topping_type"] = "show";

        Json size = groupTitled(pho, "Size");
        Json sides = groupTitled(rice, "Sides");
        Json extras = groupTitled(pho, "Extras");
        for (Json &item : sides["items"]) {
            if (item.value("menu_code", "") == "OP_SOUP")
                item["remaining_quantity"] = 0;
        }
        // The herbs have a second level where nothing has to be chosen.
        for (Json &item : extras["items"]) {
            if (item.value("menu_code", "") != "OP_HERBS")
                continue;
            // Copied before the herbs get their second level, so basil does not carry it. Lime is
            // copied from basil in turn and inherits the empty nested list.
            Json basil = item;
            basil["menu_code"] = "OP_HERB_BASIL";
            basil["menu_name"] = "Thai basil";
            basil["above_short_name"] = "Thai";
            basil["below_short_name"] = "basil";
            basil["has_level_2"] = false;
            basil["nested_toppings"] = Json::array();
            Json lime = basil;
            lime["menu_code"] = "OP_HERB_LIME";
            lime["menu_name"] = "Lime wedge";
            lime["above_short_name"] = "Lime";
            lime["below_short_name"] = "wedge";
            item["has_level_2"] = true;
            item["nested_toppings"] = Json::array({Json{{"title", "Herb choice"},
                                                        {"no_check", true},
                                                        {"count", 0},
                                                        {"parent_code", "OP_HERBS"},
                                                        {"index", 0},
                                                        {"topping_type", "show"},
                                                        {"order_by", "0"},
                                                        {"items", Json::array({basil, lime})}}});
        }
        Json groups = Json::array({size, sides, extras});
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // The groups come from two products, so they are numbered afresh: Size 0, Sides 1,
            // Extras 2.
            groups[i]["index"] = i;
            groups[i]["parent_code"] = kHandheldToppingDemo;
            // Reparents the first level only; the herb choice below keeps OP_HERBS as its parent.
            for (Json &item : groups[i]["items"])
                item["parent_code"] = kHandheldToppingDemo;
        }
        set["toppings"] = groups;
        catalog[0]["classes"][0]["items"].push_back(set);
        return set;
    });
}

} // namespace brevane::test
