/*
 * Keeps, under one mutex, the topics of each issued token and a queue of timed messages per token.
 * Senders append to the queues with a due time, release the mutex and wake the polls; take()
 * drains what is due for its own token or sleeps until something may be. Polls of all tokens share
 * one condition variable, so a woken poll rechecks its queue and may go back to sleep.
 */
#include "tests/support/store_server/push_broker.h"

#include <algorithm>
#include <optional>

#include <chrono>
#include <random>
#include <sstream>

namespace brevane::test {

std::string PushBroker::tokenFor(const std::string &deviceId)
{
    std::lock_guard lock(m_mutex);
    const auto known = m_tokenOfDevice.find(deviceId);
    if (known != m_tokenOfDevice.end())
        return known->second;
    // Each thread seeds its own generator once; two 64-bit draws make the token's text.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::ostringstream token;
    token << "push-" << std::hex << generator() << generator();
    m_tokenOfDevice[deviceId] = token.str();
    // The empty topic set is what marks the token as issued: knowsToken(), subscribe() and
    // sendTo() look for this entry.
    m_topics[token.str()];
    return token.str();
}

bool PushBroker::knowsToken(const std::string &token) const
{
    std::lock_guard lock(m_mutex);
    return m_topics.count(token) > 0;
}

bool PushBroker::subscribe(const std::string &token, const std::string &topic)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_topics.find(token);
    if (found == m_topics.end())
        return false;
    found->second.insert(topic);
    return true;
}

bool PushBroker::unsubscribe(const std::string &token, const std::string &topic)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_topics.find(token);
    if (found == m_topics.end())
        return false;
    found->second.erase(topic);
    return true;
}

std::map<std::string, std::set<std::string>> PushBroker::topicsByToken() const
{
    std::lock_guard lock(m_mutex);
    std::map<std::string, std::set<std::string>> result;
    for (const auto &[token, topics] : m_topics) {
        if (!topics.empty())
            result[token] = topics;
    }
    return result;
}

std::set<std::string> PushBroker::topicsOf(const std::string &token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_topics.find(token);
    return found == m_topics.end() ? std::set<std::string>{} : found->second;
}

int PushBroker::publish(const std::string &topic, const Json &message, int delayMs)
{
    int delivered = 0;
    // Taken once before the loop, so every subscriber's copy falls due at the same moment.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[token, topics] : m_topics) {
            if (topics.count(topic)) {
                m_queues[token].push_back({message, due});
                ++delivered;
            }
        }
    }
    m_arrived.notify_all();
    return delivered;
}

bool PushBroker::sendTo(const std::string &token, const Json &message)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_topics.count(token))
            return false;
        m_queues[token].push_back({message, std::chrono::steady_clock::now()});
    }
    m_arrived.notify_all();
    return true;
}

Json PushBroker::take(const std::string &token, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(m_mutex);
    // Fixed before the loop, so wake-ups meant for other tokens never lengthen the wait; a
    // negative waitMs counts as 0.
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    Json messages = Json::array();
    while (true) {
        std::vector<Queued> &queue = m_queues[token];
        const auto now = Clock::now();
        std::optional<Clock::time_point> nextDue;
        std::vector<Queued> later;
        // Splits the queue into due and later messages, keeping their order. With waitMs 1000 and
        // one message due in 300 ms, nextDue ends the sleep at 300 and the next pass delivers it.
        for (Queued &queued : queue) {
            if (queued.due <= now) {
                messages.push_back(std::move(queued.message));
            } else {
                nextDue = nextDue ? std::min(*nextDue, queued.due) : queued.due;
                later.push_back(std::move(queued));
            }
        }
        queue = std::move(later);
        // Tested after the drain, so a poll with no wait, or one made after shutdown(), still gets
        // what is due.
        if (!messages.empty() || m_shutDown || now >= deadline)
            return messages;
        ++m_waiting[token];
        m_arrived.wait_until(lock, nextDue ? std::min(*nextDue, deadline) : deadline);
        --m_waiting[token];
    }
}

int PushBroker::waitingPolls(const std::string &token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_waiting.find(token);
    return found == m_waiting.end() ? 0 : found->second;
}

void PushBroker::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a poll between its test of the flag and its sleep cannot
        // miss the wake-up.
        m_shutDown = true;
    }
    m_arrived.notify_all();
}

void PushBroker::reopen()
{
    std::lock_guard lock(m_mutex);
    m_shutDown = false;
}

} // namespace brevane::test
