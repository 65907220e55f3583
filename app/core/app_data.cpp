/*
 * Fills the one shared settings object from the preference store, a key at a time. Each await may
 * suspend, so other code can see a mix of old and new values until the returned task completes.
 * Callers should await it before relying on the fields.
 */
#include "app/core/app_data.h"

#include "app/core/shared_preferences_data.h"

namespace brevane {

AppData &AppData::instance()
{
    static AppData data;
    return data;
}

// Assigns a fresh object over this one, so references obtained from instance() stay valid.
void AppData::reset()
{
    *this = AppData();
}

QCoro::Task<> AppData::loadFromPreferences()
{
    namespace K = PreferenceKeys;
    using P = SharedPreferencesData;
    // In the order the handheld start-up reads them.
    brandNo = co_await P::fetchString(K::BRAND_NO);
    mainCurrency = co_await P::fetchString(K::MAIN_CURRENCY);
    storeNo = co_await P::fetchString(K::STORE_NO);
    host = co_await P::fetchString(K::HOST);
    languageApply = co_await P::fetchString(K::LANGUAGE_APPLY);
    // An absent flag becomes false, so unlike the texts it can't be told from a stored false.
    subLanguage = (co_await P::fetchBool(K::SUB_LANGUAGE)).value_or(false);
    splitBill = (co_await P::fetchBool(K::SPLIT_BILL)).value_or(false);
    mobilePosId = co_await P::fetchString(K::MOBILE_POS_ID);
    printerInformation = co_await P::fetchString(K::PRINTER_INFORMATION);
    printerType = co_await P::fetchString(K::PRINTER_TYPE);
    posNo = co_await P::fetchString(K::POSNO);
    numberCopiesOfReceipts = co_await P::fetchString(K::NUMBER_COPIES_OF_RECEIPTs);
    printPromotion = (co_await P::fetchBool(K::PRINT_PROMOTION)).value_or(false);
    promotionTemplateId = co_await P::fetchString(K::PROMOTION_TEMPLATE_ID);
    isUseTemplate = (co_await P::fetchBool(K::IS_USE_TEMPLATE)).value_or(false);
}

} // namespace brevane
