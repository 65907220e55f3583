/*
 * Drives a receipt bloc against the store server double and a simulated printer, so that tests can
 * check the states it emits and the requests it sends. The constructor prepares credentials,
 * settings and server data before a bloc exists; a test then calls openList or makeHolder and
 * passes events to send, which waits for the handlers to finish. Sizes of the state log and the
 * request log act as bookmarks: a test notes one, acts, and reads what came after it. Receipts can
 * be read from the bloc or from the server's data, which lets a test compare the two sides.
 */
#pragma once

#include "app/application/receipt/receipt_bloc.h"
#include "app/bloc/bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/printing/receipt_config.h"
#include "tests/support/network_test_support.h"
#include "tests/support/printer_simulator.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/demo_day.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/store_server_terminal.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevane::test {

inline const QString kReceiptDay = QStringLiteral("20260115");

// POS 01 of the demo store, signed in, talking to the stand-in store server, printing on the
// printer simulator. The REST client's alerts land in `alerts`, the holder's busy texts and own
// alerts in `notifier`, and every state the holder emits in `seen`.
class ReceiptHolderTest : public ::testing::Test
{
protected:
    // BREVANE_TEST_FIXTURES has to expand to a string literal, because the compiler joins it to
    // the text after it.
    ReceiptHolderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        ReceiptConfig::reset();
        printer.start();
        settings.receipt([&](ReceiptConfig::Settings &s) {
            s.printerType = QStringLiteral("0");
            s.printerInfo = printer.address();
        });
        connectToStoreServer(settings, server, keychain, "S001");
        printDemoCheckBillOnPosOne(server);
    }
    ~ReceiptHolderTest() override
    {
        // The bloc goes first, while the server, the printer and the keychain still exist; pumping
        // events then lets work queued by its destruction run.
        bloc.reset();
        pumpEvents(20);
        // The keychain is a member and dies after this body, so the global pointer to it is
        // cleared here.
        CredentialStore::setInstance(nullptr);
    }

    Pos demoPos() const
    {
        return Pos::fromJson(const_cast<StoreServer &>(server).data().get("pos").at(0));
    }

    void makeHolder()
    {
        bloc = makeBloc<ReceiptBloc>(demoPos());
        // The connection below holds its own share of the log. A second call starts a new log, and
        // positions noted in the old one no longer apply.
        seen = std::make_shared<std::vector<ReceiptState>>();
        auto *holder = bloc.get();
        QObject::connect(holder, &BlocBase::stateChanged, holder,
                         [s = seen, holder] { s->push_back(holder->state()); });
    }

    // A failed wait is fatal for this function alone: the calling test carries on with its next
    // line.
    template <class E> void send(E event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }

    // A holder with the day's list loaded.
    void openList()
    {
        makeHolder();
        send(FetchReceiptList{kReceiptDay});
    }

    // The first match is returned as a copy. An unlisted number records a failure and gives a
    // default Receipt, so the caller keeps running.
    Receipt listed(qint64 checkNumber) const
    {
        for (const Receipt &receipt : bloc->receipts()) {
            if (receipt.checkNumber == checkNumber)
                return receipt;
        }
        ADD_FAILURE() << "receipt " << checkNumber << " not listed";
        return Receipt{};
    }

    void select(qint64 checkNumber) { send(SelectReceiptRequest{listed(checkNumber)}); }

    static ReasonMessage reason(const QString &code)
    {
        ReasonMessage r;
        r.reasonCode = code;
        return r;
    }

    Json serverReceipt(int checkNumber)
    {
        for (const Json &receipt : server.data().get("receipts")) {
            if (receipt.value("check_number", Json()) == Json(checkNumber))
                return receipt;
        }
        ADD_FAILURE() << "no receipt " << checkNumber << " on the server";
        return Json();
    }

    // Edits the stored receipts in place, whatever their day; a number that matches nothing
    // changes nothing and reports no failure.
    void changeServerReceipt(int checkNumber, const std::function<void(Json &)> &change)
    {
        server.data().update("receipts", [&](Json &list) {
            for (Json &receipt : list) {
                if (receipt.value("check_number", Json()) == Json(checkNumber))
                    change(receipt);
            }
            return 0;
        });
    }

    std::vector<std::string> namesSince(size_t from) const
    {
        std::vector<std::string> names;
        for (size_t i = from; i < seen->size(); ++i)
            names.push_back(receiptStateName((*seen)[i]).toStdString());
        return names;
    }

    // "METHOD /pos/..." of every request the server saw since `from`.
    std::vector<std::string> requestLines(size_t from = 0)
    {
        std::vector<std::string> lines;
        const auto all = server.requests().all();
        // Cuts the path at its last "/pos/", so "/api/pos/receipts/" is listed as
        // "/pos/receipts/". A path without that part would make substr throw.
        for (size_t i = from; i < all.size(); ++i)
            lines.push_back(all[i].method + " " + all[i].path.substr(all[i].path.rfind("/pos/")));
        return lines;
    }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    PrinterSimulator printer;
    ErrorStreamProbe alerts;
    RecordingNotifier notifier;
    BlocPtr<ReceiptBloc> bloc;
    std::shared_ptr<std::vector<ReceiptState>> seen;
};

} // namespace brevane::test
