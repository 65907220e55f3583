#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The pictures of the recommendation categories, which the store server serves as plain files.
class CategoryIconRepository
{
public:
    // The bytes served at `url`, fetched without the staff token; none when the address is
    // invalid or the download fails (logged, never alerted: the screen shows its placeholder).
    QCoro::Task<std::optional<QByteArray>> fetchIcon(QString url) const;
};

} // namespace brevane
