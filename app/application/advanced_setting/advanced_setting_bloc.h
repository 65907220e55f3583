#pragma once

#include "app/application/advanced_setting/advanced_setting_event.h"
#include "app/application/advanced_setting/advanced_setting_state.h"
#include "app/bloc/bloc.h"
#include "app/core/file_reader.h"
#include "app/printing/printer_model.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/currency_repository.h"
#include "app/repositories/system_language_repository.h"

#include <QList>

namespace brevane {

// The holder behind the desktop advanced settings. It keeps a working copy of the 29 settings
// the screen edits (17 of config.json, 12 of receipt_config.json), taken from the settings in
// use when it is created. Every change event changes only its working copy; ApplyChangeRequest
// copies them all into the settings in use, in one step before anything is written, and then
// writes config.json and receipt_config.json. Closing it without apply discards the edits. It
// also loads, once, the server's menu languages and currencies for the drop-downs.
class AdvancedSettingBloc : public Bloc<AdvancedSettingEvent, AdvancedSettingState>
{
public:
    explicit AdvancedSettingBloc(QObject *parent = nullptr);

    // The working copies, read by the screen to draw its controls. Only the fields the screen
    // edits are ever changed here.
    const FileReader::Settings &workingConfig() const { return m_config; }
    const ReceiptConfig::Settings &workingReceipt() const { return m_receipt; }

    // The overlay shown while apply writes the files.
    static constexpr const char *kSaving = "Saving configuration...";

    // The printers installed in the operating system that have a name, as USB printer targets.
    static QCoro::Task<QList<PrinterModel>> discoverPrinters();
    // Checks the printer of the working copies (the overlay "Checking printer..." while it
    // checks, the alert "clientError.printerNotAvailable" when it cannot be used, which has
    // been closed when this returns). With no printer type or information there is nothing to
    // check: false at once, nothing shown.
    QCoro::Task<bool> checkWorkingPrinter() const;

private:
    QCoro::Task<> fetchInitData(Emitter &emit);
    QCoro::Task<> apply(Emitter &emit);
    // Registers a change: busy, the change of the working copy, not busy.
    template <class E, class F> void onChange(F change);

    FileReader::Settings m_config;
    ReceiptConfig::Settings m_receipt;
    SystemLanguageRepository m_languages;
    CurrencyRepository m_currencies;
};

} // namespace brevane
