#include "app/application/http_error/http_error_bloc.h"

#include "app/network/api_client.h"

namespace brevane {

namespace {
// The holder currently listening; the stream has room for one listener only.
HttpErrorBloc *g_listener = nullptr;
} // namespace

HttpErrorBloc::HttpErrorBloc() : Bloc(HttpErrorInitial{})
{
    on<HttpDialogDisplayEvent>([](const HttpDialogDisplayEvent &e, Emitter &emit) -> QCoro::Task<> {
        emit(HttpDialogDisplayState{e.message, e.args, e.type});
        co_return;
    });
    on<HttpDialogDismissEvent>([](const HttpDialogDismissEvent &e, Emitter &emit) -> QCoro::Task<> {
        emit(HttpDialogDismissState{e.type});
        co_return;
    });

    g_listener = this;
    ApiClient::errorStream().listen([this](const HttpError &error) {
        add(HttpDialogDisplayEvent{error.message, error.args, error.type});
    });
    // Closing ends the subscription; later failures wait for the next listener.
    connect(this, &BlocBase::closed, this, [this] { stopListening(); });
}

HttpErrorBloc::~HttpErrorBloc()
{
    stopListening();
}

void HttpErrorBloc::stopListening()
{
    if (g_listener != this)
        return;
    ApiClient::errorStream().cancel();
    g_listener = nullptr;
}

void HttpErrorBloc::listenToRefusedTokens(TokenRefusedListener listener)
{
    ApiClient::setTokenRefusedListener(std::move(listener));
}

} // namespace brevane
