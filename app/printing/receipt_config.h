#pragma once

#include "app/core/json_support.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace brevane {

// The printer and receipt settings of receipt_config.json, the footer lines of
// receipt_footer.json and the six print templates, read once at start-up, all in one value:
// readers take settings(), a snapshot; a change (the advanced settings) builds a new value and
// swaps it in whole with setSettings() or changeSettings(), then calls saveConfig(). The footer,
// header and templates change only with a restart. Loading failures throw ConfigFileError naming
// the file and the key.
class ReceiptConfig
{
public:
    struct Settings
    {
        // The thirteen settings, one per key of receipt_config.json.
        bool isUseTemplate = false;                // IS_USE_TEMPLATE
        bool printPromotion = false;               // PRINT_PROMOTION
        std::optional<qint64> promotionTemplateId; // PROMOTION_TEMPLATE_ID
        bool isShowCurrency = false;               // IS_SHOW_CURRENCY (required)
        bool isCheckBillMode = false;              // IS_CHECK_BILL_MODE
        bool appendServiceCharge = false;          // APPEND_SERVICE_CHARGE
        std::optional<QString> printerType;        // PRINTER_TYPE
        std::optional<QString> currencyPosition;   // CURRENCY_POSITION
        std::optional<bool> displayMinus;          // DISPLAY_MINUS
        std::optional<QString> dateTimeFormat;     // DATE_TIME_FORMAT
        std::optional<qint64> numberOfCopies;      // NUMBER_OF_COPIES
        std::optional<QString> printerInfo;        // PRINTER_INFO
        std::optional<QString> mobilePosId;        // MOBILE_POS_ID

        // Footer lines: after a payment receipt, and after a check.
        QStringList contentFooter;
        QStringList contentFooterPrintCheck;

        // The template element lists.
        QList<Json> receiptTemplate;
        QList<Json> printCheckTemplate;
        QList<Json> checkBillTemplate;
        QList<Json> reprintTemplate;
        QList<Json> deleteReceiptTemplate;
        QList<Json> deleteOrderTemplate;
    };

    // The current settings. The snapshot keeps its values while it is held, whatever changes
    // after; take it once for values that belong together.
    static std::shared_ptr<const Settings> settings();
    // Takes `next` as the settings, in one step.
    static void setSettings(Settings next);
    // Takes a copy of the current settings edited by `change`, in one step.
    static void changeSettings(const std::function<void(Settings &)> &change);

    // Settings, footer, header, templates, one after the other; the first failure ends it.
    static QCoro::Task<> init();
    // Reads the settings (the application's own folder first, else %APPDATA%/brv on the
    // desktop or the handheld asset), completes them from the defaults, takes them and writes
    // them back. Returns the completed settings.
    static QCoro::Task<Json> initConfigDataFromExtFile();
    static QCoro::Task<> initFooterReceiptFromExtFile();
    static QCoro::Task<> initHeaderReceiptFromExtFile();
    static QCoro::Task<> initPrintTemplate();
    // A template file from the application's own folder, else from the asset path.
    static QCoro::Task<QList<Json>> initTemplate(QString assetPath, QString fileName);
    // Writes the thirteen settings, atomically, to the file they were read from.
    static QCoro::Task<> saveConfig();

    // The settings as saveConfig() writes them: thirteen keys, tab-indented.
    static QByteArray configText();
    // Where saveConfig() writes.
    static QString configFilePath();
    // Takes the settings of a completed settings object (throws ConfigFileError).
    static void takeSettings(const Json &settings, const QString &file);
    // Back to the unset state of before start-up (tests).
    static void reset();
};

} // namespace brevane
