/*
 * Gives each kind of request failure a fixed text, spelled like its enumerator.
 */
#include "app/network/http_error.h"

namespace brevane {

QString toString(HttpErrorType type)
{
    switch (type) {
    case HttpErrorType::connectionTimeout:
        return QStringLiteral("connectionTimeout");
    case HttpErrorType::badResponse:
        return QStringLiteral("badResponse");
    case HttpErrorType::cancelled:
        return QStringLiteral("cancelled");
    case HttpErrorType::other:
        return QStringLiteral("other");
    }
    // Reached only by a value outside the enumerators, since every case returns.
    return QStringLiteral("other");
}

} // namespace brevane
