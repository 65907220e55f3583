/*
 * Tests the row that records a product's remaining quantity for a day or for every day. It covers
 * the decoding defaults and refusals, the written form, an equality that looks past the edited
 * values, and the operations a screen applies to a row: toggling the check type, selecting, and
 * copying values from another row.
 */
#include "app/domain/catalog/product.h"
#include "app/domain/catalog/product_dto.h"

#include <gtest/gtest.h>

using namespace brevane;

TEST(ProductDTO, DecodesDefaultsAndWritesTheInsertOrDeleteFlag)
{
    ProductDTO row = ProductDTO::fromJson(Json{{"menu_code", "P1"}});
    EXPECT_EQ(row.checkType, "today");
    EXPECT_EQ(row.quantity, 0);
    EXPECT_EQ(row.storeCode, "");
    EXPECT_EQ(row.menuName, "");
    EXPECT_FALSE(row.openDate.has_value());
    EXPECT_FALSE(row.selected);
    EXPECT_FALSE(row.markedForDelete);

    Json out = row.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    // The selection flag has no key, and the delete mark shows up only as the text of
    // insert_or_delete, turning "insert" into "delete".
    EXPECT_EQ(keys, (std::vector<std::string>{"check_type", "open_date", "remaining_quantity",
                                              "store_code", "menu_code", "menu_name",
                                              "insert_or_delete"}));
    EXPECT_TRUE(out["open_date"].is_null());
    EXPECT_EQ(out["insert_or_delete"], "insert");
    row.markedForDelete = true;
    EXPECT_EQ(row.toJson()["insert_or_delete"], "delete");

    // Each record holds a single wrongly typed key, so the error path must name exactly that key.
    for (const auto &[key, value] :
         std::vector<std::pair<const char *, Json>>{{"remaining_quantity", "3"},
                                                    {"remaining_quantity", 2.5},
                                                    {"open_date", 20240101},
                                                    {"check_type", false}}) {
        try {
            ProductDTO::fromJson(Json{{key, value}});
            ADD_FAILURE() << key;
        } catch (const DecodeError &e) {
            EXPECT_EQ(e.path(), key);
        }
    }
}

TEST(ProductDTO, EqualityIgnoresCheckTypeAndQuantity)
{
    ProductDTO a = ProductDTO::fromJson(Json::parse(
        R"({"menu_code": "P1", "store_code": "S1", "open_date": "20240501", "check_type":
            "everyday", "remaining_quantity": 4})"));
    ProductDTO b = a;
    b.checkType = "today";
    b.quantity = 9;
    // Rows match on what they describe, not on the values being edited: check type and quantity
    // may differ, the date may not.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.openDate = "20240502";
    EXPECT_NE(a, b);

    ProductDTO noDate;
    noDate.menuCode = "P1";
    ProductDTO emptyDate = noDate;
    emptyDate.openDate = QString();
    // An unset date and an empty one count as the same.
    EXPECT_EQ(noDate, emptyDate);
}

TEST(ProductDTO, ScreenOperations)
{
    Product product;
    product.code = "P7";
    ProductDTO row = ProductDTO::forProduct(product, "S1");
    EXPECT_EQ(row.checkType, "today");
    // A row made from a product starts at 1, whereas a decoded row without a quantity starts at 0.
    EXPECT_EQ(row.quantity, 1);
    EXPECT_EQ(row.storeCode, "S1");
    EXPECT_EQ(row.menuCode, "P7");
    EXPECT_EQ(row.menuName, "");
    EXPECT_EQ(row.displayCheckType(), "Today");
    EXPECT_EQ(row.color(), QColor(0xFFFFAE35));

    row.toggleCheckType();
    EXPECT_EQ(row.checkType, "everyday");
    EXPECT_EQ(row.displayCheckType(), "Everyday");
    EXPECT_EQ(row.color(), QColor(0xFF42A5F5));
    // A value that is neither of the two known ones toggles to "today".
    row.checkType = "weekly";
    row.toggleCheckType();
    EXPECT_EQ(row.checkType, "today");

    row.select();
    EXPECT_TRUE(row.selected);
    row.select();
    EXPECT_FALSE(row.selected);

    ProductDTO other;
    other.checkType = "everyday";
    other.quantity = 5;
    other.menuCode = "X";
    // Changes the row in place, taking the check type and quantity from the other row while
    // keeping its own menu code.
    row.copyWith(other);
    EXPECT_EQ(row.checkType, "everyday");
    EXPECT_EQ(row.quantity, 5);
    EXPECT_EQ(row.menuCode, "P7");
}
