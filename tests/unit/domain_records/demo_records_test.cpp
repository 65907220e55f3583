/*
 * Decodes the demo fixtures into domain records and checks them against the JSON they came from.
 * Each fixture is read whole, its array is turned into a list by a decoder passed in by the test,
 * and the records are then compared with each other or written back. The catalog is decoded twice,
 * once per layout, so that the desktop grid and the handheld list can be checked against one
 * another.
 */
#include "app/domain/catalog/category.h"
#include "app/domain/catalog/comment_category.h"
#include "app/domain/pos.h"
#include "app/domain/user.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// The fixture directory macro must expand to a string literal, as it is joined to "/demo/" at
// compile time. An unreadable file throws, which fails the calling test instead of giving it an
// empty document.
Json readFixture(const char *name)
{
    QFile file(QStringLiteral(BREVANE_TEST_FIXTURES "/demo/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read fixture ") + name);
    return Json::parse(file.readAll().toStdString());
}

// Takes a lambda or a plain static fromJson alike; an exception from one element leaves the
// function, so no partial list comes back.
template <class T, class Decode> QList<T> decodeAll(const Json &list, Decode decode)
{
    QList<T> out;
    for (const Json &element : list)
        out.push_back(decode(element));
    return out;
}

} // namespace

// The demo restaurant's data is what the store server sends; every record decodes it and writes
// it back unchanged where the form is the server's own.
TEST(DemoRecords, CatalogDecodesForBothLayouts)
{
    const Json catalog = readFixture("catalog.json");
    const auto desktop = decodeAll<Category>(
        catalog, [](const Json &j) { return Category::fromJson(j, CatalogLayout::Desktop); });
    const auto handheld = decodeAll<Category>(
        catalog, [](const Json &j) { return Category::fromJson(j, CatalogLayout::Handheld); });
    ASSERT_EQ(desktop.size(), static_cast<qsizetype>(catalog.size()));
    EXPECT_EQ(desktop, handheld); // sub-categories compare by name and size only

    for (qsizetype c = 0; c < desktop.size(); ++c) {
        for (qsizetype s = 0; s < desktop[c].subCategories.size(); ++s) {
            const SubCategory &grid = desktop[c].subCategories[s];
            const SubCategory &list = handheld[c].subCategories[s];
            // A desktop grid holds one entry per cell, blanks included: 3 rows of 4 columns would
            // need 12 products.
            EXPECT_EQ(grid.products.size(), grid.totalRows * grid.totalColumns);
            qsizetype shown = 0;
            for (const Product &p : grid.products) {
                if (p.display) {
                    ++shown;
                    EXPECT_TRUE(list.products.contains(p));
                }
            }
            // Containment alone would let the handheld list carry extra products; matching the
            // counts rules that out.
            EXPECT_EQ(shown, list.products.size());
            // The handheld list is the server's list, written back key for key.
            const Json sent = catalog[static_cast<std::size_t>(c)]["classes"]
                                     [static_cast<std::size_t>(s)]["items"];
            EXPECT_EQ(list.toJson()["items"], sent);
        }
    }
}

TEST(DemoRecords, CommentsPosAndStaffDecode)
{
    const auto comments =
        decodeAll<CommentCategory>(readFixture("comments.json"), &CommentCategory::fromJson);
    // Without this an empty fixture would pass, because the loops below would check nothing.
    ASSERT_FALSE(comments.isEmpty());
    for (const CommentCategory &category : comments) {
        for (const SubCommentCategory &sub : category.subCommentCategories)
            EXPECT_EQ(sub.comments.size(), sub.totalRows * sub.totalColumns);
    }

    const Json posList = readFixture("pos.json");
    const Pos pos = Pos::fromJson(posList.at(0));
    ASSERT_NE(pos.currency, nullptr);
    ASSERT_TRUE(pos.currency->origin.has_value());
    EXPECT_EQ(pos.toJson(), posList.at(0)); // numbers compare by value (25000 is 25000.0)

    const auto staff = decodeAll<User>(readFixture("staff.json"), &User::fromJson);
    QStringList roles;
    for (const User &u : staff)
        roles << u.getUserRoleName();
    EXPECT_TRUE(roles.contains("Manager"));
    EXPECT_TRUE(roles.contains("Order"));
}
