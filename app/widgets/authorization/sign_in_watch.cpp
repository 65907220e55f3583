#include "app/widgets/authorization/sign_in_watch.h"

#include "app/application/authentication/authentication_bloc.h"

#include <QPointer>

#include <memory>

namespace brevane {

void watchSignIns(AuthenticationBloc &holder, QObject *context, std::function<void()> signedIn)
{
    auto isSignedIn = [](const AuthenticationBloc &h) {
        return h.state().status == AuthenticationStatus::authenticated;
    };
    auto wasSignedIn = std::make_shared<bool>(isSignedIn(holder));
    QPointer<AuthenticationBloc> watched(&holder);
    QObject::connect(&holder, &BlocBase::stateChanged, context,
                     [watched, wasSignedIn, isSignedIn, signedIn = std::move(signedIn)] {
                         if (!watched)
                             return;
                         const bool now = isSignedIn(*watched);
                         const bool turned = now && !*wasSignedIn;
                         *wasSignedIn = now;
                         if (turned && signedIn)
                             signedIn();
                     });
}

} // namespace brevane
