#include "app/view_mobile/common/staff_info.h"

#include "app/application/authentication/authentication_bloc.h"
#include "app/core/pipe.h"
#include "app/core/translator.h"
#include "app/view_mobile/common/common_style.h"
#include "app/view_mobile/shell/app.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brevane::mobile {

namespace {

// The space on either side of the name inside the button.
constexpr int kNameMargin = 6;

} // namespace

StaffInfo::StaffInfo(const QString &time, AuthenticationBloc *authentication, QWidget *parent)
    : QWidget(parent),
      m_authentication(authentication ? authentication : &App::instance().authenticationBloc()),
      m_button(commonButton(QString(), this))
{
    setObjectName(QStringLiteral("StaffInfo"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_button->setObjectName(QStringLiteral("staffInfoButton"));
    m_button->setFixedHeight(30);
    auto *inside = new QVBoxLayout(m_button);
    inside->setContentsMargins(kNameMargin, 0, kNameMargin, 0);
    m_name = NotoSansText::createNormalText(QString(), 14, {.textAlign = Qt::AlignCenter});
    m_name->setParent(m_button);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(m_name);
    column->addWidget(m_button);
    m_time = NotoSansText::createNormalText(
        Pipe::timehhmmFormat(time, brevane::tr(QStringLiteral("noData.noTimeData"))), 11,
        {.textAlign = Qt::AlignCenter});
    m_time->setParent(this);
    m_time->setObjectName(QStringLiteral("staffInfoTime"));
    column->addWidget(m_time);
    connect(m_button, &QPushButton::clicked, this, &StaffInfo::pressed);
    if (m_authentication)
        connect(m_authentication, &BlocBase::stateChanged, this, &StaffInfo::refresh);
    refresh();
}

QString StaffInfo::staffName() const
{
    return m_name->text();
}

QString StaffInfo::timeText() const
{
    return m_time->text();
}

void StaffInfo::refresh()
{
    const AuthenticationState state =
        m_authentication ? m_authentication->state() : AuthenticationState{};
    const bool signedIn = state.status == AuthenticationStatus::authenticated && state.user;
    m_name->setText(signedIn ? state.user->displayName : QString());
    // The button is as wide as the name it holds (with its inner margins): a layout gives a
    // button the width of its own empty label otherwise, and the name shows cut short.
    m_button->setMinimumWidth(m_name->sizeHint().width() + 2 * kNameMargin);
}

} // namespace brevane::mobile
