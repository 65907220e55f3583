// The stand-in store server as a program, for running the application by hand and for the demo:
//
//     brevane-store-server --port N --data DIR [--quiet] [--line-echo ECHO]
//
// Listens on 127.0.0.1:N (0: any free port), serves the seed folder DIR, prints
// "listening on http://127.0.0.1:PORT" once ready and one line per request (method, path, query,
// status; never headers or bodies, which carry tokens and passwords), and stops on SIGINT or
// SIGTERM. SIGHUP restarts it as a store server restarts: it keeps its data and forgets every
// sign-in, so the terminals' tokens are refused from then on. The demo folder (a DIR ending in
// "/demo") is served as of today, see demo_day.h. --line-echo chooses how the lines of a send are
// given back (store_server/line_echo.h); "exact" unless given.

#include "tests/support/store_server/demo_day.h"
#include "tests/support/store_server/store_server.h"

#include <QDate>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

namespace {

int usage(const char *message)
{
    std::fprintf(stderr,
                 "%s\nusage: brevane-store-server --port N --data DIR [--quiet] "
                 "[--line-echo ECHO]\n",
                 message);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int port = -1;
    std::string data;
    bool quiet = false;
    brevane::test::LineEcho echo = brevane::test::LineEcho::Exact;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char *end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535)
                return usage("--port takes a number from 0 to 65535");
            port = static_cast<int>(value);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--line-echo" && i + 1 < argc) {
            const auto named = brevane::test::lineEchoNamed(argv[++i]);
            if (!named)
                return usage("--line-echo takes exact, stored, trimmed-comments, no-order-by or "
                             "added-to-earlier");
            echo = *named;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return usage(("unknown argument: " + arg).c_str());
        }
    }
    if (port < 0 || data.empty())
        return usage("--port and --data are required");

    // Block the stop signals before the server starts its threads, so that only the wait below
    // receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        brevane::test::StoreServer server(data, port);
        server.setLineEcho(echo);
        // The demo day also has an order in each state the order list shows, and it is today:
        // the primary POS is closed and ready to open, the second one has traded since morning.
        if (data.size() >= 5 && data.compare(data.size() - 5, 5, "/demo") == 0)
            brevane::test::serveDemoRestaurantOn(server, QDate::currentDate());
        std::printf("listening on %s\n", server.baseUrl().toStdString().c_str());
        std::fflush(stdout);

        size_t printed = 0;
        const timespec poll{0, 200 * 1000 * 1000};
        int signal = 0;
        while ((signal = sigtimedwait(&stopSignals, nullptr, &poll)) < 0 || signal == SIGHUP) {
            if (signal == SIGHUP) {
                server.restart();
                std::printf("restarted: every sign-in is forgotten\n");
                std::fflush(stdout);
            }
            if (quiet)
                continue;
            const auto log = server.requests().all();
            while (printed < log.size() && log[printed].status != 0) {
                const auto &entry = log[printed++];
                std::printf("%s %s%s%s %d\n", entry.method.c_str(), entry.path.c_str(),
                            entry.query.empty() ? "" : "?", entry.query.c_str(), entry.status);
            }
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brevane-store-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
