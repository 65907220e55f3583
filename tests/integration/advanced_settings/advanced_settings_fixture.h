/*
 * Sets up a signed-in style terminal whose two JSON configuration files exist on disk, loads them
 * through FileReader and ReceiptConfig, and keeps a byte copy of each as a baseline. A test can
 * then change settings and compare the files with configBefore and receiptBefore, either byte for
 * byte or key by key through fileJson and changedKeys. The constructor depends on its order:
 * write, load, then snapshot.
 */
#pragma once

#include "app/application/advanced_setting/advanced_setting_bloc.h"
#include "app/core/file_reader.h"
#include "app/printing/receipt_config.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/signin_test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brevane::test {

// POS 01 of the demo store against the stand-in store server, with a config.json and a
// receipt_config.json in the terminal's APPDATA read as at start-up, so apply writes real files.
class AdvancedSettingsTest : public ::testing::Test
{
protected:
    AdvancedSettingsTest()
    {
        Json config = Json::parse(R"({
            "API_BASE_URL": null, "SECOND_DISPLAY_URL": null, "POS_NO": "01", "STORE_ID": "ST01",
            "MAIN_CURRENCY": "VND", "ORDER_BY_HANDY": "HANDY", "API_GET_LATEST_VERSION": "",
            "URL_FTP_DOWNLOAD_LATEST_VERSION": "",
            "SCREEN_RESOLUTION": [{"width": 1280, "height": 720}],
            "NUMBER_OF_TABLE_ITEMS": 6, "TIME_INTERVAL": 15, "IDLE_TIME": 120,
            "TABLE_IS_OUTLET_MODE": false, "CHECK_TYPE_SOLD_OUT": "today", "USE_CASH_TYPE": true,
            "DATE_FORMAT": "yyyy/MM/dd", "DATE_TIME_FORMAT": "yyyy/MM/dd HH:mm",
            "LANGUAGE_SUPPORT": [{"languageCode": "ja", "flagImageName": "ja.jpg",
                                  "displayName": "Japanese"}],
            "SUB_LANGUAGE_APPLIED": null, "IS_SHOW_ON_SCREEN_KEYBOARD": false,
            "IS_MULTI_NATIONAL": false, "IS_ORDER_LIST_FIRST": false,
            "IS_SPLIT_BILL": null, "SECOND_DISPLAY": null
        })");
        config["API_BASE_URL"] = terminal.server.baseUrl().toStdString();
        // IS_SPLIT_BILL and SECOND_DISPLAY are null: missing, and kept so by the defaults.
        Json receipt = Json::parse(R"({
            "IS_USE_TEMPLATE": false, "PRINT_PROMOTION": true, "PROMOTION_TEMPLATE_ID": 7,
            "IS_SHOW_CURRENCY": true, "IS_CHECK_BILL_MODE": false, "APPEND_SERVICE_CHARGE": false,
            "PRINTER_TYPE": null, "CURRENCY_POSITION": null, "DISPLAY_MINUS": true,
            "DATE_TIME_FORMAT": "dd/MM/yyyy h:mm a", "NUMBER_OF_COPIES": null,
            "PRINTER_INFO": null, "MOBILE_POS_ID": "M-1"
        })");
        writeAppData("config.json", config);
        writeAppData("receipt_config.json", receipt);
        // Both loads are awaited before the snapshots are taken, so anything loading itself wrote
        // to the files belongs to the baseline.
        awaitTask(FileReader::initConfigDataFromExtFile());
        awaitTask(ReceiptConfig::initConfigDataFromExtFile());
        configBefore = fileBytes(FileReader::configFilePath());
        receiptBefore = fileBytes(ReceiptConfig::configFilePath());
    }
    // Runs before the members are destroyed, so ReceiptConfig's static state is reset while the
    // terminal still exists.
    ~AdvancedSettingsTest() override { ReceiptConfig::reset(); }

    void writeAppData(const char *name, const Json &content)
    {
        const std::string text = content.dump(2);
        terminal.env.files.writeFile(QStringLiteral("appdata/brv/") + QString::fromLatin1(name),
                                     QByteArray(text.data(), qsizetype(text.size())));
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, just like an empty file; fileJson
        // would then throw on parsing it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static Json fileJson(const QString &path)
    {
        const QByteArray bytes = fileBytes(path);
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    }
    // The keys whose values differ between two objects.
    static std::set<std::string> changedKeys(const Json &before, const Json &after)
    {
        std::set<std::string> keys;
        // For before {"A":1,"B":2} and after {"A":1,"B":3,"C":null}, this loop adds B and the next
        // adds C: a null key counts as different from a missing one. The contains test must come
        // first, as operator[] on a const object needs an existing key.
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()) || after[it.key()] != it.value())
                keys.insert(it.key());
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()))
                keys.insert(it.key());
        return keys;
    }

    // Declared before settings, which is a reference into it.
    SignInTerminal terminal;
    ScopedSettings &settings = terminal.settings;
    RecordingNotifier notifier;
    QByteArray configBefore;
    QByteArray receiptBefore;
};

} // namespace brevane::test
