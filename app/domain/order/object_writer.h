#pragma once

#include "app/core/json_support.h"

#include <cstddef>

namespace brevane {

// Builds a JSON object whose keys are known to be distinct, in the order they are added. Orders
// and their lines write dozens of keys per record; appending skips the duplicate-key search that
// `operator[]` does on every insertion.
class ObjectWriter
{
public:
    explicit ObjectWriter(std::size_t keys) : m_json(Json::object()) { object().reserve(keys); }

    template <class V> ObjectWriter &add(const char *key, V &&value)
    {
        object().emplace_back(key, Json(std::forward<V>(value)));
        return *this;
    }

    Json take() { return std::move(m_json); }

private:
    Json::object_t &object() { return m_json.get_ref<Json::object_t &>(); }
    Json m_json;
};

} // namespace brevane
