/*
 * Keeps the documents as members of one JSON object keyed by document name. Loading parses a whole
 * folder aside and merges it in at the end, while the other methods each do a single step under
 * the same lock. A get() followed by a set() is therefore two steps that another thread can come
 * between.
 */
#include "tests/support/store_server/store_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brevane::test {

void StoreData::loadFolder(const std::string &folder)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder))
        throw std::runtime_error("seed folder not found: " + folder);
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the same bad file the one reported
    // on each run.
    std::sort(files.begin(), files.end());
    // Parsed files wait here, so a failure on a later one throws before m_documents has changed.
    std::vector<std::pair<std::string, Json>> loaded;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read seed file " + file.string());
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Only the last extension is dropped: "a.b.json" becomes document "a.b".
            loaded.emplace_back(file.stem().string(), Json::parse(text.str()));
        } catch (const Json::parse_error &e) {
            throw std::runtime_error("seed file " + file.string() +
                                     " is not valid JSON: " + e.what());
        }
    }
    std::lock_guard lock(m_mutex);
    for (auto &[name, document] : loaded)
        m_documents[name] = std::move(document);
}

// True also for a document holding null, which get() cannot tell from a missing one.
bool StoreData::has(const std::string &name) const
{
    std::lock_guard lock(m_mutex);
    return m_documents.contains(name);
}

Json StoreData::get(const std::string &name) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_documents.find(name);
    return it == m_documents.end() ? Json() : *it;
}

void StoreData::set(const std::string &name, Json document)
{
    std::lock_guard lock(m_mutex);
    m_documents[name] = std::move(document);
}

void StoreData::remove(const std::string &name)
{
    std::lock_guard lock(m_mutex);
    m_documents.erase(name);
}

std::vector<std::string> StoreData::names() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    // Iterators are used because a range-for over a JSON object yields values without their keys.
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it)
        result.push_back(it.key());
    return result;
}

} // namespace brevane::test
