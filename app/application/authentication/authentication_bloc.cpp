/*
 * Turns the sign-in stream into the app's authentication state and keeps that state across
 * restarts. start() first restores the stored snapshot and only then subscribes to the repository,
 * whose items come back as AuthenticationStatusChanged events. statusChanged() handles those one
 * at a time, saving or clearing the token where needed before it emits. Each emitted state passes
 * through onStateEmitted() to the snapshot writer. A sign-out request goes to the repository and
 * changes no state by itself.
 */
#include "app/application/authentication/authentication_bloc.h"
#include "app/application/application_log.h"

#include "app/core/credential_store.h"
#include "app/core/preference_keys.h"
#include "app/core/shared_preferences_data.h"

#include <QDebug>

#include <qcoro/qcorosignal.h>

namespace brevane {

// Writes the latest snapshot to the credential store, one write at a time, so a quick sign-in
// and sign-out never leave the older snapshot behind. It outlives the holder if a write is
// still under way when the holder goes.
struct AuthenticationBloc::SnapshotWriter : std::enable_shared_from_this<SnapshotWriter>
{
    std::optional<QString> pending;
    bool writing = false;

    // While a write is running only the newest snapshot waits: if B and C arrive during the write
    // of A, B is replaced and C is written next.
    void write(QString snapshot)
    {
        pending = std::move(snapshot);
        if (!writing)
            run(shared_from_this());
    }

    // Static, with the shared pointer as a parameter, so the coroutine's frame keeps the writer
    // alive until the last write ends.
    static QCoro::Task<> run(std::shared_ptr<SnapshotWriter> self)
    {
        self->writing = true;
        while (self->pending) {
            // Emptied before the await, so a snapshot that arrives during the write is found by
            // the next loop test.
            const QString snapshot = *std::exchange(self->pending, std::nullopt);
            try {
                co_await CredentialStore::instance().write(QLatin1String(kSnapshotKey), snapshot);
            } catch (const std::exception &e) {
                // A failed snapshot is not tried again; the loop goes on to a newer one if there
                // is one.
                qCWarning(lcApplication).noquote()
                    << "auth: the signed-in staff could not be kept:" << e.what();
            }
        }
        self->writing = false;
    }
};

AuthenticationBloc::AuthenticationBloc(AuthenticationRepository &repository, QObject *parent)
    : Bloc(AuthenticationState{}, parent), m_repository(repository),
      m_writer(std::make_shared<SnapshotWriter>())
{
    on<AuthenticationStarted>(
        [this](const AuthenticationStarted &, Emitter &emit) { return start(emit); });
    on<AuthenticationStatusChanged>([this](const AuthenticationStatusChanged &e, Emitter &emit) {
        return statusChanged(e.data, emit);
    });
    on<AuthenticationLogoutRequested>(
        [this](const AuthenticationLogoutRequested &e, Emitter &) -> QCoro::Task<> {
            m_repository.logOut(e.isIdleLogout);
            co_return;
        });
    // Closing the holder ends its subscription: the stream is disposed with it.
    connect(this, &BlocBase::closed, this, [this] { m_repository.dispose(); });
    add(AuthenticationStarted{});
}

AuthenticationBloc::~AuthenticationBloc() = default;

Json AuthenticationBloc::toJson(const AuthenticationState &state)
{
    if (state.status != AuthenticationStatus::authenticated || !state.user)
        return Json::object();
    Json snapshot = Json::object();
    snapshot["user"] = state.user->toJson();
    snapshot["token"] = state.token.toStdString();
    return snapshot;
}

AuthenticationState AuthenticationBloc::fromJson(const Json &snapshot)
{
    AuthenticationState state;
    state.status = AuthenticationStatus::unauthenticated;
    const Json *token = json::find(snapshot, "token");
    const Json *user = json::find(snapshot, "user");
    if (!token || !token->is_string() || !user || !user->is_object())
        return state;
    // A staff member that does not decode leaves the state unauthenticated with no user and no
    // token.
    try {
        state.user = User::fromJson(*user);
    } catch (const std::exception &) {
        state.user.reset();
        return state;
    }
    state.status = AuthenticationStatus::authenticated;
    state.token = QString::fromStdString(token->get<std::string>());
    return state;
}

QCoro::Task<> AuthenticationBloc::start(Emitter &emit)
{
    std::optional<QString> stored;
    try {
        stored = co_await CredentialStore::instance().read(QLatin1String(kSnapshotKey));
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote()
            << "auth: the signed-in staff could not be read:" << e.what();
    }
    // The emitter may have finished during the read; then nothing is emitted and the stream is not
    // subscribed.
    if (emit.isDone())
        co_return;
    if (stored) {
        // A damaged snapshot counts as nobody signed in.
        const Json snapshot = Json::parse(stored->toStdString(), nullptr, false);
        const AuthenticationState restored = fromJson(snapshot.is_discarded() ? Json() : snapshot);
        if (restored.status == AuthenticationStatus::authenticated) {
            AuthenticationData data;
            data.status = AuthenticationStatus::authenticated;
            data.token = restored.token;
            data.user = restored.user;
            m_repository.initialData = data;
        } else {
            m_repository.initialData.reset();
        }
        // Also emitted when nothing could be restored, so the status leaves unknown.
        emit(restored);
    } else {
        // Nothing stored or readable: the status stays unknown until the stream reports.
        m_repository.initialData.reset();
    }
    m_started = true;
    m_repository.listen(
        [this](const AuthenticationData &data) { add(AuthenticationStatusChanged{data}); });
}

// Takes the data by value, so the coroutine has its own copy across the awaits.
QCoro::Task<> AuthenticationBloc::statusChanged(AuthenticationData data, Emitter &emit)
{
    // A ticket: the first item gets 0 and runs at once; a second gets 1 and waits until advance()
    // raises serving to 1. The loop tests again because the signal wakes every waiter.
    const quint64 turn = m_turns.next++;
    while (m_turns.serving != turn)
        co_await qCoro(&m_turns, &AuthenticationTurns::advanced);

    AuthenticationState next;
    next.isIdleLogout = data.isIdleLogout;
    switch (data.status) {
    case AuthenticationStatus::authenticated:
        if (data.user) {
            try {
                // Saved before the emission, so whoever reacts to the sign-in finds the token in
                // place.
                co_await SharedPreferencesData::save(PreferenceKeys::USER_TOKEN,
                                                     data.token.value_or(QString()));
                next.status = AuthenticationStatus::authenticated;
                next.user = data.user;
                next.token = data.token.value_or(QString());
                next.isIdleLogout = false;
                emit(next);
            } catch (const std::exception &e) {
                // Without its token the sign-in could not authorise a single request: nobody
                // is signed in, and the sign-in screen says why.
                qCWarning(lcApplication).noquote()
                    << "auth: the token could not be kept:" << e.what();
                const auto *stored = dynamic_cast<const CredentialStoreError *>(&e);
                next.status = AuthenticationStatus::unauthenticated;
                next.notKept =
                    stored && stored->cause() == CredentialStoreError::Cause::unavailable
                        ? QStringLiteral("clientError.signInNotKeptNoKeychain")
                        : QStringLiteral("clientError.signInNotKept");
                // Makes a repeated failure differ under operator==, so it is a new state each
                // time.
                next.notKeptCount = state().notKeptCount + 1;
                emit(next);
            }
            break;
        }
        next.status = AuthenticationStatus::unauthenticated;
        emit(next);
        break;
    case AuthenticationStatus::unauthenticated:
        try {
            // A failure here is only logged; the sign-out takes effect all the same.
            co_await SharedPreferencesData::clear();
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote()
                << "auth: the token could not be removed:" << e.what();
        }
        next.status = AuthenticationStatus::unauthenticated;
        emit(next);
        break;
    case AuthenticationStatus::unknown:
        next.status = AuthenticationStatus::unknown;
        emit(next);
        break;
    }
    // The cases leave by break, not co_return, because skipping this line would leave the later
    // items waiting.
    m_turns.advance();
}

void AuthenticationBloc::onStateEmitted(const AuthenticationState &state)
{
    // Any state but a signed-in one is written as an empty object, which replaces the stored staff
    // and token.
    m_writer->write(QString::fromStdString(toJson(state).dump()));
}

} // namespace brevane
