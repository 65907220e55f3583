#pragma once

#include "app/domain/pos.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QDialog;
class QVBoxLayout;

namespace brevane {

class AuthenticationBloc;
class AuthorizeWrapper;
class PosBloc;
class VersionWidget;

// The first desktop screen ("/"), home of one till's shift: the store, the signed-in staff
// member, the clock and the version; the eight shift commands, each behind its role and enabled
// for the shift state the fetched POS record is in; and the station controls (exit, sign-in and
// sign-out, language, advanced settings, window size). It follows the app-wide POS and sign-in
// holders and creates none of its own.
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

    // The flows behind the buttons.
    QCoro::Task<> settleFlow();
    QCoro::Task<> closeFlow();
    void startFlow();
    void openWindowSizeDialog();

private:
    void rebuild();
    void onPosState();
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
};

} // namespace brevane
