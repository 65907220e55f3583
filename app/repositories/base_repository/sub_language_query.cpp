/*
 * Adds the sub-language pair to the caller's query in place, after the pairs already there.
 */
#include "app/repositories/base_repository/sub_language_query.h"

#include "app/core/platform_split_settings.h"

namespace brevane {

void appendSubLanguage(QueryParameters &query)
{
    if (!isMultiNational())
        return;
    query.append({QStringLiteral("sub_lang"), getSubLanguage().value_or(QString())});
}

} // namespace brevane
