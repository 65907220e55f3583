/*
 * Drives a TableOrderBloc against a StoreServer and keeps the states it emits for a test to
 * examine. The constructor puts the credential store and the settings in place before it makes the
 * two holders, then connects stateChanged so that each state is appended to one shared list. run()
 * empties that list, adds one event and waits for the handlers, so the lookups by name or type
 * answer for the latest event only. The table must be opened before its order can be reloaded, and
 * the order must be loaded before its lines are read. Requests are read from the server's own log,
 * which run() does not clear.
 */
#pragma once

// A signed-in desktop terminal (store ST01, POS 01) on the stand-in store server with the demo
// data, a table-order holder with its customer holder, and helpers that run its events.

#include "app/application/customer/customer_bloc.h"
#include "app/application/table_order/table_order_bloc.h"
#include "app/core/credential_store.h"
#include "app/core/file_reader.h"
#include "app/core/in_memory_credential_store.h"
#include "app/core/preference_keys.h"
#include "app/domain/pos.h"
#include "app/printing/receipt_config.h"
#include "tests/support/network_test_support.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brevane::test {

inline const char *tableOrderStateName(const TableOrderState &s)
{
    // Indexed by the variant's index, so the names must stand in the order of the alternatives of
    // TableOrderState. The assertion below catches a missing or extra name, but not two that are
    // swapped.
    static const char *const names[] = {
        "TableOrderInitial",
        "Loading",
        "OpenTableRequestSuccess",
        "OpenTableRequestFailure",
        "EmitLoadingScreen",
        "EmitSuccessLoadingScreen",
        "TableDetailLoadedSuccess",
        "OrderReadFailure",
        "OrderUpdateSuccess",
        "ScrollToBottomState",
        "ClearValueKeyboardBloc",
        "RefreshProductByTableOrderBloc",
        "ActionFailure",
        "OpenDialogReasonMessageState",
        "SelectedRegionSuccess",
        "ApplyRegionSuccess",
        "ChangPauseScanStatusSuccess",
        "UpdateProductToTableRequestSuccess",
        "LostSendingUnknown",
        "ResendOrderItemRequestSuccess",
        "ResendOrderItemRequestFailed",
    };
    static_assert(std::size(names) == std::variant_size_v<TableOrderState>);
    return names[s.index()];
}

class TableOrderTest : public ::testing::Test
{
protected:
    TableOrderTest() : server(BREVANE_TEST_FIXTURES "/demo")
    {
        CredentialStore::setInstance(&keychain);
        FileReader::reset();
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
        });
        awaitTask(keychain.write(PreferenceKeys::USER_TOKEN,
                                 QString::fromStdString(server.issueToken("S01"))));
        customers = makeBloc<CustomerBloc>();
        holder = makeBloc<TableOrderBloc>(customers.get(), demoPos());
        // Connected after the holder is built, so states emitted during its construction are not
        // recorded.
        QObject::connect(holder.get(), &BlocBase::stateChanged, holder.get(),
                         [this] { seen.push_back(holder->state()); });
    }
    ~TableOrderTest() override
    {
        // The holder was given a raw pointer to the customer holder, so it goes first. Both go
        // here rather than with the members, because seen is declared after them and would
        // otherwise be destroyed while the holder could still append to it.
        holder.reset();
        customers.reset();
        CredentialStore::setInstance(nullptr);
    }

    Pos demoPos() { return Pos::fromJson(server.data().get("pos")[0]); }

    // Adds the event and waits until every handler of the holder has returned.
    void run(TableOrderEvent event)
    {
        seen.clear();
        holder->add(std::move(event));
        // A failed ASSERT returns from run() only; the calling helper or test carries on, which is
        // why the helpers check for the state they expect afterwards.
        ASSERT_TRUE(waitUntil([this] { return holder->runningHandlers() == 0; }));
        pumpEvents(0);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const TableOrderState &s : seen)
            out.emplace_back(tableOrderStateName(s));
        return out;
    }
    // Searches from the newest state back and returns null if the latest event gave no S. The
    // pointer leads into seen, so it is good only until another state is appended or run() clears
    // the list.
    template <class S> const S *last() const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (const auto *s = get_if<S>(&*it))
                return s;
        }
        return nullptr;
    }

    static Table table(const char *code)
    {
        Table t;
        t.id = Json(code);
        t.name = QString::fromLatin1(code);
        return t;
    }
    // Opens the free table and loads its (empty) order.
    void openAndLoad(const char *code = "H01")
    {
        run(OpenTableRequested{{table(code)}, 2, std::nullopt, true});
        ASSERT_NE(last<OpenTableRequestSuccess>(), nullptr) << names().size();
        // This runs a second event, so after openAndLoad() the recorded states are those of the
        // load; OpenTableRequestSuccess can no longer be found.
        reload();
    }
    void reload()
    {
        // The table comes from the holder itself, so one must have been opened before.
        run(InitialOrderItemsRequested{holder->currentTable(), false, std::nullopt, {}});
        ASSERT_NE(last<TableDetailLoadedSuccess>(), nullptr);
    }
    // Needs a loaded order: order() is dereferenced without a check.
    const QList<OrderItem> &lines() const { return holder->order()->items; }

    // A catalog product of price 50,000 whose stock is `remaining` (none: not counted).
    static std::shared_ptr<Product> product(const char *code = "P001",
                                            std::optional<qint64> remaining = std::nullopt)
    {
        auto p = std::make_shared<Product>();
        p->code = QString::fromLatin1(code);
        p->name = QStringLiteral("Pho ") + p->code;
        p->price = 50000;
        p->taxType = QStringLiteral("price_after_tax");
        p->display = true;
        p->remainingQuantity = remaining;
        return p;
    }
    // The PATCH bodies sent so far.
    std::vector<Json> patches()
    {
        // Covers the whole test, not just the latest event: after two sends that each made one
        // PATCH it holds two bodies, oldest first.
        std::vector<Json> out;
        for (const RecordedRequest &r : server.requests().all()) {
            if (r.method == "PATCH" && r.path == "/api/pos/tables/")
                out.push_back(r.json());
        }
        return out;
    }
    // Sends, and reloads the order as the server now holds it.
    void sendAndReload()
    {
        run(UpdateOrderTableRequested{false, false});
        ASSERT_NE(last<UpdateProductToTableRequestSuccess>(), nullptr);
        reload();
    }

    ScopedSettings settings;
    TempAppEnv files;
    InMemoryCredentialStore keychain;
    StoreServer server;
    ErrorStreamProbe alerts;
    RecordingNotifier notifier;
    BlocPtr<CustomerBloc> customers;
    BlocPtr<TableOrderBloc> holder;
    std::vector<TableOrderState> seen;
};

} // namespace brevane::test
