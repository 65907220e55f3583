/*
 * Runs the two connection tests and emits loading, then the result. Both tests and the reset raise
 * one shared counter, and a test keeps its own number across the wait. If a test starts as 1 and a
 * reset makes the counter 2, its answer finds 1 against 2 and is dropped without a state.
 */
#include "app/application/test_server/test_server_bloc.h"
#include "app/application/application_log.h"

#include "app/network/second_display_socket.h"

#include <QDebug>

namespace brevane {

TestServerBloc::TestServerBloc(QObject *parent) : Bloc(TestServerInitial{}, parent)
{
    on<ETestServerStart>(
        [this](const ETestServerStart &e, Emitter &emit) { return testServer(e, emit); });
    on<ETestServerReset>([this](const ETestServerReset &, Emitter &emit) -> QCoro::Task<> {
        // The running request is not stopped; the raised number alone keeps its result from
        // replacing the initial state.
        ++m_generation;
        emit(TestServerInitial{});
        co_return;
    });
    on<ETestConnectSecondDisplayDevice>(
        [this](const ETestConnectSecondDisplayDevice &e, Emitter &emit) {
            return testSecondDisplay(e, emit);
        });
}

// The event is taken by value, so its address is still there after the wait.
QCoro::Task<> TestServerBloc::testServer(ETestServerStart event, Emitter &emit)
{
    const quint64 generation = ++m_generation;
    emit(STestServerLoading{});
    const std::optional<ApiResponse> reply = co_await m_repository.testServerPos(event.address);
    if (generation != m_generation) {
        qCInfo(lcApplication).noquote()
            << "test server: the result for" << event.address << "came after a newer request";
        co_return;
    }
    emit(STestServerLoaded{reply ? std::optional<Json>(reply->data) : std::nullopt, event.address});
}

QCoro::Task<> TestServerBloc::testSecondDisplay(ETestConnectSecondDisplayDevice event,
                                                Emitter &emit)
{
    const quint64 generation = ++m_generation;
    emit(STestServerLoading{});
    const SecondDisplayAddress address = parseSecondDisplayAddress(event.host);
    bool connected = false;
    try {
        connected = co_await m_repository.pingToSecondDisplayDevice(address.host, address.port);
    } catch (const std::exception &e) {
        // Not a socket error (the address could not be used at all): the display is not
        // reachable either way.
        qCWarning(lcApplication).noquote()
            << "test server: second display test failed:" << e.what();
    }
    // Stands after the catch, so an outdated test that threw is dropped as well.
    if (generation != m_generation)
        co_return;
    emit(STestSecondDeviceConnected{connected, event.host});
}

} // namespace brevane
