#include "app/application/http_error/http_error_bloc.h"

#include "app/application/application_log.h"
#include "app/network/api_client.h"

namespace brevane {

namespace {
// The holder currently listening; the stream has room for one listener only.
HttpErrorBloc *g_listener = nullptr;
} // namespace

HttpErrorBloc::HttpErrorBloc() : Bloc(HttpErrorInitial{})
{
    on<HttpDialogDisplayEvent>(
        [this](const HttpDialogDisplayEvent &e, Emitter &emit) -> QCoro::Task<> {
            if (e.unansweredRead) {
                // One outage, one alert: a read that found the server away again, with no
                // reply from it since the outage's alert, has been told by that alert already.
                if (m_outageAlertedAt == e.unansweredRead) {
                    qCInfo(lcApplication).noquote()
                        << "http error: the server is still away, told once already:" << e.message;
                    co_return;
                }
                m_outageAlertedAt = e.unansweredRead;
            }
            emit(HttpDialogDisplayState{e.message, e.args, e.type});
        });
    on<HttpDialogDismissEvent>([](const HttpDialogDismissEvent &e, Emitter &emit) -> QCoro::Task<> {
        emit(HttpDialogDismissState{e.type});
        co_return;
    });

    g_listener = this;
    ApiClient::errorStream().listen([this](const HttpError &error) {
        add(HttpDialogDisplayEvent{error.message, error.args, error.type, error.unansweredRead});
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
