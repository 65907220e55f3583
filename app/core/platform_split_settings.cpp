#include "app/core/platform_split_settings.h"

#include "app/core/app_data.h"
#include "app/core/custom_exception.h"
#include "app/core/file_reader.h"
#include "app/core/platform.h"
#include "app/core/receipt_switches.h"
#include "app/core/translator.h"

namespace brevane {

std::optional<QString> getSubLanguage()
{
    if (Platform::isDesktop())
        return FileReader::subLanguageApplied;
    return AppData::instance().languageApply.value_or(QString());
}

bool isMultiNational()
{
    if (Platform::isDesktop())
        return FileReader::isMultiNational;
    return AppData::instance().subLanguage;
}

QString getMainCurrency()
{
    const std::optional<QString> &currency =
        Platform::isDesktop() ? FileReader::mainCurrency : AppData::instance().mainCurrency;
    return currency.value_or(QStringLiteral("USA"));
}

bool isSplitBill()
{
    if (Platform::isDesktop())
        return FileReader::isSplitBill.value_or(false);
    return AppData::instance().splitBill;
}

bool isCheckBillMode()
{
    if (Platform::isDesktop())
        return ReceiptSwitches::isCheckBillMode.value_or(false);
    return false;
}

bool isPrintPromotion()
{
    if (Platform::isDesktop())
        return ReceiptSwitches::printPromotion.value_or(false);
    return AppData::instance().printPromotion;
}

qint64 getPromotionTemplateId()
{
    if (Platform::isDesktop())
        return ReceiptSwitches::promotionTemplateId.value_or(0);
    const QString text = AppData::instance().promotionTemplateId.value_or(QStringLiteral("0"));
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw CustomException(tr(QStringLiteral("clientError.invalidPromotionTemplateId"), {text}));
    return id;
}

std::optional<QString> getMobilePosId()
{
    if (Platform::isDesktop())
        return ReceiptSwitches::mobilePosId;
    return AppData::instance().mobilePosId;
}

} // namespace brevane
