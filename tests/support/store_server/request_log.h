#pragma once

#include "app/core/json_support.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brevane::test {

// One request as the stand-in store server received it.
struct RecordedRequest
{
    std::string method;
    std::string path;   // decoded, with the "/api" prefix, e.g. "/api/pos/login/"
    std::string query;  // the raw query text after "?", exactly as sent ("" when none)
    std::string target; // the request target exactly as sent: raw path, then "?" and the query
    std::multimap<std::string, std::string> queryItems; // the query decoded, name to value
    std::multimap<std::string, std::string> headers;    // header names in lower case
    std::string body;
    int status = 0; // status answered; 0 while still being handled, -1 when dropped

    // The value of a query item or a header (name in any case), or nullopt.
    std::optional<std::string> queryItem(const std::string &name) const;
    std::optional<std::string> header(const std::string &name) const;
    // The body parsed as JSON; null when it is empty or not JSON.
    Json json() const;
};

// Every request the server received, in arrival order. Thread-safe: the server appends from its
// own threads, tests read from theirs.
class RequestLog
{
public:
    // Appends and returns the entry's index.
    size_t append(RecordedRequest request);
    void setStatus(size_t index, int status);

    std::vector<RecordedRequest> all() const;
    size_t size() const;
    void clear();

    // Requests with this method (e.g. "POST") and path (with or without the "/api" prefix).
    std::vector<RecordedRequest> matching(const std::string &method, const std::string &path) const;
    size_t count(const std::string &method, const std::string &path) const;
    std::optional<RecordedRequest> last(const std::string &method, const std::string &path) const;

private:
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_entries;
};

} // namespace brevane::test
