#include "app/view_mobile/common/app_bar.h"

#include "app/view_mobile/shell/theme.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/vector_icon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace brevane::mobile {

AppBar::AppBar(const QString &title, bool withMenu, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileAppBar"));
    setFixedHeight(kHeight);
    const Theme t = theme();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    // The title stays centred: the menu button's room is kept on both sides.
    auto *left = new QWidget(this);
    left->setFixedWidth(48);
    auto *leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    if (withMenu) {
        m_menu = new QToolButton(left);
        m_menu->setObjectName(QStringLiteral("drawer_button"));
        m_menu->setIcon(VectorIcon::icon(VectorIconKind::Menu, t.appBarForeground, 24));
        m_menu->setIconSize(QSize(24, 24));
        m_menu->setAutoRaise(true);
        m_menu->setFixedSize(44, 44);
        m_menu->setCursor(Qt::PointingHandCursor);
        connect(m_menu, &QToolButton::clicked, this, &AppBar::menuPressed);
        leftRow->addWidget(m_menu);
    }
    row->addWidget(left);
    m_title = NotoSansText::createNormalText(
        title, 20, {.color = t.appBarForeground, .fontWeight = 500, .textAlign = Qt::AlignCenter});
    m_title->setParent(this);
    m_title->setObjectName(QStringLiteral("mobileAppBarTitle"));
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    m_trailing = new QWidget(this);
    m_trailing->setFixedWidth(48);
    row->addWidget(m_trailing);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme().appBarBackground);
}

} // namespace brevane::mobile
