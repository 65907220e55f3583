/*
 * Edits the desktop settings on private copies and puts them in use only on request. The
 * constructor copies both settings objects and binds each event to a handler; a change handler
 * touches just m_config or m_receipt between two emissions. apply() copies the edited fields into
 * the shared settings, writes the two files one after the other and puts back what it could not
 * save. The printer functions stand apart from the events: one lists installed printers, the other
 * checks the working copy's printer, so a choice can be tried before it is applied.
 */
#include "app/application/advanced_setting/advanced_setting_bloc.h"
#include "app/application/application_log.h"

#include "app/core/translator.h"
#include "app/core/user_notifier.h"
#include "app/printing/printer_availability.h"
#include "app/printing/system_printer_queue.h"

#include <QDebug>

namespace brevane {

namespace {

// A switch that may be missing counts as off before it flips.
void flipMissingAsOff(std::optional<bool> &value)
{
    value = !value.value_or(false);
}

} // namespace

// The working copies are not part of the state, so the two emissions are what tells a listener to
// read them again. The handler never suspends: the change is complete before the second emission,
// and apart from busy the state keeps its languages, currencies and savedCount.
template <class E, class F> void AdvancedSettingBloc::onChange(F change)
{
    on<E>([this, change](const E &event, Emitter &emit) -> QCoro::Task<> {
        emit(state().copyWith(true));
        change(event);
        emit(state().copyWith(false));
        co_return;
    });
}

// Dereferencing copies the settings, so edits here stay out of the ones in use until apply() runs;
// a change made elsewhere afterwards does not reach these copies.
AdvancedSettingBloc::AdvancedSettingBloc(QObject *parent)
    : Bloc(AdvancedSettingState{}, parent), m_config(*FileReader::settings()),
      m_receipt(*ReceiptConfig::settings())
{
    on<FecthInitDataRequest>(
        [this](const FecthInitDataRequest &, Emitter &emit) { return fetchInitData(emit); });
    on<ApplyChangeRequest>(
        [this](const ApplyChangeRequest &, Emitter &emit) { return apply(emit); });

    // Both navigation switches show one value: the order list first, or the tables first.
    onChange<ToggleNavigateOrderListRequest>(
        [this](const auto &) { m_config.isOrderListFirst = !m_config.isOrderListFirst; });
    onChange<ToggleNavigateTableListRequest>(
        [this](const auto &) { m_config.isOrderListFirst = !m_config.isOrderListFirst; });
    // Text that is no whole number arrives as none and becomes 1; an entered 0 stays 0.
    onChange<ChangeNumberOfTableItemsRequest>(
        [this](const auto &e) { m_config.numberOfTableItems = e.value.value_or(1); });
    onChange<ChangeApiGetLatestVersionRequest>(
        [this](const auto &e) { m_config.apiGetLatestVersion = e.value; });
    onChange<ChangeUrlFtpDownloadLatestVersionRequest>(
        [this](const auto &e) { m_config.urlFtpDownloadLatestVersion = e.value; });
    onChange<ToggleCashTypeModeRequest>(
        [this](const auto &) { m_config.useCashType = !m_config.useCashType; });
    onChange<ToggleTableOutletModeRequest>(
        [this](const auto &) { m_config.tableIsOutletMode = !m_config.tableIsOutletMode; });
    // Whatever is not "everyday", empty text included, turns into "everyday", so an unknown value
    // is back in the known pair after one toggle.
    onChange<ToggleTypeSoldOutRequest>([this](const auto &) {
        m_config.checkTypeSoldOut = m_config.checkTypeSoldOut == QLatin1String("everyday")
                                        ? QStringLiteral("today")
                                        : QStringLiteral("everyday");
    });
    onChange<ChangeAPIUrlRequest>([this](const auto &e) { m_config.apiBaseUrl = e.value; });
    onChange<ChangeSecondDisplayUrlRequest>(
        [this](const auto &e) { m_config.secondDisplayUrl = e.value; });
    onChange<ChangePosNoRequest>([this](const auto &e) { m_config.posNo = e.value; });
    onChange<ChangeStoreCodeRequest>([this](const auto &e) { m_config.storeId = e.value; });
    onChange<ChangePrinterTypeRequest>([this](const auto &e) { m_receipt.printerType = e.value; });
    onChange<ChangeSubLanguageRequest>(
        [this](const auto &e) { m_config.subLanguageApplied = e.value; });
    onChange<ChangePrinterInfoRequest>([this](const auto &e) { m_receipt.printerInfo = e.value; });
    // None falls back to 0 here, not to 1 as for the table items.
    onChange<ChangeNumberOfCopiesReceiptRequest>(
        [this](const auto &e) { m_receipt.numberOfCopies = e.value.value_or(0); });
    onChange<ToggleIsShowCurrencyRequest>(
        [this](const auto &) { m_receipt.isShowCurrency = !m_receipt.isShowCurrency; });
    onChange<ToggleCheckBillModeRequest>(
        [this](const auto &) { m_receipt.isCheckBillMode = !m_receipt.isCheckBillMode; });
    onChange<ToggleAppendServiceChargeRequest>(
        [this](const auto &) { m_receipt.appendServiceCharge = !m_receipt.appendServiceCharge; });
    onChange<ToggleIsUseTemplateRequest>(
        [this](const auto &) { m_receipt.isUseTemplate = !m_receipt.isUseTemplate; });
    onChange<ToggleIsPrintPromotionRequest>(
        [this](const auto &) { m_receipt.printPromotion = !m_receipt.printPromotion; });
    onChange<ChangePromotionTemplateIdRequest>(
        [this](const auto &e) { m_receipt.promotionTemplateId = e.id.value_or(0); });
    onChange<ToggleCurrencyPositionRequest>([this](const auto &) {
        m_receipt.currencyPosition = m_receipt.currencyPosition == QStringLiteral("start")
                                         ? QStringLiteral("end")
                                         : QStringLiteral("start");
    });
    onChange<ToggleShowOnScreenKeyboardRequest>([this](const auto &) {
        m_config.isShowOnScreenKeyboard = !m_config.isShowOnScreenKeyboard;
    });
    // With no stored value the first toggle gives true, the next one false.
    onChange<ToggleSplitBillRequest>(
        [this](const auto &) { flipMissingAsOff(m_config.isSplitBill); });
    onChange<ToggleSecondScreenRequest>(
        [this](const auto &) { flipMissingAsOff(m_config.secondDisplay); });
    onChange<ChangeDateTiemFormatRequest>(
        [this](const auto &e) { m_receipt.dateTimeFormat = e.value; });
    onChange<ChangeMobilePosIdRequest>([this](const auto &e) { m_receipt.mobilePosId = e.value; });
    onChange<ChangeMainCurrencyRequest>([this](const auto &e) { m_config.mainCurrency = e.value; });
    onChange<ToggleMultiNationalRequest>(
        [this](const auto &) { m_config.isMultiNational = !m_config.isMultiNational; });
}

// Fills both lists in a single emission, after both requests have succeeded. If the second one
// throws, the languages already loaded are dropped too and the state stays as it was.
QCoro::Task<> AdvancedSettingBloc::fetchInitData(Emitter &emit)
{
    try {
        QList<SystemLanguage> languages = co_await m_languages.getLanguageSupported();
        QList<Currency> currencies = co_await m_currencies.getCurrencies();
        // state() is read after the awaits, so a savedCount raised meanwhile is kept.
        emit(state().copyWith(false, std::move(languages), std::move(currencies)));
    } catch (const std::exception &e) {
        // The REST client has shown the failure; both drop-downs stay away.
        qCWarning(lcApplication).noquote()
            << "advanced settings: the languages or currencies could not be loaded:" << e.what();
    }
}

// Runs in a fixed order: remember the old settings, put the new ones in use, write the files, then
// either confirm or go back. The new values are therefore in use while the files are being
// written, and the old ones must be taken first or there would be nothing to return to.
QCoro::Task<> AdvancedSettingBloc::apply(Emitter &emit)
{
    emit(state().copyWith(true));
    // What the files hold: the settings go back to it for a file that cannot be written.
    const FileReader::Settings configBefore = *FileReader::settings();
    const ReceiptConfig::Settings receiptBefore = *ReceiptConfig::settings();
    // Every working copy reaches the settings in use before the first write, in one step for
    // each file, so whatever is asked of the server from now on (the POS information the screen
    // fetches next) goes to the new address with the new numbers.
    const FileReader::Settings config = m_config;
    // Copied field by field, so settings this screen does not edit keep the value in use instead
    // of the one read at construction. A newly edited field must be added here as well, or its
    // edit stays in the working copy.
    FileReader::changeSettings([&config](FileReader::Settings &s) {
        s.isOrderListFirst = config.isOrderListFirst;
        s.numberOfTableItems = config.numberOfTableItems;
        s.apiGetLatestVersion = config.apiGetLatestVersion;
        s.urlFtpDownloadLatestVersion = config.urlFtpDownloadLatestVersion;
        s.useCashType = config.useCashType;
        s.tableIsOutletMode = config.tableIsOutletMode;
        s.checkTypeSoldOut = config.checkTypeSoldOut;
        s.apiBaseUrl = config.apiBaseUrl;
        s.secondDisplayUrl = config.secondDisplayUrl;
        s.posNo = config.posNo;
        s.storeId = config.storeId;
        s.isShowOnScreenKeyboard = config.isShowOnScreenKeyboard;
        s.isSplitBill = config.isSplitBill;
        s.isMultiNational = config.isMultiNational;
        s.secondDisplay = config.secondDisplay;
        s.mainCurrency = config.mainCurrency;
        s.subLanguageApplied = config.subLanguageApplied;
    });
    const ReceiptConfig::Settings receipt = m_receipt;
    ReceiptConfig::changeSettings([&receipt](ReceiptConfig::Settings &s) {
        s.printerType = receipt.printerType;
        s.printerInfo = receipt.printerInfo;
        s.numberOfCopies = receipt.numberOfCopies;
        s.isShowCurrency = receipt.isShowCurrency;
        s.isCheckBillMode = receipt.isCheckBillMode;
        s.appendServiceCharge = receipt.appendServiceCharge;
        s.currencyPosition = receipt.currencyPosition;
        s.dateTimeFormat = receipt.dateTimeFormat;
        s.mobilePosId = receipt.mobilePosId;
        s.isUseTemplate = receipt.isUseTemplate;
        s.printPromotion = receipt.printPromotion;
        s.promotionTemplateId = receipt.promotionTemplateId;
    });

    QString failure;
    // Tells the failures apart: still false when the first write throws, true when only the second
    // does.
    bool configSaved = false;
    {
        // Lives in its own block so that it is gone before the alert below is raised.
        ScopedBusy busy(QString::fromLatin1(kSaving));
        try {
            co_await FileReader::saveConfig();
            configSaved = true;
            co_await ReceiptConfig::saveConfig();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!failure.isEmpty()) {
        // Not saved: the till goes on with what the files hold, so that a restart finds what it
        // ran with. The form keeps what was typed; the alert says why, and the person can apply
        // again once the folder can be written.
        if (!configSaved)
            FileReader::changeSettings(
                [&configBefore](FileReader::Settings &s) { s = configBefore; });
        // The receipt settings go back in both cases, as their write either failed or was never
        // started. With config.json written and the receipt write failed, the new config values
        // stay in use and only these return.
        ReceiptConfig::changeSettings(
            [&receiptBefore](ReceiptConfig::Settings &s) { s = receiptBefore; });
        qCWarning(lcApplication).noquote() << "advanced settings: saving failed:" << failure;
        // Not awaited, so busy ends below without waiting for the person to close the alert.
        keep(UserNotifier::instance().showAlert(
            brevane::tr(QStringLiteral("clientError.configSaveFailed"), {failure})));
        emit(state().copyWith(false));
        co_return;
    }
    // Built first and emitted once, so listeners get the end of busy and the higher count
    // together: from busy with 2 to not busy with 3.
    AdvancedSettingState saved = state().copyWith(false);
    ++saved.savedCount;
    emit(std::move(saved));
}

QCoro::Task<QList<PrinterModel>> AdvancedSettingBloc::discoverPrinters()
{
    QList<PrinterModel> printers;
    for (const SystemPrinterQueue::Printer &installed :
         co_await SystemPrinterQueue::listPrinters()) {
        if (!installed.name.isEmpty())
            printers.append(PrinterModel{0, installed.name, {}, PrinterKind::Local});
    }
    co_return printers;
}

QCoro::Task<bool> AdvancedSettingBloc::checkWorkingPrinter() const
{
    // Taken before the await into this coroutine's own frame, so an edit made during the check
    // does not change what is checked.
    const std::optional<QString> type = m_receipt.printerType;
    const std::optional<QString> information = m_receipt.printerInfo;
    // Only a missing value stops here; text set by a change event, even empty text, counts as
    // present.
    if (!type || !information)
        co_return false;
    co_return co_await printerAvailable(*type, *information);
}

} // namespace brevane
