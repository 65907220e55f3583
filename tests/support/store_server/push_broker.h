#pragma once

#include "app/core/json_support.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace brevane::test {

// The push service the handhelds of a store reach at the store server's address: each device
// gets one token, subscribes that token to topics, and receives every message published to one
// of its topics. A message is {"notification": {"title", "body", "android": {"small_icon"}},
// "data": {...}}, the notification part optional. Delivery is by long poll: a device's poll
// answers at once with the messages queued for its token, or waits for the next one.
// Thread-safe: the server's workers and the test share it.
class PushBroker
{
public:
    // The token of a device, made on its first request and the same ever after.
    std::string tokenFor(const std::string &deviceId);
    bool knowsToken(const std::string &token) const;

    // False for a token the broker never issued.
    bool subscribe(const std::string &token, const std::string &topic);
    bool unsubscribe(const std::string &token, const std::string &topic);

    // The topics of each token that has any (tests).
    std::map<std::string, std::set<std::string>> topicsByToken() const;
    std::set<std::string> topicsOf(const std::string &token) const;

    // Queues `message` for every token subscribed to `topic`, to be delivered `delayMs` from now
    // (the messaging service's own delivery time); returns how many tokens.
    int publish(const std::string &topic, const Json &message, int delayMs = 0);
    // Queues `message` for one token (a message sent to a single device).
    bool sendTo(const std::string &token, const Json &message);

    // The messages queued for `token` (emptied), waiting up to `waitMs` for one when none is
    // queued. Returns an empty list when the wait ends empty or the broker shuts down.
    Json take(const std::string &token, int waitMs);
    // How many polls of `token` are waiting now (tests wait for a device to be listening).
    int waitingPolls(const std::string &token) const;

    // Wakes every waiting poll and makes later polls answer at once; for stopping the server.
    void shutdown();
    // Lets polls wait again after shutdown() (the server listening again).
    void reopen();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<std::string, std::string> m_tokenOfDevice;
    std::map<std::string, std::set<std::string>> m_topics; // every issued token, its topics
    struct Queued
    {
        Json message;
        std::chrono::steady_clock::time_point due;
    };
    std::map<std::string, std::vector<Queued>> m_queues;
    std::map<std::string, int> m_waiting; // polls waiting, by token
    bool m_shutDown = false;
};

} // namespace brevane::test
