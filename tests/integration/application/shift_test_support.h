#pragma once

#include "app/application/pos/pos_bloc.h"
#include "app/core/app_data.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/navigation.h"
#include "app/core/pipe.h"
#include "app/core/platform.h"
#include "app/core/preference_keys.h"
#include "app/core/translator.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace brevane::test {

template <class S> bool holds(const PosBloc &bloc)
{
    return holds_alternative<S>(bloc.state());
}

// One counted line of a cash movement on the POS's open day.
inline CashInOut cashLine(const Pos &pos, const char *type, const char *code, const char *name,
                          double value, qint64 quantity)
{
    CashInOut line;
    line.storeId = pos.storeId.value_or(QString());
    line.primaryPosNo = pos.primaryPosCode;
    line.posNo = pos.id.value_or(QString());
    line.date = pos.currentOpenDate;
    line.paymentType = QString::fromLatin1(type);
    line.paymentCode = QString::fromLatin1(code);
    line.paymentName = QString::fromLatin1(name);
    line.paymentValue = value;
    line.quantity = quantity;
    line.totalAmountByPrice = value * double(quantity);
    return line;
}

// Records every close of the top route with its result.
class RecordingNavigation : public Navigation
{
public:
    RecordingNavigation() { Navigation::setInstance(this); }
    ~RecordingNavigation() override { Navigation::setInstance(nullptr); }
    void pop(const QVariant &result) override { pops.append(result); }
    QVariantList pops;
};

// POS 01 of the demo store, talking to a stand-in store server and printing to a simulated
// network printer, with the token in memory and English translations. Everything is put back
// when the test ends.
class ShiftTerminal
{
public:
    ShiftTerminal()
    {
        if (!printer.start())
            throw std::runtime_error("the printer simulator cannot listen");
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.posNo = QStringLiteral("01");
            s.storeId = QStringLiteral("ST01");
            s.mainCurrency = QStringLiteral("VND");
            s.dateFormat = QStringLiteral("yyyy/MM/dd");
        });
        ReceiptConfig::reset();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        Pipe::setLocaleOverride(QStringLiteral("en_US"));
        Translator::instance().setLanguage(QStringLiteral("en"));
    }
    ~ShiftTerminal() { Pipe::setLocaleOverride(QString()); }
    ShiftTerminal(const ShiftTerminal &) = delete;
    ShiftTerminal &operator=(const ShiftTerminal &) = delete;

    // Signs a staff member in the way the server sees it: the token in the credential store.
    void signInAs(const std::string &staffCode)
    {
        const std::string token = server.issueToken(staffCode);
        awaitTask(keychain().write(PreferenceKeys::USER_TOKEN, QString::fromStdString(token)));
    }
    InMemoryCredentialStore &keychain() { return env.keychain; }

    // The POS record of the store server's memory.
    Json serverPos(const std::string &posCode = "01")
    {
        for (const Json &pos : server.data().get("pos")) {
            if (pos.value("pos_no", "") == posCode)
                return pos;
        }
        return Json();
    }
    void setServerPos(const std::string &posCode, const Json &changes)
    {
        server.data().update("pos", [&](Json &list) {
            for (Json &pos : list) {
                if (pos.value("pos_no", "") == posCode)
                    pos.update(changes);
            }
            return 0;
        });
    }

    TerminalEnv env;
    ScopedSettings &settings = env.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    PrinterSimulator printer;
    RecordingNotifier notifier;
    RecordingNavigation navigation;
    ErrorStreamProbe errors;
};

} // namespace brevane::test
