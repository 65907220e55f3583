#pragma once

#include <QObject>

#include <functional>

namespace brevane {

class AuthenticationBloc;

// Calls `signedIn` each time `holder` turns to a signed-in staff member from nobody signed in
// (a sign-in after a sign-out, the one asked again after a refused sign-in among them), for as
// long as `context` lives. A change of staff member without a sign-out in between, and the
// sign-in already held when the watch starts, are not counted. A page whose read the server
// refused for its sign-in reads again this way.
void watchSignIns(AuthenticationBloc &holder, QObject *context, std::function<void()> signedIn);

// The staff sign-in a shell asks for again after the server refused the signed-in staff
// member's token was closed without a sign-in: the shell that asked announces it, and a page
// that held back an action for that sign-in drops it (`watchSignInAgainCancelled`, for as long
// as `context` lives).
void announceSignInAgainCancelled();
void watchSignInAgainCancelled(QObject *context, std::function<void()> cancelled);

} // namespace brevane
