#pragma once

#include "app/bloc/bloc.h"
#include "app/core/json_support.h"
#include "app/repositories/test_internet_repository.h"

#include <QString>

#include <optional>

namespace brevane {

// Events.
struct ETestServerStart
{
    QString address; // the store server's base address
};
struct ETestServerReset
{
};
struct ETestConnectSecondDisplayDevice
{
    QString host; // the second display's address: a host, optionally followed by ":port"
};
using TestServerEvent = OneOf<ETestServerStart, ETestServerReset, ETestConnectSecondDisplayDevice>;

// States. Each result names the address it was obtained for, so a screen can tell whether it
// still speaks of the address the person sees.
struct TestServerInitial
{
    bool operator==(const TestServerInitial &) const = default;
};
struct STestServerLoading
{
    bool operator==(const STestServerLoading &) const = default;
};
struct STestServerLoaded
{
    std::optional<Json> data; // the server's reply body; none when the test failed
    QString address;
    bool operator==(const STestServerLoaded &) const = default;
};
struct STestSecondDeviceConnected
{
    bool connected = false;
    QString host;
    bool operator==(const STestSecondDeviceConnected &) const = default;
};
using TestServerState =
    OneOf<TestServerInitial, STestServerLoading, STestServerLoaded, STestSecondDeviceConnected>;

// The connection tests of the settings screens (both layouts): does a store server answer at a
// base address that has not been accepted yet, and does the second display accept a connection.
// The two tests share one state. Only the result of the latest test counts: a result that
// arrives after a reset, or after another test was started, is dropped, so an address edited
// while its test ran is never reported as tested.
class TestServerBloc : public Bloc<TestServerEvent, TestServerState>
{
public:
    explicit TestServerBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> testServer(ETestServerStart event, Emitter &emit);
    QCoro::Task<> testSecondDisplay(ETestConnectSecondDisplayDevice event, Emitter &emit);

    TestInternetRepository m_repository;
    // Counts the starts and resets; a test reports only while it is still the latest.
    quint64 m_generation = 0;
};

} // namespace brevane
