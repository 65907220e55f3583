#pragma once

#include "app/bloc/one_of.h"
#include "app/network/http_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// One failure of the error stream, to be shown as one alert.
struct HttpDialogDisplayEvent
{
    QString message;
    QStringList args;
    std::optional<HttpErrorType> type;
    // Set for a read that got no reply (see HttpError::unansweredRead).
    std::optional<quint64> unansweredRead = std::nullopt;
};

// The user closed an alert; carries the kind of the failure it showed.
struct HttpDialogDismissEvent
{
    std::optional<HttpErrorType> type;
};

using HttpErrorEvent = OneOf<HttpDialogDisplayEvent, HttpDialogDismissEvent>;

} // namespace brevane
