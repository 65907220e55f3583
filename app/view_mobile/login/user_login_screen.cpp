/*
 * Shows the staff as a grid of tiles and signs in the member whose tile is tapped. A load event
 * goes to the user bloc, and every state change runs refresh(), which discards the old tiles and
 * picks one of four stacked pages: spinner, grid, retry or blank. A tile opens the password
 * dialog, and its success is passed on as closeRequested. The drawer and the dialog are children
 * of the screen, held in guarded pointers, with at most one of each at a time.
 */
#include "app/view_mobile/login/user_login_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/application/user/user_bloc.h"
#include "app/core/common_color.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/login/user_login_password_dialog.h"
#include "app/widgets/noto_sans_text.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevane {

namespace {

// A staff tile: twice as wide as high, the member's display name in the middle.
class StaffTile : public QPushButton
{
public:
    // The height-for-width policy describes a 2:1 tile to a layout. StaffTileGrid uses no layout
    // and sets each tile's geometry itself, with the same ratio.
    StaffTile(const QString &name, QWidget *parent) : QPushButton(name, parent)
    {
        setFont(NotoSansText::font(16, 600));
        setCursor(Qt::PointingHandCursor);
        setProperty("look", QStringLiteral("staffTile"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 2; }
    QSize sizeHint() const override { return QSize(160, 80); }
};

} // namespace

// Three columns of tiles twice as wide as high, as many rows as needed; the scroll area scrolls
// when they do not fit.
class UserLoginScreen::StaffTileGrid : public QWidget
{
public:
    static constexpr int kColumns = 3;
    static constexpr int kMargin = 12;
    static constexpr int kSpacing = 10;

    explicit StaffTileGrid(QWidget *parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The scroll area reads this flag from the size policy; without it the grid's height would
        // not follow its width and rows below the viewport could not be scrolled to.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setTiles(const QList<QWidget *> &tiles)
    {
        // The grid keeps only pointers; the caller creates and deletes the tiles. They need show()
        // because children added to a visible parent start hidden. place() is called directly
        // since a new list need not change the grid's size, and then no resize event would come.
        m_tiles = tiles;
        for (QWidget *tile : tiles)
            tile->show();
        updateGeometry();
        place();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Rounds up to whole rows: 7 tiles give (7 + 2) / 3 = 3 rows, and no tiles give 0, leaving
        // just the two margins.
        const int rows = int((m_tiles.size() + kColumns - 1) / kColumns);
        // Multiplies before halving, so rounding never makes the grid shorter than what place()
        // uses. At width 480 a tile is 145 wide; three rows count 435 / 2 = 217, while place()
        // fills 3 * 72 = 216.
        return 2 * kMargin + rows * tileWidth(width) / 2 + std::max(0, rows - 1) * kSpacing;
    }
    QSize sizeHint() const override { return QSize(480, heightForWidth(480)); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    static int tileWidth(int width)
    {
        // Takes off both margins and the two gaps, then divides by three: 480 - 24 - 20 = 436, so
        // 145. A width under 44 would go negative and is held at 0.
        return std::max(0, (width - 2 * kMargin - (kColumns - 1) * kSpacing) / kColumns);
    }
    void place()
    {
        const int w = tileWidth(width());
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            // Fills row by row: index 4 lands in row 1, column 1.
            const int row = int(i / kColumns);
            const int column = int(i % kColumns);
            m_tiles[i]->setGeometry(kMargin + column * (w + kSpacing),
                                    kMargin + row * (w / 2 + kSpacing), w, w / 2);
        }
    }

    QList<QWidget *> m_tiles;
};

UserLoginScreen::UserLoginScreen(QList<AppLocale> languages, AuthenticationBloc *authenticationBloc,
                                 QWidget *parent)
    : QWidget(parent), m_languages(std::move(languages)), m_auth(authenticationBloc),
      m_users(makeBloc<UserBloc>()), m_counter(makeBloc<CountManageBloc>())
{
    setObjectName(QStringLiteral("user_login_screen"));
    // A plain child widget does not paint its palette's window colour unless this is on.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor(CommonColor::grey100));
    setPalette(page);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The handheld's own bar, as on every other page, with the drawer's menu button.
    auto *bar =
        new mobile::AppBar(brevane::tr(QStringLiteral("title.userLoginScreen")), true, this);
    connect(bar, &mobile::AppBar::menuPressed, this, [this] { openDrawer(); });
    column->addWidget(bar);

    auto *staffArea = new QWidget(this);
    m_area = new QStackedLayout(staffArea);

    m_loading = new QWidget(staffArea);
    auto *loadingLayout = new QVBoxLayout(m_loading);
    auto *spinner = new QProgressBar(m_loading);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_area->addWidget(m_loading);

    m_gridArea = new QScrollArea(staffArea);
    // Lets the scroll area keep the grid as wide as the viewport, which is what makes the columns
    // adapt to the screen.
    m_gridArea->setWidgetResizable(true);
    m_gridArea->setFrameShape(QFrame::NoFrame);
    m_grid = new StaffTileGrid(m_gridArea);
    m_gridArea->setWidget(m_grid);
    m_area->addWidget(m_gridArea);

    m_retry = new QWidget(staffArea);
    auto *retryLayout = new QVBoxLayout(m_retry);
    auto *retry = new QPushButton(brevane::tr(QStringLiteral("action.retry")), m_retry);
    retry->setObjectName(QStringLiteral("user_login_retry"));
    retry->setFixedHeight(43);
    retry->setMinimumWidth(140);
    connect(retry, &QPushButton::clicked, this, [this] { m_users->add(user_list::LoadEvent{}); });
    retryLayout->addWidget(retry, 0, Qt::AlignCenter);
    m_area->addWidget(m_retry);

    m_nothing = new QWidget(staffArea);
    m_area->addWidget(m_nothing);
    column->addWidget(staffArea, 1);

    // Connected before the load event is added, so no state change is missed. The direct refresh()
    // draws the state the bloc starts in.
    connect(m_users.get(), &BlocBase::stateChanged, this, &UserLoginScreen::refresh);
    refresh();
    m_users->add(user_list::LoadEvent{});
}

UserLoginScreen::~UserLoginScreen() = default;

void UserLoginScreen::refresh()
{
    const UserState &state = m_users->state();
    // Deletion waits for the event loop, so the list and the grid must both drop their pointers
    // now; a later resize would otherwise place deleted tiles.
    for (QWidget *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    m_grid->setTiles({});
    if (holds_alternative<user_list::LoadingState>(state)) {
        m_area->setCurrentWidget(m_loading);
        return;
    }
    const bool failed = holds_alternative<user_list::LoadFailedState>(state);
    const auto *loaded = get_if<user_list::LoadedState>(&state);
    // A load that succeeds with no staff is handled like a failed one, so the user can ask again.
    if (failed || (loaded && loaded->users.isEmpty())) {
        m_area->setCurrentWidget(m_retry);
        return;
    }
    if (!loaded) {
        m_area->setCurrentWidget(m_nothing);
        return;
    }
    for (const User &user : loaded->users) {
        auto *tile = new StaffTile(user.displayName, m_grid);
        tile->setObjectName(QStringLiteral("staff_tile_") + user.code.value_or(QString()));
        // The lambda holds its own copy of the user, because the list it comes from belongs to a
        // bloc state that the next load replaces.
        connect(tile, &QPushButton::clicked, this, [this, user] { openPasswordDialog(user); });
        m_tiles.append(tile);
    }
    m_grid->setTiles(m_tiles);
    m_area->setCurrentWidget(m_gridArea);
}

UserLoginPasswordDialog *UserLoginScreen::openPasswordDialog(const User &user)
{
    // While a dialog is alive it is returned unchanged, even if another member is asked for. The
    // guarded pointer turns null when the dialog is deleted, and then a new one can open.
    if (m_dialog)
        return m_dialog;
    m_dialog = new UserLoginPasswordDialog(user, this, m_auth ? &m_auth->repository() : nullptr);
    // A dialog closed without signing in reports false, and the screen stays as it is.
    connect(m_dialog, &UserLoginPasswordDialog::finished, this, [this](bool signedIn) {
        if (signedIn)
            Q_EMIT closeRequested();
    });
    return m_dialog;
}

AppDrawer *UserLoginScreen::openDrawer()
{
    // Removes a drawer still open, so a second call replaces it instead of stacking another.
    closeDrawer();
    m_drawer = new AppDrawer(m_languages, m_auth, m_counter.get(), this);
    // Keeps the drawer's own width unless the screen is narrower: a 300 wide drawer on a 280 wide
    // screen becomes 280.
    m_drawer->setGeometry(0, 0, std::min(m_drawer->width(), width()), height());
    connect(m_drawer, &AppDrawer::closeRequested, this, &UserLoginScreen::closeDrawer);
    forwardPageRequests(m_drawer, this);
    m_drawer->raise();
    m_drawer->show();
    return m_drawer;
}

void UserLoginScreen::closeDrawer()
{
    // Hides at once but deletes later, since this slot also runs from the drawer's own
    // closeRequested signal. Clearing the pointer makes a repeated call do nothing.
    if (m_drawer) {
        m_drawer->hide();
        m_drawer->deleteLater();
        m_drawer = nullptr;
    }
}

void UserLoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Just the height follows the screen; the width stays as set when the drawer was opened.
    if (m_drawer)
        m_drawer->setFixedHeight(height());
}

} // namespace brevane
