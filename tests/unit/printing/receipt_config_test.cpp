/*
 * Checks how ReceiptConfig finds, completes and saves its JSON files in two places, the desktop
 * folder and the custom device folder. A filled custom receipt_config.json wins; when it is
 * missing or empty, the desktop file is read. The tests write small files, wait for a load and
 * then look at the settings, the files on disk or the ConfigFileError. The settings are static, so
 * files must be written before the load, and the fixture resets the state around each test.
 */
#include "app/core/app_paths.h"
#include "app/core/file_reader.h"
#include "app/printing/receipt_config.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace brevane;

namespace {

// A file that cannot be opened also reads as empty, so an empty result alone does not prove that
// the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReceiptConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { ReceiptConfig::reset(); }
    // Resets afterwards as well, so that tests in other fixtures do not start with settings loaded
    // here.
    void TearDown() override { ReceiptConfig::reset(); }

    QString custom(const QString &name) const
    {
        return QDir(AppPaths::customDevicePath()).filePath(name);
    }
    void writeCustom(const QString &name, const QByteArray &content) const
    {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(AppPaths::customDevicePath());
        QFile file(custom(name));
        // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Writes the same file that the tests read back through env.brvDir().
    void writeDesktop(const QByteArray &content) const
    {
        env.writeFile(QStringLiteral("appdata/brv/receipt_config.json"), content);
    }

    test::ScopedSettings settings;
    test::TempAppEnv env;
};

} // namespace

TEST_F(ReceiptConfigTest, DesktopFileIsCompletedFromTheDefaultsAndWrittenBackInOrder)
{
    // Mixes the cases that matter for merging: given values, a null, an unknown key and many keys
    // left out.
    writeDesktop(R"({"IS_SHOW_CURRENCY": true, "NUMBER_OF_COPIES": null, "DISPLAY_MINUS": true,
                    "PRINTER_TYPE": "0", "PRINTER_INFO": "10.0.0.5", "EXTRA": 1})");
    const Json merged = test::awaitTask(ReceiptConfig::initConfigDataFromExtFile());

    EXPECT_TRUE(ReceiptConfig::settings()->isShowCurrency);
    EXPECT_FALSE(ReceiptConfig::settings()->numberOfCopies.has_value()); // present null stays null
    EXPECT_EQ(ReceiptConfig::settings()->displayMinus, true);
    EXPECT_EQ(ReceiptConfig::settings()->printerInfo, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(ReceiptConfig::settings()->dateTimeFormat,
              QStringLiteral("dd/MM/yyyy h:mm a")); // default
    // The unknown key survives in the returned JSON, but the file written below does not contain
    // it.
    EXPECT_EQ(merged["EXTRA"], 1);
    EXPECT_EQ(ReceiptConfig::settings()->currencyPosition, QStringLiteral("start"));

    // The custom device path got an empty file; the desktop copy was written back.
    EXPECT_TRUE(QFile::exists(custom(QStringLiteral("receipt_config.json"))));
    // Empty content is what makes the next start fall back to the desktop file again.
    EXPECT_TRUE(readFile(custom(QStringLiteral("receipt_config.json"))).isEmpty());
    const QByteArray written = readFile(env.brvDir() + QStringLiteral("/receipt_config.json"));
    // Compared byte for byte: a fixed key order whatever the order in the input, tabs for
    // indenting, the null kept as null and no newline at the end.
    const QByteArray expected = "{\n"
                                "\t\"IS_SHOW_CURRENCY\": true,\n"
                                "\t\"IS_CHECK_BILL_MODE\": false,\n"
                                "\t\"APPEND_SERVICE_CHARGE\": false,\n"
                                "\t\"PRINTER_TYPE\": \"0\",\n"
                                "\t\"CURRENCY_POSITION\": \"start\",\n"
                                "\t\"DISPLAY_MINUS\": true,\n"
                                "\t\"DATE_TIME_FORMAT\": \"dd/MM/yyyy h:mm a\",\n"
                                "\t\"NUMBER_OF_COPIES\": null,\n"
                                "\t\"PRINTER_INFO\": \"10.0.0.5\",\n"
                                "\t\"MOBILE_POS_ID\": \"\",\n"
                                "\t\"IS_USE_TEMPLATE\": false,\n"
                                "\t\"PRINT_PROMOTION\": false,\n"
                                "\t\"PROMOTION_TEMPLATE_ID\": 0\n"
                                "}";
    EXPECT_EQ(written, expected);
}

TEST_F(ReceiptConfigTest, SavedSettingsGoBackToTheFileThatWasRead)
{
    // The two files disagree on this key, so the loaded value tells which one was read.
    writeDesktop(R"({"IS_SHOW_CURRENCY": false})");
    writeCustom(QStringLiteral("receipt_config.json"),
                R"({"IS_SHOW_CURRENCY": true, "PRINTER_INFO": "custom"})");
    test::awaitTask(ReceiptConfig::initConfigDataFromExtFile());
    EXPECT_TRUE(ReceiptConfig::settings()->isShowCurrency);

    // The settings screen applies a change: the next start reads it back.
    settings.receipt(
        [&](ReceiptConfig::Settings &s) { s.printerInfo = QStringLiteral("192.168.0.77"); });
    test::awaitTask(ReceiptConfig::saveConfig());
    // Without this reset the check below could pass on the value still in memory, even if nothing
    // had been saved.
    ReceiptConfig::reset();
    test::awaitTask(ReceiptConfig::initConfigDataFromExtFile());
    EXPECT_EQ(ReceiptConfig::settings()->printerInfo, QStringLiteral("192.168.0.77"));
    // The desktop file still has its original one-line form, so neither loading nor saving wrote
    // to it.
    EXPECT_EQ(readFile(env.brvDir() + QStringLiteral("/receipt_config.json")),
              QByteArray(R"({"IS_SHOW_CURRENCY": false})"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(AppPaths::customDevicePath())
                  .entryList(QDir::Files)
                  .filter(QStringLiteral("receipt_config")),
              QStringList{QStringLiteral("receipt_config.json")});
}

TEST_F(ReceiptConfigTest, BadSettingsStopTheLoadingNamingTheKey)
{
    struct Case
    {
        const char *content;
        const char *key; // empty: a fault of the whole file
    };
    // A null is a fault for IS_SHOW_CURRENCY although NUMBER_OF_COPIES may be null; the copies
    // must be a whole number, and PRINTER_TYPE must be the string "0", not the number 0. A blank
    // file and an array have no key to blame.
    const Case cases[] = {
        {R"({"IS_SHOW_CURRENCY": null})", "IS_SHOW_CURRENCY"},
        {R"({"IS_SHOW_CURRENCY": "yes"})", "IS_SHOW_CURRENCY"},
        {R"({"IS_SHOW_CURRENCY": true, "NUMBER_OF_COPIES": 1.5})", "NUMBER_OF_COPIES"},
        {R"({"IS_SHOW_CURRENCY": true, "PRINTER_TYPE": 0})", "PRINTER_TYPE"},
        {R"({"IS_SHOW_CURRENCY": true, "DISPLAY_MINUS": "no"})", "DISPLAY_MINUS"},
        {"  ", ""},
        {"[1, 2]", ""},
    };
    for (const Case &c : cases) {
        // Each case starts without settings from the one before and overwrites the same desktop
        // file.
        ReceiptConfig::reset();
        writeDesktop(c.content);
        try {
            test::awaitTask(ReceiptConfig::initConfigDataFromExtFile());
            ADD_FAILURE() << "loaded: " << c.content;
        } catch (const ConfigFileError &e) {
            EXPECT_EQ(e.key(), c.key) << c.content;
        }
    }
    // No desktop file at all while the custom one is empty.
    QFile::remove(env.brvDir() + QStringLiteral("/receipt_config.json"));
    // With neither place offering any content, loading fails instead of running on defaults alone.
    EXPECT_THROW(test::awaitTask(ReceiptConfig::initConfigDataFromExtFile()), ConfigFileError);
}

TEST_F(ReceiptConfigTest, FooterHeaderAndTemplatesComeFromTheAssetsOrTheCustomFolder)
{
    // init() loads the main settings too, so they need a valid file even though this test is about
    // the others.
    writeDesktop(R"({"IS_SHOW_CURRENCY": true})");
    writeCustom(QStringLiteral("receipt_footer.json"),
                R"({"PRINT_PAYMENT_CONTENT": [], "PRINT_CHECK_CONTENT": ["Not a receipt"]})");
    writeCustom(QStringLiteral("reprint_template.json"), R"([{"type": "text", "value": "R"}])");
    test::awaitTask(ReceiptConfig::init());
    // A list given as empty stays empty and is not filled from the default footer.
    EXPECT_TRUE(ReceiptConfig::settings()->contentFooter.isEmpty());
    EXPECT_EQ(ReceiptConfig::settings()->contentFooterPrintCheck,
              QStringList{QStringLiteral("Not a receipt")});
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(ReceiptConfig::settings()->reprintTemplate.size(), 1);
    EXPECT_EQ(ReceiptConfig::settings()->reprintTemplate.front()["value"], "R");
    EXPECT_FALSE(ReceiptConfig::settings()->receiptTemplate.isEmpty()); // the default asset
    // None of these six was written by the test, so their presence shows that loading puts them
    // into the custom folder.
    for (const char *name :
         {"receipt_header.json", "receipt_template.json", "print_check_template.json",
          "check_bill_template.json", "delete_receipt_template.json", "delete_order_template.json"})
        EXPECT_TRUE(QFile::exists(custom(QString::fromLatin1(name)))) << name;

    // Replaces the valid footer from above. One entry that is not a string spoils the whole file,
    // even after a good one.
    writeCustom(QStringLiteral("receipt_footer.json"), R"({"PRINT_PAYMENT_CONTENT": ["a", 2]})");
    // From here each loader is called on its own, so the error can only come from the file just
    // written.
    EXPECT_THROW(test::awaitTask(ReceiptConfig::initFooterReceiptFromExtFile()), ConfigFileError);
    writeCustom(QStringLiteral("receipt_header.json"), R"({"LINES": []})");
    EXPECT_THROW(test::awaitTask(ReceiptConfig::initHeaderReceiptFromExtFile()), ConfigFileError);
    // The number 3 is not a template element, so the whole file is refused at loading, before
    // anything is printed from it.
    writeCustom(QStringLiteral("delete_order_template.json"), R"([{"type": "text"}, 3])");
    EXPECT_THROW(test::awaitTask(ReceiptConfig::initPrintTemplate()), ConfigFileError);
}
