/*
 * Wraps libuuid's time-based generator and leaves out the buffer's terminating null.
 */
#include "app/core/uuid.h"

#include <uuid/uuid.h>

namespace brevane {

QString Uuid::timeBased()
{
    uuid_t raw;
    uuid_generate_time(raw);
    char text[37];
    uuid_unparse_lower(raw, text);
    return QString::fromLatin1(text, 36);
}

} // namespace brevane
