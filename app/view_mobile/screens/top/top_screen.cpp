/*
 * Lays out the handheld's home page and keeps its staff lines in step with the authentication
 * bloc. Body fills its two value labels from that bloc's state, once at construction and again on
 * each stateChanged, and hosts the function menu below them. TopScreen stacks the app bar over the
 * body and passes the menu's route requests on as its own signal. It builds a new drawer for each
 * opening and drops the previous one first, so m_drawer is the single current one.
 */
#include "app/view_mobile/screens/top/top_screen.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/application/count_manage/count_manage_bloc.h"
#include "app/core/file_reader.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/app_bar.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/drawer/app_drawer.h"
#include "app/view_mobile/screens/top/function_list.h"
#include "app/view_mobile/shell/app.h"
#include "app/widgets/noto_sans_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// A label of labelStyle.
TextElement *labelText(const QString &text, QWidget *parent)
{
    // pixelSize() is -1 for a font sized in points, in which case 20 is used.
    const TextStyle style = labelStyle();
    auto *label = NotoSansText::createNormalText(
        text, style.font.pixelSize() > 0 ? style.font.pixelSize() : 20,
        {.color = style.color, .fontWeight = style.font.weight()});
    label->setParent(parent);
    return label;
}

} // namespace

Body::Body(AuthenticationBloc &authentication, QWidget *parent)
    : QWidget(parent), m_authentication(&authentication)
{
    setObjectName(QStringLiteral("TopScreenBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    column->addSpacing(10);

    auto *staffRow = new QHBoxLayout;
    staffRow->setSpacing(6);
    staffRow->addWidget(labelText(brevane::tr(QStringLiteral("staff")) + QLatin1Char(':'), this));
    m_staff = labelText(QString(), this);
    m_staff->setObjectName(QStringLiteral("topScreenStaffName"));
    staffRow->addWidget(m_staff, 1);
    column->addLayout(staffRow);

    auto *loginRow = new QHBoxLayout;
    loginRow->setSpacing(6);
    loginRow->addWidget(
        labelText(brevane::tr(QStringLiteral("lastLogin")) + QLatin1Char(':'), this));
    m_lastLogin = NotoSansText::createNormalText(QString(), 16);
    m_lastLogin->setParent(this);
    m_lastLogin->setObjectName(QStringLiteral("topScreenLastLogin"));
    loginRow->addWidget(m_lastLogin, 1, Qt::AlignVCenter);
    column->addLayout(loginRow);
    column->addSpacing(10);

    m_functions = new FunctionList(App::instance().appFeatureBloc(), this);
    column->addWidget(m_functions, 1);

    connect(&authentication, &BlocBase::stateChanged, this, &Body::refresh);
    // The connection only reports later changes, so the state already there is read once here.
    refresh();
}

QString Body::staffName() const
{
    return m_staff->text();
}

QString Body::lastLogin() const
{
    return m_lastLogin->text();
}

// Both labels go blank unless the state is authenticated and carries a user; a bloc that is gone
// reads as a default state. The time also stays blank when logTime is missing or invalid.
void Body::refresh()
{
    const AuthenticationState state =
        m_authentication ? m_authentication->state() : AuthenticationState{};
    const bool signedIn = state.status == AuthenticationStatus::authenticated && state.user;
    m_staff->setText(signedIn ? state.user->displayName : QString());
    QString time;
    if (signedIn && state.user->logTime && state.user->logTime->isValid())
        time = Pipe::dateFormat(*state.user->logTime, FileReader::settings()->dateTimeFormat);
    m_lastLogin->setText(time);
}

TopScreen::TopScreen(QWidget *parent)
    : QWidget(parent), m_counter(makeBloc<CountManageBloc>()),
      m_bar(new AppBar(brevane::tr(QStringLiteral("title.homeScreen")), true, this)),
      m_body(new Body(App::instance().authenticationBloc(), this))
{
    setObjectName(QStringLiteral("TopScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_body, 1);
    connect(m_bar, &AppBar::menuPressed, this, [this] { openDrawer(); });
    connect(m_body->functionList(), &FunctionList::routeRequested, this,
            &TopScreen::routeRequested);
}

// The header only forward-declares CountManageBloc; here the type is complete where m_counter is
// destroyed.
TopScreen::~TopScreen() = default;

AppDrawer *TopScreen::openDrawer()
{
    closeDrawer();
    m_drawer = new AppDrawer(FileReader::settings()->languageSupport,
                             &App::instance().authenticationBloc(), m_counter.get(), this);
    // The drawer floats over the page outside the column layout, so it is placed by hand, no wider
    // than the screen.
    m_drawer->setGeometry(0, 0, std::min(m_drawer->width(), width()), height());
    connect(m_drawer, &AppDrawer::closeRequested, this, &TopScreen::closeDrawer);
    forwardPageRequests(m_drawer, this);
    m_drawer->raise();
    m_drawer->show();
    return m_drawer;
}

void TopScreen::closeDrawer()
{
    if (m_drawer) {
        // The call can come from the drawer's own closeRequested signal, so deletion waits for the
        // event loop. Clearing m_drawer at once lets openDrawer() make a new one meanwhile.
        m_drawer->hide();
        m_drawer->deleteLater();
        m_drawer = nullptr;
    }
}

void TopScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the drawer, so its height has to follow the screen here.
    if (m_drawer)
        m_drawer->setFixedHeight(height());
}

} // namespace brevane::mobile
