#pragma once

// A signed-in desktop terminal (store ST01, POS 01) on the stand-in store server with the demo
// floor (areas "1" with H01-H08 and "2" with T01-T04; T03 and T04 hold open orders), the
// app-wide HTTP-error holder and one floor holder whose every state is recorded.

#include "app/application/http_error/http_error_bloc.h"
#include "app/application/table/table_bloc.h"
#include "app/core/file_reader.h"
#include "app/core/preference_keys.h"
#include "app/network/api_client.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/network_test_support.h"
#include "tests/support/recording_notifier.h"
#include "tests/support/store_server/store_server.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <vector>

namespace brevane::test {

// Every state a holder emits, in order.
template <class B> struct EmittedStates
{
    explicit EmittedStates(B &bloc)
    {
        QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                         [this, &bloc] { states.push_back(bloc.state()); });
    }
    template <class S> int count() const
    {
        int n = 0;
        for (const auto &s : states)
            n += holds_alternative<S>(s) ? 1 : 0;
        return n;
    }
    template <class S> const S *last() const
    {
        for (auto it = states.rbegin(); it != states.rend(); ++it) {
            if (const auto *s = get_if<S>(&*it))
                return s;
        }
        return nullptr;
    }
    std::vector<typename std::decay_t<decltype(std::declval<B>().state())>> states;
};

class FloorTest : public ::testing::Test
{
protected:
    FloorTest()
    {
        settings.config([&](FileReader::Settings &s) {
            s.apiBaseUrl = server.baseUrl();
            s.storeId = QStringLiteral("ST01");
            s.posNo = QStringLiteral("01");
        });
        awaitTask(terminal.keychain.write(PreferenceKeys::USER_TOKEN,
                                          QString::fromStdString(server.issueToken("S01"))));
        {
            ErrorStreamProbe drain; // nothing queued from earlier tests
        }
        httpErrors = makeBloc<HttpErrorBloc>();
        alerts = std::make_unique<EmittedStates<HttpErrorBloc>>(*httpErrors);
        floor = makeBloc<TableBloc>(*httpErrors);
        log = std::make_unique<EmittedStates<TableBloc>>(*floor);
    }
    ~FloorTest() override
    {
        floor.reset();
        httpErrors.reset();
        ApiClient::errorStream().cancel();
    }

    // A desktop full load that ends with the bottom buttons.
    void loadFloor()
    {
        const int before = log->count<TableInitialBottomButton>();
        floor->add(FetchingAllTableRequestedForDesktop{});
        ASSERT_TRUE(waitUntil([&] { return log->count<TableInitialBottomButton>() > before; }));
    }

    // Adds `event` and waits until `count` more states were emitted.
    void addAndWait(TableEvent event, size_t count = 1)
    {
        const size_t target = log->states.size() + count;
        floor->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return log->states.size() >= target; }));
    }

    // The floor's record of a table, by code.
    TableRef table(const QString &code) const
    {
        for (const TableList &area : floor->tablesByArea()) {
            for (const TableRef &t : area) {
                if (t->idText() == code)
                    return t;
            }
        }
        ADD_FAILURE() << "no table " << code.toStdString();
        return std::make_shared<Table>();
    }

    static QStringList codesOf(const TableList &tables)
    {
        QStringList codes;
        for (const TableRef &t : tables)
            codes << t->idText();
        return codes;
    }

    // Every table code over all areas, sorted, duplicates kept.
    QStringList everyGroupedCode() const
    {
        QStringList codes;
        for (const TableList &area : floor->tablesByArea())
            codes << codesOf(area);
        codes.sort();
        return codes;
    }

    // The time an unanswered request takes here before it counts as a connection time-out.
    void shortenReplyTimeout()
    {
        settings.repository([](BasePosRepository::Settings &s) {
            s.replyTimeout = std::chrono::milliseconds(300);
        });
    }

    TerminalEnv terminal;
    ScopedSettings &settings = terminal.settings;
    StoreServer server{BREVANE_TEST_FIXTURES "/demo"};
    RecordingNotifier notifier;
    BlocPtr<HttpErrorBloc> httpErrors;
    std::unique_ptr<EmittedStates<HttpErrorBloc>> alerts;
    BlocPtr<TableBloc> floor;
    std::unique_ptr<EmittedStates<TableBloc>> log;
};

} // namespace brevane::test
