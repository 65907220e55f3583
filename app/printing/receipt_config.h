#pragma once

#include "app/core/json_support.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The printer and receipt settings of receipt_config.json, the footer lines of
// receipt_footer.json and the six print templates, read once at start-up. The advanced settings
// change the settings in memory and call saveConfig(); the footer, header and templates change
// only with a restart. Loading failures throw ConfigFileError naming the file and the key.
class ReceiptConfig
{
public:
    // The thirteen settings, one per key of receipt_config.json.
    static inline bool isUseTemplate = false;                // IS_USE_TEMPLATE
    static inline bool printPromotion = false;               // PRINT_PROMOTION
    static inline std::optional<qint64> promotionTemplateId; // PROMOTION_TEMPLATE_ID
    static inline bool isShowCurrency = false;               // IS_SHOW_CURRENCY (required)
    static inline bool isCheckBillMode = false;              // IS_CHECK_BILL_MODE
    static inline bool appendServiceCharge = false;          // APPEND_SERVICE_CHARGE
    static inline std::optional<QString> printerType;        // PRINTER_TYPE
    static inline std::optional<QString> currencyPosition;   // CURRENCY_POSITION
    static inline std::optional<bool> displayMinus;          // DISPLAY_MINUS
    static inline std::optional<QString> dateTimeFormat;     // DATE_TIME_FORMAT
    static inline std::optional<qint64> numberOfCopies;      // NUMBER_OF_COPIES
    static inline std::optional<QString> printerInfo;        // PRINTER_INFO
    static inline std::optional<QString> mobilePosId;        // MOBILE_POS_ID

    // Footer lines: after a payment receipt, and after a check.
    static inline QStringList contentFooter;
    static inline QStringList contentFooterPrintCheck;

    // The template element lists.
    static inline QList<Json> receiptTemplate;
    static inline QList<Json> printCheckTemplate;
    static inline QList<Json> checkBillTemplate;
    static inline QList<Json> reprintTemplate;
    static inline QList<Json> deleteReceiptTemplate;
    static inline QList<Json> deleteOrderTemplate;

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

private:
    static inline QString s_readFrom;
};

} // namespace brevane
