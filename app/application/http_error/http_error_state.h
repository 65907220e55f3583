#pragma once

#include "app/bloc/one_of.h"
#include "app/network/http_error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// These states have no value equality on purpose: two identical failures in a row are two
// alerts, and two dismissals are two dismissals.

struct HttpErrorInitial
{
};

// Show one alert.
struct HttpDialogDisplayState
{
    QString message;
    QStringList args;
    std::optional<HttpErrorType> type;
};

// An alert of this kind was closed.
struct HttpDialogDismissState
{
    std::optional<HttpErrorType> type;
};

using HttpErrorState = OneOf<HttpErrorInitial, HttpDialogDisplayState, HttpDialogDismissState>;

} // namespace brevane
