/*
 * Turns authentication changes into two one-shot signals for pages: a completed sign-in, and a
 * repeated sign-in that was given up. The first listens to the holder's state; the second goes
 * through a process-wide list of callbacks, each tied to a context object's lifetime.
 */
#include "app/widgets/authorization/sign_in_watch.h"

#include "app/application/authentication/authentication_bloc.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace brevane {

void watchSignIns(AuthenticationBloc &holder, QObject *context, std::function<void()> signedIn)
{
    auto isSignedIn = [](const AuthenticationBloc &h) {
        return h.state().status == AuthenticationStatus::authenticated;
    };
    // Shared because a non-mutable lambda cannot change a bool captured by value. It starts from
    // the current state, so only a later change counts.
    auto wasSignedIn = std::make_shared<bool>(isSignedIn(holder));
    QPointer<AuthenticationBloc> watched(&holder);
    QObject::connect(&holder, &BlocBase::stateChanged, context,
                     [watched, wasSignedIn, isSignedIn, signedIn = std::move(signedIn)] {
                         if (!watched)
                             return;
                         const bool now = isSignedIn(*watched);
                         // The old value is compared before it is overwritten, and overwritten
                         // before signedIn runs, so a state change made inside the callback is
                         // judged correctly.
                         const bool turned = now && !*wasSignedIn;
                         *wasSignedIn = now;
                         if (turned && signedIn)
                             signedIn();
                     });
}

namespace {

struct CancelWatch
{
    QPointer<QObject> context;
    std::function<void()> cancelled;
};

std::vector<CancelWatch> &cancelWatches()
{
    static std::vector<CancelWatch> watches;
    return watches;
}

} // namespace

void announceSignInAgainCancelled()
{
    // A watcher may start or end watches while it is told: the list is taken first.
    std::vector<CancelWatch> watches = std::exchange(cancelWatches(), {});
    // Live watches go back before anyone is called, so ones added during the calls simply join
    // them.
    for (const CancelWatch &watch : watches) {
        if (watch.context)
            cancelWatches().push_back(watch);
    }
    // The context is tested again, since an earlier callback may have destroyed it.
    for (const CancelWatch &watch : watches) {
        if (watch.context && watch.cancelled)
            watch.cancelled();
    }
}

void watchSignInAgainCancelled(QObject *context, std::function<void()> cancelled)
{
    std::erase_if(cancelWatches(), [](const CancelWatch &watch) { return !watch.context; });
    cancelWatches().push_back(CancelWatch{context, std::move(cancelled)});
}

} // namespace brevane
