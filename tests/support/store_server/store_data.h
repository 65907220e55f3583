#pragma once

#include "app/core/json_support.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace brevane::test {

// The stand-in store server's memory: named JSON documents ("store", "pos", "staff", "catalog",
// "tables", "orders", "receipts", "shift", ...), first loaded from the *.json files of a seed
// folder (the document name is the file name without ".json"). Every access takes one lock, so
// route handlers on the server's threads and a test on the Qt thread see consistent documents.
class StoreData
{
public:
    StoreData() = default;
    StoreData(const StoreData &) = delete;
    StoreData &operator=(const StoreData &) = delete;

    // Loads every *.json file of `folder`, replacing documents of the same name. Throws
    // std::runtime_error naming the file when one cannot be read or is not valid JSON.
    void loadFolder(const std::string &folder);

    bool has(const std::string &name) const;
    // A copy of the document, or null when there is none.
    Json get(const std::string &name) const;
    void set(const std::string &name, Json document);
    void remove(const std::string &name);
    std::vector<std::string> names() const;

    // Runs `change` on the document (null when absent) under the lock; whatever it leaves there
    // is kept. Use it for read-modify-write steps that must not interleave with other requests.
    template <class F> auto update(const std::string &name, F &&change)
    {
        std::lock_guard lock(m_mutex);
        return change(m_documents[name]);
    }

    // Runs `change` on the object of all documents under the lock, for steps touching several.
    template <class F> auto updateAll(F &&change)
    {
        std::lock_guard lock(m_mutex);
        return change(m_documents);
    }

private:
    mutable std::mutex m_mutex;
    Json m_documents = Json::object();
};

} // namespace brevane::test
