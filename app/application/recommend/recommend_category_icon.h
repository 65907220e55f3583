#pragma once

#include "app/core/json_support.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// A category code as the products' department codes write it; none for an absent code, which
// matches no department.
std::optional<QString> recommendCategoryCode(const Json &code);

// The address of a recommendation category's icon on the store server `host`: the code is
// percent-encoded into the file name.
QString recommendCategoryIconUrl(const QString &host, const QString &code);

// The icon of the recommendation category `code` from the handheld's server host, downloaded
// without the staff token; none when it cannot be had.
QCoro::Task<std::optional<QByteArray>> fetchRecommendCategoryIcon(QString code);

} // namespace brevane
