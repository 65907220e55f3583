/*
 * Checks how catalog and comment categories turn a flat list of positioned items into a full grid,
 * and how they are encoded, compared and coloured. Decoding a category passes the layout down to
 * its subcategories. There the desktop layout sorts the products into cells and fills the gaps
 * with hidden placeholders, while the handheld layout keeps the list as sent. Comment grids take
 * no layout and are filled in the same manner. The codes helpers flatten a laid-out list into
 * short texts, so one comparison shows order, gaps and dropped items together.
 */
#include "app/domain/catalog/category.h"
#include "app/domain/catalog/comment_category.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// Name, code and upper short name share one text, so a product can be recognised by its code alone
// in the expected lists.
Json product(const char *code, qint64 row, qint64 column)
{
    return Json{{"menu_name", code}, {"menu_code", code},        {"row", row},
                {"column", column},  {"above_short_name", code}, {"below_short_name", ""}};
}

Json subCategory(qint64 rows, qint64 columns, Json items)
{
    return Json{{"class_name", "Mains"},
                {"total_rows", rows},
                {"total_columns", columns},
                {"items", std::move(items)}};
}

// Items that are not displayed get a "_" prefix, which tells a placeholder with code "12" from a
// real product with that code.
QStringList codes(const QList<Product> &products)
{
    QStringList out;
    for (const Product &p : products)
        out << (p.display ? p.code : QStringLiteral("_") + p.code);
    return out;
}

QStringList codes(const QList<Comment> &comments)
{
    QStringList out;
    for (const Comment &c : comments)
        out << (c.display ? c.code : QStringLiteral("_") + c.code);
    return out;
}

} // namespace

TEST(SubCategory, DesktopLayoutFillsTheGridRowByRow)
{
    // The products are listed out of grid order on purpose, so the result shows that position
    // decides the order and not the input.
    const Json items = Json::array(
        {product("B", 2, 2), product("C", 1, 3), product("A", 1, 1), product("X", 3, 1)});
    const SubCategory s = SubCategory::fromJson(subCategory(2, 3, items), CatalogLayout::Desktop);
    // Placeholders are marked with "_"; the product on row 3 has no place in a 2-row grid.
    EXPECT_EQ(codes(s.products), (QStringList{"A", "_12", "C", "_21", "B", "_23"}));

    // Index 1 is row 1, column 2. Placeholders carry fixed label and tax values, so code that
    // reads a product's tax works on them too.
    const Product &hole = s.products[1];
    EXPECT_EQ(hole.name, "12");
    EXPECT_EQ(hole.row, 1);
    EXPECT_EQ(hole.column, 2);
    EXPECT_EQ(hole.aboveShortName, "above");
    EXPECT_EQ(hole.belowShortName, "below");
    EXPECT_EQ(hole.taxCode, "01");
    EXPECT_EQ(hole.taxName, "Reduced");
    EXPECT_DOUBLE_EQ(hole.taxValue, 8.0);
    EXPECT_EQ(hole.zIndex, 0);
    // A placeholder has no stock figure at all, which is different from a remaining quantity of
    // zero.
    EXPECT_FALSE(hole.remainingQuantity.has_value());

    // The laid-out list, placeholders included, is what is written back.
    EXPECT_EQ(s.toJson()["items"].size(), 6u);
    EXPECT_EQ(s.toJson()["items"][1]["menu_code"], "12");
}

TEST(SubCategory, OutsideColumnsFollowTheirRowAndLaterCellsWin)
{
    // Two pairs share a cell: First and Second at row 1, column 1, and Far and Farther at row 1,
    // column 5. Columns 5 and 0 both lie outside the three-column grid.
    const Json items =
        Json::array({product("Far", 1, 5), product("First", 1, 1), product("Second", 1, 1),
                     product("Farther", 1, 5), product("Zero", 1, 0)});
    const SubCategory s = SubCategory::fromJson(subCategory(2, 3, items), CatalogLayout::Desktop);
    // A product outside the columns is not dropped, unlike one outside the rows. The 2 by 3 grid
    // gives 6 entries, and the two outside products follow row 1 before row 2 starts, which makes
    // 8. The later product of each pair replaces the earlier one.
    EXPECT_EQ(codes(s.products),
              (QStringList{"Second", "_12", "_13", "Farther", "Zero", "_21", "_22", "_23"}));

    // Row 1, column 11 and row 11, column 1 share the placeholder code 111.
    const SubCategory wide = SubCategory::fromJson(
        subCategory(11, 11, Json::array({product("A", 5, 5)})), CatalogLayout::Desktop);
    EXPECT_EQ(wide.products.size(), 121);
    // Index 10 is the last cell of row 1, and index 110 is the first of row 11, since 10 full rows
    // of 11 come before it. Placeholder codes are therefore not unique and cannot serve as keys.
    EXPECT_EQ(wide.products[10].code, "111");
    EXPECT_EQ(wide.products[110].code, "111");
}

TEST(SubCategory, HandheldEmptyAndZeroRowGrids)
{
    const Json items = Json::array({product("B", 2, 2), product("X", 9, 9)});
    const SubCategory handheld =
        SubCategory::fromJson(subCategory(2, 3, items), CatalogLayout::Handheld);
    // The handheld layout ignores the grid size: no gaps are filled, and X stays although row 9,
    // column 9 is far outside 2 by 3.
    EXPECT_EQ(codes(handheld.products), (QStringList{"B", "X"}));

    const SubCategory empty =
        SubCategory::fromJson(subCategory(2, 3, Json::array()), CatalogLayout::Desktop);
    // With no items the desktop layout adds no placeholders either, so the list is empty and does
    // not hold six hidden cells.
    EXPECT_TRUE(empty.products.isEmpty());

    const SubCategory noRows =
        SubCategory::fromJson(subCategory(0, 3, items), CatalogLayout::Desktop);
    // With zero rows there is no row to place a product in, so both are dropped.
    EXPECT_TRUE(noRows.products.isEmpty());
}

TEST(SubCategory, RequiresItsGridSizeAndComparesByNameAndSize)
{
    EXPECT_THROW(SubCategory::fromJson(Json{{"total_rows", 1}}, CatalogLayout::Desktop),
                 DecodeError);
    // A grid size sent as text is refused, not converted.
    EXPECT_THROW(SubCategory::fromJson(Json{{"total_rows", 1}, {"total_columns", "2"}},
                                       CatalogLayout::Desktop),
                 DecodeError);

    const SubCategory a = SubCategory::fromJson(Json{{"total_rows", 2}, {"total_columns", 3}},
                                                CatalogLayout::Desktop);
    EXPECT_FALSE(a.name.has_value());
    EXPECT_TRUE(a.toJson()["class_name"].is_null());
    SubCategory b = a;
    // An absent name and an empty one count as equal. Products and colour are changed as well, to
    // show that neither takes part in equality.
    b.name = QString();
    b.products.push_back(Product());
    b.color = "#FF0000";
    EXPECT_EQ(a, b);
    // Equal values must hash alike, or hashed containers such as QSet would treat them as
    // different entries.
    EXPECT_EQ(qHash(a), qHash(b));
    b.totalColumns = 4;
    EXPECT_NE(a, b);
}

TEST(Category, DecodesItsTreeWithDefaultsAndKeepsTheCodeAsSent)
{
    const Json j = Json::parse(R"({"category_name": "Food", "category_code": 12,
        "classes": [{"class_name": "Mains", "total_rows": 1, "total_columns": 2,
                     "items": [{"menu_name": "A", "menu_code": "A", "row": 1, "column": 2,
                                "above_short_name": "A", "below_short_name": ""}]}]})");
    const Category c = Category::fromJson(j, CatalogLayout::Desktop);
    EXPECT_FALSE(c.isExpanded);
    EXPECT_EQ(c.totalRows, 0);
    EXPECT_EQ(c.zIndex, 0);
    EXPECT_EQ(c.displayOrder, 0);
    // The code is stored as the JSON value it arrived as, so the number 12 is not turned into text
    // and is written back unchanged.
    EXPECT_EQ(c.id, Json(12));
    ASSERT_EQ(c.subCategories.size(), 1);
    // The only product sits in column 2 of a 1 by 2 grid, so a placeholder for column 1 comes
    // first. This shows that the layout reaches the nested subcategories.
    EXPECT_EQ(codes(c.subCategories[0].products), (QStringList{"_11", "A"}));

    const Json out = c.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"category_name", "is_expanded", "color", "text_color",
                                        "z_index", "category_code", "classes", "display_order"}));
    EXPECT_EQ(out["category_code"].dump(), "12");

    const Category bare =
        Category::fromJson(Json{{"category_name", "Drinks"}}, CatalogLayout::Desktop);
    EXPECT_TRUE(bare.subCategories.isEmpty());
    // A code that was never sent is written as null, not as an empty text.
    EXPECT_TRUE(bare.toJson()["category_code"].is_null());
    EXPECT_THROW(Category::fromJson(Json::object(), CatalogLayout::Desktop), DecodeError);

    try {
        Category::fromJson(Json{{"category_name", "X"}, {"classes", Json::array({Json::object()})}},
                           CatalogLayout::Desktop);
        FAIL();
    } catch (const DecodeError &e) {
        // The error path names the list, the index and the missing key, so a bad element can be
        // found in a large catalog.
        EXPECT_EQ(e.path(), "classes[0].total_rows");
    }
}

TEST(Category, EqualityFollowsCodeNameAndSubCategories)
{
    Category a;
    a.name = "Food";
    Category b = a;
    b.id = "";
    // The expanded state and the display order differ from here on without affecting equality or
    // hash.
    b.isExpanded = true;
    b.displayOrder = 3;
    EXPECT_EQ(a, b); // an absent code counts as the empty text
    EXPECT_EQ(qHash(a), qHash(b));
    b.id = "F1";
    EXPECT_NE(a, b);
    Category c = a;
    c.subCategories.push_back(SubCategory());
    EXPECT_NE(a, c);
    // The three differ by code or by subcategories, so the set keeps them all.
    EXPECT_EQ(QSet<Category>({a, b, c}).size(), 3);
}

TEST(CategoryColours, EmptyColoursFallBack)
{
    Category c;
    EXPECT_EQ(c.buttonColor(), QColor(Qt::white));
    EXPECT_EQ(c.textColor(), QColor(0xFF212121));
    c.color = "#00FF00";
    // A text of just a space counts as no colour, so the dark default is used again.
    c.txtColor = " ";
    EXPECT_EQ(c.buttonColor(), QColor(0, 255, 0));
    EXPECT_EQ(c.textColor(), QColor(0xFF212121));
    SubCategory s;
    // A colour without the leading "#" is still read. White differs from the dark text default, so
    // this result cannot come from the fallback.
    s.txtColor = "FFFFFF";
    EXPECT_EQ(s.textColor(), QColor(Qt::white));
    EXPECT_EQ(s.buttonColor(), QColor(Qt::white));
}

TEST(SubCommentCategory, LaysOutItsGridOnEveryLayout)
{
    // The items are out of order, and the last two each lack one coordinate.
    const Json j = Json::parse(R"({"total_rows": 1, "total_columns": 4, "items": [
        {"menu_code": "C4", "menu_name": "Well done", "row": 1, "column": 4},
        {"menu_code": "C2", "menu_name": "Rare", "row": 1, "column": 2},
        {"menu_code": "NR", "menu_name": "No row", "column": 1},
        {"menu_code": "NC", "menu_name": "No column", "row": 1}]})");
    const SubCommentCategory s = SubCommentCategory::fromJson(j);
    // NR and NC have no complete position and are left out, even though columns 1 and 3 have room.
    // Those columns get placeholders instead.
    EXPECT_EQ(codes(s.comments), (QStringList{"_11", "C2", "_13", "C4"}));
    const Comment &hole = s.comments[0];
    EXPECT_EQ(hole.name, "11");
    // Comment placeholders have an empty short name, whereas product placeholders carry the text
    // "above".
    EXPECT_EQ(hole.aboveShortName, "");
    EXPECT_FALSE(hole.color.has_value());
    EXPECT_EQ(hole.zIndex, 0);

    const SubCommentCategory empty =
        SubCommentCategory::fromJson(Json{{"total_rows", 2}, {"total_columns", 2}});
    EXPECT_TRUE(empty.comments.isEmpty());
}

TEST(CommentCategory, DecodesEncodesAndCompares)
{
    const Json j = Json::parse(R"({"category_name": "Cooking", "total_rows": 1,
        "total_columns": 1, "is_expanded": true,
        "classes": [{"class_name": "Steak", "total_rows": 1, "total_columns": 1,
                     "items": [{"menu_code": "R", "row": 1, "column": 1}]}]})");
    const CommentCategory c = CommentCategory::fromJson(j);
    EXPECT_TRUE(c.isExpanded);
    ASSERT_EQ(c.subCommentCategories.size(), 1);
    EXPECT_EQ(c.subCommentCategories[0].comments.size(), 1);

    const Json out = c.toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"category_name", "total_rows", "total_columns",
                                              "is_expanded", "color", "text_color", "classes"}));
    // The grid is 1 by 1 and filled, so the round trip involves no placeholders.
    EXPECT_EQ(CommentCategory::fromJson(out), c);

    CommentCategory other = c;
    other.color = "#123456";
    EXPECT_EQ(other, c);
    // The colour change above left the two equal, but a code changed deep inside does not:
    // equality runs through the subcategories down to their comments.
    other.subCommentCategories[0].comments[0].code = "W";
    EXPECT_NE(other, c);

    // The classes list may be missing, but both grid sizes must be present, as the next check
    // shows.
    EXPECT_TRUE(CommentCategory::fromJson(
                    Json{{"category_name", "X"}, {"total_rows", 0}, {"total_columns", 0}})
                    .subCommentCategories.isEmpty());
    EXPECT_THROW(CommentCategory::fromJson(Json{{"category_name", "X"}, {"total_rows", 1}}),
                 DecodeError);
}

TEST(Comment, LabelsAndJson)
{
    Comment c = Comment::fromJson(
        Json{{"menu_code", "N1"}, {"above_short_name", "No"}, {"below_short_name", "salt"}});
    EXPECT_EQ(c.displayName(), "No salt");
    // The joining space appears only when there is a lower part, so the label becomes "No" without
    // a trailing space.
    c.belowShortName = QString();
    EXPECT_EQ(c.displayName(), "No");
    c.aboveShortName.reset();
    EXPECT_EQ(c.displayName(), "");
    EXPECT_TRUE(c.display);

    const Json out = Comment::fromJson(Json{{"menu_code", "N2"}}).toJson();
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"menu_name", "menu_code", "row", "column", "color",
                                        "above_short_name", "below_short_name", "text_color"}));
    // A missing name or colour is written as null, while a missing text colour is written as an
    // empty string.
    EXPECT_TRUE(out["menu_name"].is_null());
    EXPECT_TRUE(out["color"].is_null());
    EXPECT_EQ(out["text_color"], "");
    // A row must be a whole number; 1.5 is refused and not rounded.
    EXPECT_THROW(Comment::fromJson(Json{{"menu_code", "N"}, {"row", 1.5}}), DecodeError);

    Comment same;
    // The names differ and the codes match, and the two still count as equal.
    same.code = "N2";
    same.name = "Different";
    EXPECT_EQ(Comment::fromJson(Json{{"menu_code", "N2"}}), same);
}
