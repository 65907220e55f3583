/*
 * Holds the received requests in a vector under a mutex and searches it by method and path. A
 * request goes in through append(), and the index returned lets setStatus() fill in its status
 * later. Readers get copies, so what they hold does not change with the log.
 */
#include "tests/support/store_server/request_log.h"

#include <algorithm>
#include <cctype>

namespace brevane::test {

namespace {

std::string lower(std::string text)
{
    // tolower() is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool samePath(const std::string &recorded, const std::string &asked)
{
    // Asking for "/pos/login/" also finds "/api/pos/login/"; asking with the prefix finds only the
    // prefixed path.
    return recorded == asked || recorded == "/api" + asked;
}

} // namespace

std::optional<std::string> RecordedRequest::queryItem(const std::string &name) const
{
    const auto it = queryItems.find(name);
    return it == queryItems.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::string> RecordedRequest::header(const std::string &name) const
{
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::nullopt : std::optional(it->second);
}

Json RecordedRequest::json() const
{
    // The false makes a parse error give a discarded value instead of an exception.
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

size_t RequestLog::append(RecordedRequest request)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(request));
    return m_entries.size() - 1;
}

void RequestLog::setStatus(size_t index, int status)
{
    std::lock_guard lock(m_mutex);
    // An index past the end, as clear() can leave behind, is ignored.
    if (index < m_entries.size())
        m_entries[index].status = status;
}

std::vector<RecordedRequest> RequestLog::all() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

size_t RequestLog::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void RequestLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::vector<RecordedRequest> RequestLog::matching(const std::string &method,
                                                  const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> result;
    for (const auto &entry : m_entries) {
        if (entry.method == method && samePath(entry.path, path))
            result.push_back(entry);
    }
    return result;
}

size_t RequestLog::count(const std::string &method, const std::string &path) const
{
    // matching() takes the mutex, which is not recursive, so it must not be held here.
    return matching(method, path).size();
}

std::optional<RecordedRequest> RequestLog::last(const std::string &method,
                                                const std::string &path) const
{
    auto found = matching(method, path);
    if (found.empty())
        return std::nullopt;
    return std::move(found.back());
}

} // namespace brevane::test
