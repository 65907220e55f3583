/*
 * Keeps the whole box in memory and mirrors it to one JSON file: opening parses the file once,
 * reads are served from memory, and a change rewrites the full file through flush().
 */
#include "app/bloc/hydrated_storage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace brevane {

namespace {
std::unique_ptr<HydratedStorage> g_box;
}

HydratedStorage::HydratedStorage(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    auto parsed = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr,
                                                /*allow_exceptions=*/false);
    // A parse failure or a top-level array leaves m_box null, which read() takes as empty and
    // write() replaces by an object.
    if (parsed.is_object())
        m_box = std::move(parsed);
}

void HydratedStorage::open(const QString &directory)
{
    QDir().mkpath(directory);
    // Destroys the previous box, so a pointer taken earlier from instance() must not be used
    // afterwards.
    g_box.reset(new HydratedStorage(QDir(directory).filePath(QString::fromLatin1(kBoxName) +
                                                             QStringLiteral(".json"))));
}

void HydratedStorage::closeBox()
{
    g_box.reset();
}

HydratedStorage *HydratedStorage::instance()
{
    return g_box.get();
}

std::optional<nlohmann::ordered_json> HydratedStorage::read(const QString &key) const
{
    if (!m_box.is_object())
        return std::nullopt;
    const auto it = m_box.find(key.toStdString());
    if (it == m_box.end())
        return std::nullopt;
    return *it;
}

bool HydratedStorage::write(const QString &key, const nlohmann::ordered_json &record)
{
    if (!m_box.is_object())
        m_box = nlohmann::ordered_json::object();
    // The record stays in memory even when flush() fails, and the next successful flush stores it.
    m_box[key.toStdString()] = record;
    return flush();
}

bool HydratedStorage::remove(const QString &key)
{
    if (!m_box.is_object())
        return true;
    m_box.erase(key.toStdString());
    return flush();
}

bool HydratedStorage::clear()
{
    m_box = nlohmann::ordered_json::object();
    return flush();
}

bool HydratedStorage::flush()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = m_box.dump();
    file.write(text.data(), static_cast<qint64>(text.size()));
    // QSaveFile remembers a failed write, so commit() then returns false and the old file stays as
    // it was.
    return file.commit();
}

} // namespace brevane
