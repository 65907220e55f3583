// The advanced settings' holder: the two lists it loads, the working copies each change event
// edits, apply putting them in use before writing both files, and a write that fails.
#include "tests/integration/advanced_settings/advanced_settings_fixture.h"

#include "app/application/pos/pos_bloc.h"

#include <QDir>

#include <functional>

using namespace brevane;
using namespace brevane::test;

namespace {

using AdvancedSettingHolder = AdvancedSettingsTest;

// Counts the states a holder emits, with their busy flags.
struct Emissions
{
    // The state is read inside the slot, so each entry is the flag as it stood at that emission,
    // not the one the holder ends with. Connect it after any events whose states should not be
    // counted.
    explicit Emissions(AdvancedSettingBloc &bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &context,
                         [this, &bloc] { busy.append(bloc.state().busy); });
    }
    // Receiver of the connection: when this object goes, Qt drops the connection, so a holder that
    // lives longer no longer calls into a destroyed list. As a QObject it also makes the struct
    // non-copyable, which the captured `this` relies on.
    QObject context;
    QList<bool> busy;
};

// The load is asynchronous, so the test waits for the currencies, which arrive last, and then
// checks the order of the requests in the server's record.
TEST_F(AdvancedSettingHolder, TheFirstLoadAsksForTheLanguagesThenTheCurrenciesAndEmitsBothOnce)
{
    auto bloc = makeBloc<AdvancedSettingBloc>();
    Emissions emissions(*bloc);
    bloc->add(FecthInitDataRequest{});
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().currencies.isEmpty(); }));
    // Leaves time for a surplus emission to show up; without it a second state sent just after the
    // currencies would go unnoticed.
    pumpEvents(20);
    // One entry, false: the load emits a single state once both lists are there, with no busy
    // state before it and none between the two replies.
    EXPECT_EQ(emissions.busy, QList<bool>{false});
    EXPECT_EQ(bloc->state().supportedLanguages,
              (QList<SystemLanguage>{
                  {QStringLiteral("en")}, {QStringLiteral("vi")}, {QStringLiteral("ja")}}));
    // An assertion that ends the test, because the next line reads index 1.
    ASSERT_EQ(bloc->state().currencies.size(), 2);
    EXPECT_EQ(bloc->state().currencies[1].code, QStringLiteral("USD"));
    const auto requests = terminal.server.requests().all();
    ASSERT_EQ(requests.size(), 2u);
    // The recorded path carries the /api prefix, while setFault() and count() in these tests are
    // given the route without it.
    EXPECT_EQ(requests[0].path, "/api/pos/menu-supported-language/");
    EXPECT_EQ(requests[1].path, "/api/pos/currency/");
    EXPECT_TRUE(requests[0].query.empty());
}

// The second request depends on the first: a 500 for the languages ends the handler before the
// currencies are asked for and before a state is emitted.
TEST_F(AdvancedSettingHolder, AFailedLanguageListAsksForNoCurrenciesAndEmitsNothing)
{
    terminal.server.setFault("GET", "/pos/menu-supported-language/",
                             RouteFault::error(500, "serverDown"));
    auto bloc = makeBloc<AdvancedSettingBloc>();
    Emissions emissions(*bloc);
    bloc->add(FecthInitDataRequest{});
    ASSERT_EQ(terminal.errors.waitFor(1).size(), 1u);
    // No state is emitted that could be waited for, so the end of the load is read from the number
    // of running handlers. Only after it does a count of zero currency requests mean that none
    // will follow.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(terminal.errors.settle().size(), 1u) << "one alert";
    EXPECT_TRUE(emissions.busy.isEmpty());
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/currency/"), 0u);
    EXPECT_TRUE(bloc->state().supportedLanguages.isEmpty());
}

// Table-driven: each case sends its events to a holder of its own, then looks at the working
// copies. The expected values rest on what the fixture's files start with, so a change there can
// turn a toggle's result around.
TEST_F(AdvancedSettingHolder, EachChangeIsBusyThenNotBusyAndFollowsItsRule)
{
    using Check =
        std::function<bool(const FileReader::Settings &, const ReceiptConfig::Settings &)>;
    // The events are sent in the listed order to one holder, and the check sees both working
    // copies after the last of them.
    struct Case
    {
        const char *name;
        std::vector<AdvancedSettingEvent> events;
        Check check;
    };
    // Toggles count from the starting value. The order list starts as not first: one navigation
    // toggle makes it true, and two, one from each switch, bring it back to false. A missing
    // on/off value counts as off, so its first toggle gives true. A number that does not parse
    // falls back to 1 for table items, but to 0 for copies and the template.
    const Case cases[] = {
        {"table items",
         {ChangeNumberOfTableItemsRequest{12}},
         [](const auto &c, const auto &) { return c.numberOfTableItems == 12; }},
        {"table items not a number",
         {ChangeNumberOfTableItemsRequest{std::nullopt}},
         [](const auto &c, const auto &) { return c.numberOfTableItems == 1; }},
        {"copies not a number",
         {ChangeNumberOfCopiesReceiptRequest{std::nullopt}},
         [](const auto &, const auto &r) { return r.numberOfCopies == 0; }},
        {"template not a number",
         {ChangePromotionTemplateIdRequest{std::nullopt}},
         [](const auto &, const auto &r) { return r.promotionTemplateId == 0; }},
        {"missing split bill turns on",
         {ToggleSplitBillRequest{}},
         [](const auto &c, const auto &) { return c.isSplitBill == true; }},
        {"missing second display turns on",
         {ToggleSecondScreenRequest{}},
         [](const auto &c, const auto &) { return c.secondDisplay == true; }},
        {"sold out today becomes everyday",
         {ToggleTypeSoldOutRequest{}},
         [](const auto &c, const auto &) { return c.checkTypeSoldOut == "everyday"; }},
        {"sold out everyday becomes today",
         {ToggleTypeSoldOutRequest{}, ToggleTypeSoldOutRequest{}},
         [](const auto &c, const auto &) { return c.checkTypeSoldOut == "today"; }},
        {"both navigation switches flip one value",
         {ToggleNavigateOrderListRequest{}, ToggleNavigateTableListRequest{}},
         [](const auto &c, const auto &) { return !c.isOrderListFirst; }},
        {"navigation order list first",
         {ToggleNavigateTableListRequest{}},
         [](const auto &c, const auto &) { return c.isOrderListFirst; }},
        {"missing currency position becomes start",
         {ToggleCurrencyPositionRequest{}},
         [](const auto &, const auto &r) { return r.currencyPosition == "start"; }},
        {"start becomes end",
         {ToggleCurrencyPositionRequest{}, ToggleCurrencyPositionRequest{}},
         [](const auto &, const auto &r) { return r.currencyPosition == "end"; }},
        {"an empty address is kept as it is",
         {ChangeAPIUrlRequest{QString()}},
         [](const auto &c, const auto &) { return c.apiBaseUrl == QString(); }},
        {"printer",
         {ChangePrinterTypeRequest{"1"}, ChangePrinterInfoRequest{" Kitchen "}},
         [](const auto &, const auto &r) {
             // The spaces around the name must survive: printer information is stored as typed,
             // not trimmed.
             return r.printerType == "1" && r.printerInfo == " Kitchen ";
         }},
        {"cash type",
         {ToggleCashTypeModeRequest{}},
         [](const auto &c, const auto &) { return !c.useCashType; }},
        {"print promotion",
         {ToggleIsPrintPromotionRequest{}},
         [](const auto &, const auto &r) { return !r.printPromotion; }},
        {"currency and language",
         {ChangeMainCurrencyRequest{"USD"}, ChangeSubLanguageRequest{"vi"},
          ToggleMultiNationalRequest{}},
         [](const auto &c, const auto &) {
             // Three different fields in one case, so an event that overwrote a neighbour's value
             // would show.
             return c.mainCurrency == "USD" && c.subLanguageApplied == "vi" && c.isMultiNational;
         }},
        {"date format and mobile id",
         {ChangeDateTiemFormatRequest{"yyyy/MM/dd h:mm a"}, ChangeMobilePosIdRequest{""}},
         [](const auto &, const auto &r) {
             return r.dateTimeFormat == "yyyy/MM/dd h:mm a" && r.mobilePosId == QString();
         }},
    };
    // A new holder for each case keeps the edits of one from becoming the starting values of the
    // next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto bloc = makeBloc<AdvancedSettingBloc>();
        Emissions emissions(*bloc);
        QList<bool> expected;
        for (const AdvancedSettingEvent &event : c.events) {
            bloc->add(event);
            // Each event adds a pair, so a case of two events expects true, false, true, false.
            // The list is compared with no wait in between, which holds only while the change
            // events are handled to their end inside add().
            expected << true << false;
        }
        EXPECT_EQ(emissions.busy, expected);
        EXPECT_TRUE(c.check(bloc->workingConfig(), bloc->workingReceipt()));
        // Nothing reaches the settings in use or the files before apply.
        EXPECT_EQ(FileReader::settings()->numberOfTableItems, 6);
        EXPECT_EQ(FileReader::settings()->isSplitBill, std::nullopt);
        EXPECT_EQ(ReceiptConfig::settings()->currencyPosition, std::nullopt);
        EXPECT_EQ(ReceiptConfig::settings()->mobilePosId, QStringLiteral("M-1"));
    }
    // By now the holders of all the cases are destroyed, so this also covers closing: neither an
    // edit nor the end of a holder may touch a byte of the files.
    EXPECT_EQ(fileBytes(FileReader::configFilePath()), configBefore);
    EXPECT_EQ(fileBytes(ReceiptConfig::configFilePath()), receiptBefore);
}

// Edits three keys of each file and compares the files key by key before and after apply, so a key
// that is lost, added or altered by accident fails the test as well as one that is not saved.
TEST_F(AdvancedSettingHolder, ApplyRewritesBothFilesWithExactlyTheEditedKeys)
{
    auto bloc = makeBloc<AdvancedSettingBloc>();
    bloc->add(ChangePosNoRequest{"02"});
    bloc->add(ToggleSplitBillRequest{});
    bloc->add(ChangeNumberOfTableItemsRequest{9});
    bloc->add(ToggleCurrencyPositionRequest{});
    bloc->add(ChangePrinterTypeRequest{"0"});
    bloc->add(ChangeNumberOfCopiesReceiptRequest{2});
    const Json configWas = fileJson(FileReader::configFilePath());
    const Json receiptWas = fileJson(ReceiptConfig::configFilePath());
    // Connected after the six edits, so that only the states of apply are counted: one busy, one
    // not busy.
    Emissions emissions(*bloc);
    bloc->add(ApplyChangeRequest{});
    // Waits for the counter and not for the busy flag, which is false before apply starts too.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().savedCount == 1; }));
    EXPECT_EQ(emissions.busy, (QList<bool>{true, false}));
    EXPECT_EQ(notifier.events,
              (QStringList{"busy:Saving configuration...", "done:Saving configuration..."}));

    const Json config = fileJson(FileReader::configFilePath());
    const Json receipt = fileJson(ReceiptConfig::configFilePath());
    // Exact sets: rewriting the whole file must not bring in defaults for keys that were missing
    // and not edited.
    EXPECT_EQ(changedKeys(configWas, config),
              (std::set<std::string>{"POS_NO", "IS_SPLIT_BILL", "NUMBER_OF_TABLE_ITEMS"}));
    EXPECT_EQ(changedKeys(receiptWas, receipt),
              (std::set<std::string>{"CURRENCY_POSITION", "PRINTER_TYPE", "NUMBER_OF_COPIES"}));
    EXPECT_EQ(config["POS_NO"], "02");
    EXPECT_EQ(config["IS_SPLIT_BILL"], true);
    EXPECT_EQ(receipt["CURRENCY_POSITION"], "start");
    EXPECT_EQ(receipt["NUMBER_OF_COPIES"], 2);
    // Checked on the raw bytes, since parsed JSON no longer shows its indentation. The receipt
    // check uses a key that was not edited, so the whole file has to keep the layout.
    EXPECT_TRUE(fileBytes(FileReader::configFilePath()).contains("\n\t\"POS_NO\": \"02\""))
        << "tab-indented";
    EXPECT_TRUE(fileBytes(ReceiptConfig::configFilePath()).contains("\n\t\"DISPLAY_MINUS\": true"));
    // Apply also replaces the settings in use, not just the files.
    EXPECT_EQ(FileReader::settings()->posNo, QStringLiteral("02"));
    EXPECT_EQ(ReceiptConfig::settings()->numberOfCopies, 2);

    // Apply again without edits writes the same.
    const QByteArray configNow = fileBytes(FileReader::configFilePath());
    bloc->add(ApplyChangeRequest{});
    // The counter rises for a save without changes too, which gives the test something to wait
    // for.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().savedCount == 2; }));
    EXPECT_EQ(fileBytes(FileReader::configFilePath()), configNow);
}

// The edits live in the holder's working copies, so they disappear with it when the block ends.
TEST_F(AdvancedSettingHolder, ClosingWithoutApplyLeavesBothFilesAndTheSettingsAsTheyWere)
{
    {
        auto bloc = makeBloc<AdvancedSettingBloc>();
        bloc->add(ChangeAPIUrlRequest{"http://10.0.0.1/api"});
        bloc->add(ToggleIsUseTemplateRequest{});
        bloc->add(ChangeMobilePosIdRequest{"M-2"});
    }
    // Gives work still queued after the holder's end a chance to run before the files are
    // compared.
    pumpEvents(20);
    EXPECT_EQ(fileBytes(FileReader::configFilePath()), configBefore);
    EXPECT_EQ(fileBytes(ReceiptConfig::configFilePath()), receiptBefore);
    EXPECT_EQ(FileReader::settings()->apiBaseUrl, terminal.server.baseUrl());
    EXPECT_FALSE(ReceiptConfig::settings()->isUseTemplate);
}

// No wait stands between apply and the POS request. The test passes only if the new address and
// number are in use by the time that request is built, whether or not the files have been written
// by then.
TEST_F(AdvancedSettingHolder, ARequestBuiltRightAfterApplyGoesToTheNewServerWithTheNewNumbers)
{
    // A second server with its own request log, so the place where the request arrived can be told
    // from the logs alone.
    StoreServer second{BREVANE_TEST_FIXTURES "/demo"};
    auto bloc = makeBloc<AdvancedSettingBloc>();
    bloc->add(ChangeAPIUrlRequest{second.baseUrl()});
    bloc->add(ChangePosNoRequest{"02"});
    // Created before apply, so the POS holder has to read the settings when it builds the request,
    // not when it is constructed.
    auto pos = makeBloc<PosBloc>();
    bloc->add(ApplyChangeRequest{});
    pos->add(GetPosInfo{});
    ASSERT_TRUE(waitUntil([&] { return holds_alternative<PosFetchSuccess>(pos->state()); }));
    // Zero here and one request there: the old server is not asked even once.
    EXPECT_EQ(terminal.server.requests().count("GET", "/pos/"), 0u);
    const auto fetched = second.requests().last("GET", "/pos/");
    ASSERT_TRUE(fetched.has_value());
    EXPECT_EQ(fetched->queryItem("pos_code"), "02");
    EXPECT_EQ(pos->pos().id, QStringLiteral("02"));
}

TEST_F(AdvancedSettingHolder, AFileThatCannotBeWrittenIsToldOnceAndApplyMayRunAgain)
{
    // The receipt settings' file is replaced by a folder of its name: nothing can be written
    // there, whoever runs the test.
    const QString receiptFile = ReceiptConfig::configFilePath();
    ASSERT_TRUE(QFile::remove(receiptFile));
    // The subfolder keeps the folder from being empty, so it cannot be removed with a plain
    // directory removal to make room for the file.
    ASSERT_TRUE(QDir().mkpath(receiptFile + QStringLiteral("/blocked")));
    auto bloc = makeBloc<AdvancedSettingBloc>();
    bloc->add(ToggleIsShowCurrencyRequest{});
    Emissions emissions(*bloc);
    bloc->add(ApplyChangeRequest{});
    // The save counter does not move on a failure, so the end of apply is seen from the busy flag
    // returning to false.
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().busy; }));
    pumpEvents(20);
    EXPECT_EQ(emissions.busy, (QList<bool>{true, false}));
    EXPECT_EQ(bloc->state().savedCount, 0);
    ASSERT_EQ(notifier.alerts().size(), 1);
    EXPECT_TRUE(notifier.alerts()[0].contains(QStringLiteral("receipt_config.json")))
        << notifier.alerts()[0].toStdString();
    EXPECT_TRUE(notifier.alerts()[0].contains(QStringLiteral("cannot be written")));
    // Fails only when the busy notice was shown and its matching done notice is missing. A failure
    // that comes before the busy notice passes as well.
    EXPECT_FALSE(notifier.events.contains("busy:Saving configuration...") &&
                 !notifier.events.contains("done:Saving configuration..."));
    // Unsaved, the change is not used either: the till goes on with what the file holds.
    EXPECT_TRUE(ReceiptConfig::settings()->isShowCurrency);

    ASSERT_TRUE(QDir(receiptFile).removeRecursively());
    // No new edit is made: the working copy still holds the toggle from before the failure, and
    // this second apply is what saves it. The file is created anew, as the folder took its place.
    bloc->add(ApplyChangeRequest{});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().savedCount == 1; }));
    EXPECT_FALSE(fileJson(receiptFile)["IS_SHOW_CURRENCY"].get<bool>());
    EXPECT_FALSE(ReceiptConfig::settings()->isShowCurrency);

    // A server address that could not be saved is not the one the till asks either.
    const QString configFile = FileReader::configFilePath();
    // Copied before the edit, to compare with after the failed save.
    const std::optional<QString> address = FileReader::settings()->apiBaseUrl;
    ASSERT_TRUE(QFile::remove(configFile));
    ASSERT_TRUE(QDir().mkpath(configFile + QStringLiteral("/blocked")));
    bloc->add(ChangeAPIUrlRequest{QStringLiteral("http://127.0.0.1:9/api")});
    bloc->add(ApplyChangeRequest{});
    // Two in all: the alert for the receipt file earlier and this one for the configuration file.
    ASSERT_TRUE(waitUntil([&] { return notifier.alerts().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().busy; }));
    EXPECT_EQ(FileReader::settings()->apiBaseUrl, address);
    EXPECT_EQ(bloc->state().savedCount, 1);
}

} // namespace
