#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace brevane {

// The persisted-state box "hydrated_box": one JSON file in the documents folder holding one
// record per holder, keyed by the holder's class name. Every write replaces the file atomically.
// A box that cannot be read or parsed is treated as empty, so a damaged file never stops the
// application; it is replaced on the next write.
class HydratedStorage
{
public:
    static constexpr const char *kBoxName = "hydrated_box";

    // Opens the box in `directory` (created when missing) and makes it the process-wide box.
    static void open(const QString &directory);
    // Forgets the process-wide box (tests).
    static void closeBox();
    // The open box, or null before open().
    static HydratedStorage *instance();

    QString filePath() const { return m_path; }
    std::optional<nlohmann::ordered_json> read(const QString &key) const;
    bool write(const QString &key, const nlohmann::ordered_json &record);
    bool remove(const QString &key);
    bool clear();

private:
    explicit HydratedStorage(QString path);
    bool flush();

    QString m_path;
    nlohmann::ordered_json m_box;
};

} // namespace brevane
