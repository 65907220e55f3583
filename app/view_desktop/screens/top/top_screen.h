#pragma once

#include "app/domain/pos.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace brevane {

class AuthenticationBloc;
class AuthorizeWrapper;
class FloorRefreshCountdown;
class PosBloc;
class VersionWidget;

// The first desktop screen ("/"), home of one till's shift: the store, the signed-in staff
// member, the clock and the version; the eight shift commands, each behind its role and enabled
// for the shift state the fetched POS record is in; and the station controls (exit, sign-in and
// sign-out, language, advanced settings, window size). It follows the app-wide POS and sign-in
// holders and creates none of its own. While it is the page in front it reads the POS again by
// itself, quietly: on the floor's TIME_INTERVAL countdown after each read, when a staff member
// signs in and when it comes back to the front, so a till started before its store server
// answered, or whose POS another terminal or a server restart changed, shows the POS as the
// server holds it without a restart.
class TopScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TopScreen(QWidget *parent = nullptr);

    // Ends the application (the exit command and a closed POS). Tests replace it; null restores
    // WindowHelper::closeAppInDesktop.
    static void setExitHook(std::function<void()> hook);
    static void exitApplication();
    // The signed-in staff holder the shift screens follow: the one the guarded controls use.
    static AuthenticationBloc *authentication();

    // Which shift buttons the record enables. Until a record has been fetched none is.
    struct ShiftButtons
    {
        bool start = false;
        bool cashInOut = false;
        bool order = false;
        bool settle = false;
        bool soldOut = false;
        bool recallSettle = false;
        bool dailyReport = false;
        bool close = false;
    };
    static ShiftButtons enabledButtons(const Pos &pos, bool fetched);

    // The shift or station control of a key ("startButton", "exitButton", ...), or null.
    QWidget *control(const QString &key) const;
    AuthorizeWrapper *shiftButton(const QString &key) const;
    VersionWidget *versionWidget() const { return m_version; }
    bool isShowingProgress() const { return m_showingProgress; }
    // The countdown to the next read of the POS (running while the screen is in front).
    const FloorRefreshCountdown &readCountdown() const { return *m_readCountdown; }

    // The flows behind the buttons.
    QCoro::Task<> settleFlow();
    QCoro::Task<> closeFlow();
    void startFlow();
    void openWindowSizeDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    void onPosState();
    // Reads the POS again without covering the screen, unless a read is running.
    void readPosAgain();
    QWidget *buildHeader(const Pos &pos);
    QWidget *buildShiftButtons(const Pos &pos);
    QWidget *buildStationRow();
    void pushRoute(const QString &route);
    void pushThenRefresh(const QString &route);

    QPointer<PosBloc> m_pos;
    QPointer<AuthenticationBloc> m_authentication;
    VersionWidget *m_version = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_body = nullptr;
    bool m_showingProgress = false;
    bool m_flowRunning = false;
    FloorRefreshCountdown *m_readCountdown = nullptr;
    bool m_readRunning = false;
    bool m_shownBefore = false;
    // What the body was last drawn from: a quiet read that brings the same record redraws
    // nothing, so a tap in progress keeps its button.
    std::optional<Pos> m_drawnPos;
    bool m_drawnFetched = false;
    QPointer<QDialog> m_currencyAlert;
};

} // namespace brevane
