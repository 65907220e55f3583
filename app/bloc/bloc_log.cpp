/*
 * Defines the framework's log category; debug messages are off by default.
 */
#include "app/bloc/bloc_log.h"

namespace brevane {

Q_LOGGING_CATEGORY(lcBloc, "brevane.bloc", QtInfoMsg)

} // namespace brevane
