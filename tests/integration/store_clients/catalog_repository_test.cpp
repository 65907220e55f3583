/*
 * Runs the catalog repository against a store server and checks both sides of its calls: the query
 * or body the server recorded, and the objects the repository made of the answer. awaitTask()
 * waits for each asynchronous call, so the steps of a test happen in the order written. The
 * inventory tests post records and then read them back, since the server applies what it is sent
 * to its own data. Settings, AppData and the platform override are reached through static
 * functions and outlast a single case, so the table-driven test resets them before each one.
 */
#include "app/core/app_data.h"
#include "app/core/platform.h"
#include "app/repositories/catalog_repositoty.h"
#include "tests/integration/store_clients/store_client_fixture.h"

#include <gtest/gtest.h>

namespace brevane::test {
namespace {

class CatalogRepositoryTest : public StoreClientTest
{
protected:
    // The demo product with this code as the category read gives it, or none.
    static std::optional<Product> productIn(const QList<Category> &categories, const char *code)
    {
        // Walks categories, subcategories and products in the order given and returns a copy of
        // the first match, so a product listed twice is taken from its first place.
        for (const Category &category : categories)
            for (const SubCategory &sub : category.subCategories)
                for (const Product &product : sub.products)
                    if (product.code == QLatin1String(code))
                        return product;
        return std::nullopt;
    }

    // Sets just these four fields, always for store ST01; the rest, the open date among them, keep
    // the defaults of ProductDTO.
    static ProductDTO row(const char *code, qint64 quantity, const char *checkType)
    {
        ProductDTO dto;
        dto.menuCode = QString::fromLatin1(code);
        dto.storeCode = QStringLiteral("ST01");
        dto.quantity = quantity;
        dto.checkType = QString::fromLatin1(checkType);
        return dto;
    }
};

// The sub-language goes with the catalog reads only while the multinational switch is on, and
// then even when no sub-language is set; the desktop reads its configuration, a handheld its
// stored preferences.
TEST_F(CatalogRepositoryTest, TheSubLanguageGoesOnlyWhileTheMultinationalSwitchIsOn)
{
    // `configure` runs after the common reset, so each case states only how it differs from a till
    // with the switch off and no sub-language.
    struct Case
    {
        const char *name;
        std::function<void()> configure;
        const char *categoriesQuery;
        const char *optionsQuery;
    };
    const Case cases[] = {
        {"switch off",
         [&] {
             // A language is set here on purpose: its absence from the query then comes from the
             // switch and not from a missing value.
             settings.config(
                 [](FileReader::Settings &s) { s.subLanguageApplied = QStringLiteral("ja"); });
         },
         "is_mobile=false", ""},
        {"switch on",
         [&] {
             settings.config([](FileReader::Settings &s) {
                 s.isMultiNational = true;
                 s.subLanguageApplied = QStringLiteral("ja");
             });
         },
         "is_mobile=false&sub_lang=ja", "sub_lang=ja"},
        {"switch on, none set",
         [&] { settings.config([](FileReader::Settings &s) { s.isMultiNational = true; }); },
         "is_mobile=false&sub_lang=", "sub_lang="},
        {"handheld, none stored",
         [] {
             // The handheld takes its switch from AppData, not from the configuration. The store
             // and till numbers are set here too, because reset() has just run. No language is
             // stored, so the parameter goes with an empty value.
             Platform::setOverride(PlatformKind::Android);
             AppData::instance().subLanguage = true;
             AppData::instance().storeNo = QStringLiteral("ST01");
             AppData::instance().posNo = QStringLiteral("01");
         },
         "is_mobile=false&sub_lang=", "sub_lang="},
        {"handheld, switch off",
         [&] {
             // The configuration's switch is on and a language is stored, yet AppData's own switch
             // is left as reset() gives it, so nothing may be sent. This shows that a handheld
             // ignores the configuration's switch.
             Platform::setOverride(PlatformKind::Android);
             settings.config([](FileReader::Settings &s) { s.isMultiNational = true; });
             AppData::instance().languageApply = QStringLiteral("vi");
         },
         "is_mobile=false", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before configure(). Otherwise the "ja" of the second case would still be set
        // in the third, which expects an empty sub_lang, and an Android override would carry over
        // into the next case.
        settings.config([&](FileReader::Settings &s) {
            s.isMultiNational = false;
            s.subLanguageApplied.reset();
        });
        AppData::instance().reset();
        Platform::resetOverride();
        c.configure();
        // Made anew after the settings are in place, so nothing an earlier case left in a
        // repository can affect this one.
        CatalogRepositoty repository;
        EXPECT_EQ(awaitTask(repository.fetchAllCategory()).size(), 2);
        // The category list and the option groups share one path and differ by method, GET or
        // POST, so the method picks the right request. Only the category list carries is_mobile,
        // and it is false on the handheld as well.
        EXPECT_EQ(server.requests().last("GET", "/pos/categories/")->query, c.categoriesQuery);
        awaitTask(
            repository.fetchToppingProduct(QStringLiteral("20260115"), QStringLiteral("F101")));
        EXPECT_EQ(server.requests().last("POST", "/pos/categories/")->query, c.optionsQuery);
    }
}

TEST_F(CatalogRepositoryTest, OptionGroupsOfAProductAreAskedForItsStoreAndDay)
{
    CatalogRepositoty repository;
    const QList<ProductOption> groups = awaitTask(
        repository.fetchToppingProduct(QStringLiteral("20260115"), QStringLiteral("F202")));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, "Spice level");
    EXPECT_EQ(groups[1].items.size(), 2);
    // The whole object is compared, so an extra field would fail too. No store was passed, and the
    // repository filled in ST01 itself.
    EXPECT_EQ(lastBody("POST", "/pos/categories/"), (Json{{"store_code", "ST01"},
                                                          {"menu_code", "F202"},
                                                          {"pos_code", "01"},
                                                          {"open_date", "20260115"}}));

    // The optional third argument replaces the store for this call. This answer has no groups, and
    // lastRequestFailed() below tells such an empty answer from a failed request.
    EXPECT_TRUE(
        awaitTask(repository.fetchToppingProduct(QStringLiteral("20260115"), QStringLiteral("F102"),
                                                 QStringLiteral("ST09")))
            .isEmpty());
    EXPECT_EQ(lastBody("POST", "/pos/categories/")["store_code"], "ST09");
    EXPECT_FALSE(repository.lastRequestFailed());
}

TEST_F(CatalogRepositoryTest, ReferenceListsComeInTheServersOrder)
{
    CatalogRepositoty repository;
    const QList<Category> masters = awaitTask(repository.fetchAllMasterCategory());
    // ASSERT for the sizes, here and below, stops the test before an index could reach past the
    // end of a short list.
    ASSERT_EQ(masters.size(), 2);
    EXPECT_EQ(masters[1].name, "Drinks");
    const QList<ReasonMessage> reasons = awaitTask(repository.getListReasonMessage());
    ASSERT_EQ(reasons.size(), 3);
    EXPECT_EQ(reasons[2].reasonCode, "R03");
    // The reasons are asked for without any parameter, not even the store code.
    EXPECT_EQ(server.requests().last("GET", "/pos/master-data/DeleteReasons/")->query, "");
    const QList<TimeTable> bands = awaitTask(repository.getListTimeTable());
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands[1].timenm, "Dinner");
    const QList<Region> regions = awaitTask(repository.getListRegion());
    ASSERT_EQ(regions.size(), 3);
    EXPECT_EQ(regions[0].race, "VN");
}

TEST_F(CatalogRepositoryTest, MarkingSoldOutSendsOneRecordAndTheNextReadShowsIt)
{
    settings.config(
        [&](FileReader::Settings &s) { s.checkTypeSoldOut = QStringLiteral("everyday"); });
    CatalogRepositoty repository;
    EXPECT_TRUE(awaitTask(repository.soldOutProduct(QStringLiteral("F101"), true,
                                                    FileReader::settings()->checkTypeSoldOut)));
    // Compared as text, so the order of the keys and the lack of spaces count. The single record
    // still goes inside an array, the same form in which a whole list is posted.
    EXPECT_EQ(server.requests().last("POST", "/pos/inventories/")->body,
              R"([{"store_code":"ST01","menu_code":"F101","insert_or_delete":"insert",)"
              R"("check_type":"everyday","remaining_quantity":0}])");
    QList<ProductDTO> rows = awaitTask(repository.getSoldOutListProductDTO());
    EXPECT_EQ(server.requests().last("GET", "/pos/inventories/")->query,
              "store_code=ST01&pos_code=01");
    // The store server starts with three records, so the new one makes four and stands last; after
    // the delete further down there are three again.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last().menuCode, "F101");
    // The posted record had no name, so this one was added after it was sent.
    EXPECT_EQ(rows.last().menuName, "Beef pho");
    EXPECT_EQ(rows.last().checkType, "everyday");
    // The mark reaches the catalog as well as the inventory list: the product itself now has
    // nothing remaining.
    EXPECT_EQ(productIn(awaitTask(repository.fetchAllCategory()), "F101")->remainingQuantity, 0);

    EXPECT_TRUE(awaitTask(repository.soldOutProduct(QStringLiteral("F101"), false,
                                                    FileReader::settings()->checkTypeSoldOut)));
    // The delete repeats the check type and a quantity of 0; only insert_or_delete differs from
    // the record that marked the product.
    EXPECT_EQ(server.requests().last("POST", "/pos/inventories/")->body,
              R"([{"store_code":"ST01","menu_code":"F101","insert_or_delete":"delete",)"
              R"("check_type":"everyday","remaining_quantity":0}])");
    EXPECT_EQ(awaitTask(repository.getSoldOutListProductDTO()).size(), 3);
}

TEST_F(CatalogRepositoryTest, ThePostedRestockListIsWhatTheNextReadGives)
{
    CatalogRepositoty repository;
    // An empty list is still posted, as an empty array, and it clears nothing: the read that
    // follows finds all three records.
    EXPECT_TRUE(awaitTask(repository.soldOutListProductDTO({})));
    EXPECT_EQ(server.requests().last("POST", "/pos/inventories/")->body, "[]");

    QList<ProductDTO> rows = awaitTask(repository.getSoldOutListProductDTO());
    ASSERT_EQ(rows.size(), 3);
    // The row stays in the list with a mark, because the server learns of the removal only from a
    // record sent with "delete".
    rows[0].markedForDelete = true; // F104 is back on sale
    rows[1].copyWith(row("F103", 9, "everyday"));
    rows.append(row("D202", 5, "today"));
    EXPECT_TRUE(awaitTask(repository.soldOutListProductDTO(rows)));
    const Json sent = lastBody("POST", "/pos/inventories/");
    // Three rows read plus one appended make four records, the marked one included, and they go in
    // the order of the list: F104 first, D202 last.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]["insert_or_delete"], "delete");
    EXPECT_EQ(sent[3]["insert_or_delete"], "insert");

    const QList<ProductDTO> after = awaitTask(repository.getSoldOutListProductDTO());
    QStringList seen;
    // Puts each row into one string, code:type:quantity, so a single comparison covers order,
    // check type and quantity. Of three rows one went and one came: F103 has its new quantity,
    // D103 is untouched and D202 is at the end.
    for (const ProductDTO &r : after)
        seen << r.menuCode + QLatin1Char(':') + r.checkType + QLatin1Char(':') +
                    QString::number(r.quantity);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("F103:everyday:9"), QStringLiteral("D103:everyday:0"),
                           QStringLiteral("D202:today:5")}));
    // row() sets no open date, so the day was filled in between the post and this read.
    EXPECT_EQ(after.last().openDate, QStringLiteral("20260115"));
}

TEST_F(CatalogRepositoryTest, ARecordWithoutACheckTypeIsForToday)
{
    // Replaces all inventory records with one that has neither a check type nor a quantity; the
    // checks below expect "today" and 0 in their place.
    server.data().set("inventories", Json::parse(R"([
        {"store_code": "ST01", "menu_code": "F201", "menu_name": "Broken rice with pork",
         "open_date": "20260115"}])"));
    // The temporary repository lives to the end of the full expression, and so until awaitTask()
    // has returned the rows.
    const QList<ProductDTO> rows = awaitTask(CatalogRepositoty().getSoldOutListProductDTO());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].checkType, "today");
    EXPECT_EQ(rows[0].quantity, 0);
}

} // namespace
} // namespace brevane::test
