/*
 * Turns category codes into text, builds icon addresses from them and downloads the icons. The
 * download reads the host from the preferences and gives up without a request when it is missing
 * or empty.
 */
#include "app/application/recommend/recommend_category_icon.h"

#include "app/core/shared_preferences_data.h"
#include "app/repositories/category_icon_repository.h"

#include <QUrl>

namespace brevane {

std::optional<QString> recommendCategoryCode(const Json &code)
{
    if (code.is_string())
        return QString::fromStdString(code.get<std::string>());
    // Dumping the number 12 gives "12"; a string is read directly above because its dump would
    // include the quotes.
    if (code.is_number())
        return QString::fromStdString(code.dump());
    return std::nullopt;
}

QString recommendCategoryIconUrl(const QString &host, const QString &code)
{
    // Every trailing slash is removed, since the path added below begins with one.
    QString base = host;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/files/categorys/icon_") +
           QString::fromLatin1(QUrl::toPercentEncoding(code)) + QStringLiteral("_thumbnail.png");
}

QCoro::Task<std::optional<QByteArray>> fetchRecommendCategoryIcon(QString code)
{
    const std::optional<QString> host =
        co_await SharedPreferencesData::fetchString(PreferenceKeys::HOST);
    if (!host || host->isEmpty())
        co_return std::nullopt;
    const CategoryIconRepository repository;
    co_return co_await repository.fetchIcon(recommendCategoryIconUrl(*host, code));
}

} // namespace brevane
