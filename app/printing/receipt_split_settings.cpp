/*
 * Answers each receipt setting from ReceiptConfig on the desktop and from AppData elsewhere.
 * Nothing is cached here, so a changed setting shows at the next call. The handheld keeps its
 * numbers as text, so those getters also parse.
 */
#include "app/printing/receipt_split_settings.h"

#include "app/core/app_data.h"
#include "app/core/custom_exception.h"
#include "app/core/platform.h"
#include "app/core/translator.h"
#include "app/printing/receipt_config.h"

namespace brevane {

bool isCheckBillMode()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->isCheckBillMode;
    return false;
}

qint64 numberOfReceiptCopies()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->numberOfCopies.value_or(0);
    // Surrounding spaces are tolerated, so " 2 " gives 2, while "two" fails to parse and gives 0.
    bool ok = false;
    const qint64 copies =
        AppData::instance().numberCopiesOfReceipts.value_or(QString()).trimmed().toLongLong(&ok);
    return ok ? copies : 0;
}

bool isUseTemplate()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->isUseTemplate;
    return AppData::instance().isUseTemplate;
}

bool isPrintPromotion()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->printPromotion;
    return AppData::instance().printPromotion;
}

qint64 getPromotionTemplateId()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->promotionTemplateId.value_or(0);
    // Unset becomes "0" and parses normally; only a value that is present but malformed reaches
    // the throw.
    const QString text = AppData::instance().promotionTemplateId.value_or(QStringLiteral("0"));
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw CustomException(tr(QStringLiteral("clientError.invalidPromotionTemplateId"), {text}));
    return id;
}

// The switch is tested first, so with promotion printing off a malformed id is never parsed and
// cannot throw.
std::optional<qint64> promotionTemplateIdToSend()
{
    if (!isPrintPromotion())
        return std::nullopt;
    return getPromotionTemplateId();
}

std::optional<QString> getMobilePosId()
{
    if (Platform::isDesktop())
        return ReceiptConfig::settings()->mobilePosId;
    return AppData::instance().mobilePosId;
}

} // namespace brevane
